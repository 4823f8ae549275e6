#pragma once
// Writes an image to a file: PNG for a ".png" name, BMP (24-bit) for ".bmp",
// PNG for anything else. The file is written beside the target and renamed
// over it, so a failure leaves no half-written file; a failure raises
// automation error 75 ("Path/File access error") naming the path.
#include <string>

namespace platform {

class Image;

void SavePicture(const Image& image, const std::string& path);
// Reads a PNG or BMP into an image; raises 53 ("File not found") or 481
// ("Invalid picture") on failure.
Image LoadPicture(const std::string& path);

}  // namespace platform
