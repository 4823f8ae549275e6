#pragma once
// The text engine on Qt's font machinery: aliased text, sizes in points at
// 96 pixels per inch (15 twips a pixel). The header carries no Qt.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/raster/TextEngine.h"

namespace platform {

class QtTextEngine : public TextEngine {
 public:
  QtTextEngine();
  ~QtTextEngine() override;
  QtTextEngine(const QtTextEngine&) = delete;
  QtTextEngine& operator=(const QtTextEngine&) = delete;

  TextExtent Measure(const Font& font, std::string_view text) override;
  void Draw(Image& image, int x, int y, const Font& font, std::string_view text, Colour rgb,
            bool transparent, Colour backgroundRgb) override;

  // The family that draws `name`: the name itself when it is installed, else
  // fontconfig's substitute for it, else "DejaVu Sans".
  std::string ResolvedFamily(const std::string& name);
  // Points to whole pixels at 96 per inch, a half to the even neighbour; at least 1.
  static int PixelSizeOf(double points);

 private:
  // A font as Qt resolved it, with its metrics.
  struct Resolved;
  Resolved& Resolve(const Font& font);

  std::map<std::string, std::string> families_;
  // The fonts measured and drawn lately, newest last: a window uses a
  // handful, and resolving one through Qt's font machinery for every text
  // cost more than measuring it.
  std::vector<std::unique_ptr<Resolved>> resolved_;
};

}  // namespace platform
