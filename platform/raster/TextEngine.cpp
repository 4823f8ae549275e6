#include "platform/raster/TextEngine.h"

namespace platform {

namespace {

// What a program without a text engine gets: text takes no room and leaves
// no pixels, so drawing code above never needs to ask whether one exists.
class NoTextEngine : public TextEngine {
 public:
  TextExtent Measure(const Font&, std::string_view) override { return {}; }
  void Draw(Image&, int, int, const Font&, std::string_view, Colour, bool, Colour) override {}
};

TextEngine* installed = nullptr;

}  // namespace

TextEngine& CurrentTextEngine() {
  static NoTextEngine none;
  return installed != nullptr ? *installed : none;
}

TextEngine* InstallTextEngine(TextEngine* engine) {
  TextEngine* previous = installed;
  installed = engine;
  return previous;
}

}  // namespace platform
