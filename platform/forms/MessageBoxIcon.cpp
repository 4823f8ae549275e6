#include "platform/forms/MessageBoxIcon.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "platform/forms/Services.h"

namespace platform {

namespace {

constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kRed = Rgb(255, 0, 0);
constexpr Colour kMaroon = Rgb(128, 0, 0);
constexpr Colour kYellow = Rgb(255, 255, 0);
constexpr Colour kBlue = Rgb(0, 0, 255);

// Shapes are tested at pixel centres in doubled coordinates from the icon's
// middle, u = 2x + 1 - 32 and v = 2y + 1 - 32, so every test is in integers
// and each shape is symmetric about the middle column.
using Shape = bool (*)(int u, int v);

// A disc of radius 15 pixels.
bool Disc(int u, int v) { return u * u + v * v <= 30 * 30; }

// Apex at the top (row 1), base along row 30 across the whole width.
bool Triangle(int u, int v) { return v >= -29 && v <= 29 && 58 * std::abs(u) <= 31 * (v + 29); }

// Whether (u, v) lies in the triangle a, b, c (corners in either order).
bool InTriangle(int u, int v, std::array<int, 6> t) {
  const auto side = [&](int ax, int ay, int bx, int by) { return (bx - ax) * (v - ay) - (by - ay) * (u - ax); };
  const int d1 = side(t[0], t[1], t[2], t[3]), d2 = side(t[2], t[3], t[4], t[5]), d3 = side(t[4], t[5], t[0], t[1]);
  return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

// An ellipse over rows 2 to 24 with a tail down to the left.
bool Balloon(int u, int v) {
  constexpr int a = 30, b = 22, middle = -5;
  const int w = v - middle;
  return u * u * b * b + w * w * a * a <= a * a * b * b || InTriangle(u, v, {-16, 8, -4, 14, -22, 29});
}

// A letter as rows of '#', its top-left corner in pixels.
struct Letter {
  int x, y;
  std::array<std::string_view, 12> rows;
};

constexpr Letter kExclamationMark{14, 10,
                                  {".##.", "####", "####", "####", "####", ".##.", ".##.", ".##.", ".##.", "....",
                                   ".##.", ".##."}};
constexpr Letter kInformationMark{13, 7,
                                  {"..##..", "..##..", "......", "......", ".###..", "..##..", "..##..", "..##..",
                                   "..##..", "..##..", "..##..", ".####."}};
constexpr Letter kQuestionMark{12, 7,
                               {"..####..", ".##..##.", "##....##", "......##", ".....##.", "....##..", "...##...",
                                "...##...", "........", "........", "...##...", "...##..."}};

struct IconLook {
  int flag;
  Shape shape;
  Colour fill, outline;
  const Letter* letter;  // nullptr: the critical stop's cross
  Colour mark;
  const char* name;
};

constexpr std::array<IconLook, 4> kIcons{{
    {MsgBoxFlags::kCritical, Disc, kRed, kMaroon, nullptr, kWhite, "Error"},
    {MsgBoxFlags::kQuestion, Balloon, kWhite, kBlack, &kQuestionMark, kBlue, "Question"},
    {MsgBoxFlags::kExclamation, Triangle, kYellow, kBlack, &kExclamationMark, kBlack, "Warning"},
    {MsgBoxFlags::kInformation, Balloon, kWhite, kBlack, &kInformationMark, kBlue, "Information"},
}};

const IconLook* LookFor(int flags) {
  for (const IconLook& look : kIcons) {
    if ((flags & 0x70) == look.flag) return &look;
  }
  return nullptr;
}

// The stop's cross: both diagonals three pixels wide, over the middle 16 x 16.
bool Cross(int x, int y) {
  const int u = 2 * x + 1 - kMessageBoxIconSize, v = 2 * y + 1 - kMessageBoxIconSize;
  return std::abs(u) <= 15 && std::abs(v) <= 15 && (std::abs(x - y) <= 1 || std::abs(x + y - 31) <= 1);
}

}  // namespace

Image MessageBoxIcon(int flags, Colour back) {
  const IconLook* look = LookFor(flags);
  if (!look) return Image();
  constexpr int n = kMessageBoxIconSize;
  const auto in = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < n && y < n && look->shape(2 * x + 1 - n, 2 * y + 1 - n);
  };
  Image icon(n, n, back);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      if (!in(x, y)) continue;
      const bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
      icon.SetPixel(x, y, edge ? look->outline : look->fill);
      if (!look->letter && Cross(x, y)) icon.SetPixel(x, y, look->mark);
    }
  }
  if (const Letter* letter = look->letter) {
    for (int row = 0; row < static_cast<int>(letter->rows.size()); ++row) {
      const std::string_view line = letter->rows[static_cast<std::size_t>(row)];
      for (int column = 0; column < static_cast<int>(line.size()); ++column) {
        if (line[static_cast<std::size_t>(column)] == '#') icon.SetPixel(letter->x + column, letter->y + row, look->mark);
      }
    }
  }
  return icon;
}

std::string MessageBoxIconName(int flags) {
  const IconLook* look = LookFor(flags);
  return look ? look->name : "";
}

}  // namespace platform
