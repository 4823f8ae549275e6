#pragma once
// The text engine used unless a test installs another: the Qt engine.
// This header carries no Qt, so the raster layer can name it.
namespace platform {

class TextEngine;

TextEngine& DefaultTextEngine();

}  // namespace platform
