// The frames of an animated GIF or WebP as a viewer shows them, for holding
// other tools' files against ours:
//   animation_frames dump FILE DIR   writes each frame as DIR/NNNNN.ppm and
//                                    prints img2webp's arguments for them
//   animation_frames same FILE FILE  status 0 when both show the same
//                                    pictures for the same times
// Consecutive equal pictures count as one shown for their summed time, so
// files that cut the same showing into frames differently still agree.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "tests/support/DecodedAnimation.h"

namespace {

struct Showing {
  platform::Image picture;
  std::int64_t ms = 0;
};

std::vector<Showing> Timeline(const decoded::Animation& animation) {
  std::vector<Showing> shown;
  for (const decoded::Frame& frame : animation.frames) {
    if (!shown.empty() && shown.back().picture == frame.picture) {
      shown.back().ms += frame.delayMs;
    } else {
      shown.push_back({frame.picture, frame.delayMs});
    }
  }
  return shown;
}

bool WritePpm(const platform::Image& picture, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::fprintf(file, "P6\n%d %d\n255\n", picture.Width(), picture.Height());
  std::vector<unsigned char> row(static_cast<std::size_t>(picture.Width()) * 3);
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const platform::Colour c = picture.Pixel(x, y);
      row[static_cast<std::size_t>(x) * 3] = platform::RedOf(c);
      row[static_cast<std::size_t>(x) * 3 + 1] = platform::GreenOf(c);
      row[static_cast<std::size_t>(x) * 3 + 2] = platform::BlueOf(c);
    }
    std::fwrite(row.data(), 1, row.size(), file);
  }
  return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string verb = argc == 4 ? argv[1] : "";
  try {
    if (verb == "dump") {
      const decoded::Animation animation = decoded::Read(argv[2]);
      int number = 0;
      for (const decoded::Frame& frame : animation.frames) {
        char name[32];
        std::snprintf(name, sizeof name, "/%05d.ppm", number++);
        const std::string path = argv[3] + std::string(name);
        if (!WritePpm(frame.picture, path)) {
          std::cerr << "cannot write " << path << '\n';
          return 1;
        }
        std::cout << "-d " << frame.delayMs << ' ' << path << '\n';
      }
      return 0;
    }
    if (verb == "same") {
      const std::vector<Showing> a = Timeline(decoded::Read(argv[2])), b = Timeline(decoded::Read(argv[3]));
      for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (!(a[i].picture == b[i].picture) || a[i].ms != b[i].ms) {
          std::cerr << "showing " << i << " differs: " << a[i].ms << " ms against " << b[i].ms << " ms"
                    << (a[i].picture == b[i].picture ? "" : ", other pixels") << '\n';
          return 1;
        }
      }
      if (a.size() != b.size()) {
        std::cerr << a.size() << " showings against " << b.size() << '\n';
        return 1;
      }
      return 0;
    }
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  std::cerr << "usage: animation_frames dump FILE DIR | same FILE FILE\n";
  return 2;
}
