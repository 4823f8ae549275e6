#pragma once
// Text measurement and drawing, in pixels. The engine itself lives in
// platform/qt, which installs it at start-up; everything above reaches it
// through this interface.
#include <string_view>

#include "platform/raster/Colour.h"
#include "platform/raster/Font.h"

namespace platform {

class Image;

struct TextExtent {
  int width = 0;   // advance of the whole line, pixels
  int height = 0;  // line height (ascent + descent + leading), pixels
};

class TextEngine {
 public:
  virtual ~TextEngine() = default;
  // `text` is UTF-8; a line break is drawn as nothing (one line only).
  virtual TextExtent Measure(const Font& font, std::string_view text) = 0;
  // Draws one line with its top-left corner (cell top, not baseline) at (x, y),
  // aliased, in `rgb`. When `transparent` is false the text's cell is first
  // filled with `backgroundRgb`.
  virtual void Draw(Image& image, int x, int y, const Font& font, std::string_view text, Colour rgb,
                    bool transparent, Colour backgroundRgb) = 0;
};

// The engine in use. With none installed text measures 0 x 0 and draws nothing.
TextEngine& CurrentTextEngine();
// Installs `engine` (not owned) and returns the previous one (nullptr when
// none was installed), so handing the result back restores what was there.
TextEngine* InstallTextEngine(TextEngine* engine);

}  // namespace platform
