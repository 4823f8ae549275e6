// make-icons FOLDER: writes the monitor's idle icon into an icon theme's
// folder tree, FOLDER/NxN/apps/ID.png for every theme size.
#include <filesystem>
#include <iostream>
#include <string>

#include "dist/tools/PngFile.h"
#include "resources/Icons.h"
#include "resources/ThemeIcon.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make-icons FOLDER ICON-NAME\n";
    return 2;
  }
  const platform::Image idle = resources::IdleImage();
  for (const int size : resources::kThemeIconSizes) {
    const std::string edge = std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / (edge + "x" + edge) / "apps";
    std::error_code error;
    // The error_code form reports failure without throwing, and a folder that already exists is no
    // error.
    std::filesystem::create_directories(folder, error);
    const resources::ThemeIcon icon = resources::MakeThemeIcon(idle, size);
    const std::filesystem::path file = folder / (std::string(argv[2]) + ".png");
    // A folder error skips the write and shares its message. The first failure ends the run,
    // leaving the sizes already written in place.
    if (error || !tools::WritePng(file.string(), icon.size, icon.size, icon.rgba)) {
      std::cerr << "make-icons: cannot write " << file.string() << '\n';
      return 1;
    }
  }
  return 0;
}
