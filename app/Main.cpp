#include "app/Main.h"

namespace app {

Main::Main() : platform::Form("Main") {
  Caption("Tarnwick 95");
  Tag("Tarnwick");
  BorderStyle(platform::FormBorder::kFixedDialog);
  ControlBox(false);
  MaxButton(false);
  MinButton(false);
  ShowInTaskbar(false);
  Move(4275, 2460);
  SetClientSizeTwips(3525, 2535);
}

}  // namespace app
