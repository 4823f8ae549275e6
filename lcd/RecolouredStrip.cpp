/*
 * Builds the image before the device context that draws on it.
 */
#include "lcd/RecolouredStrip.h"

#include "lcd/GlyphStrip.h"

namespace lcd {

RecolouredStrip::RecolouredStrip() : image_(GlyphStrip::kWidth, GlyphStrip::kHeight), dc_(image_) {}

}  // namespace lcd
