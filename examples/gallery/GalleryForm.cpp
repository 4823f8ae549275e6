/*
 * Fills a fixed-size window with samples of 3-D effects, painted by a single effects object that
 * the form owns. The constructor only sets up the window and hooks painting to the load event;
 * Paint then works down the window group by group, placing a control and handing it to a painter.
 * The painters take their style, shadow, colour, font and depth from properties of that shared
 * object, and a property keeps its value until it is set again. The order of the statements
 * therefore matters: a heading or legend between two samples changes the settings that the next
 * sample starts from.
 */
#include "examples/gallery/GalleryForm.h"

#include <array>
#include <string>

#include "automation/Variant.h"
#include "platform/forms/Label.h"
#include "platform/forms/LineControl.h"
#include "platform/forms/Units.h"

namespace gallery {

namespace {

using platform::Colour;

constexpr int kClientWidth = 760;
constexpr int kClientHeight = 560;
constexpr Colour kNavy = 0x80000002;  // active title bar
// The low byte is red and the next one green, so 0x00008000 is a green of 128 and 0x000000C0 a red
// of 192.
constexpr Colour kGreen = 0x00008000;
constexpr Colour kRed = 0x000000C0;

// Indexed by the style number in Paint, so the order must follow the style values and the count
// must match that loop's bound of 9.
constexpr std::array<const char*, 9> kStyleNames = {
    "0 Flat",         "1 Raised",      "2 Sunken",     "3 Embossed",        "4 Engraved",
    "5 Drop shadow",  "6 Hollow shadow", "7 Chiselled", "8 Highlight below",
};

// Places a label in pixels of the form.
std::shared_ptr<platform::Label> Place(platform::Form& form, int left, int top, int width, int height,
                                       const std::string& caption) {
  // The name is numbered from the controls already on the form, so each label gets a fresh one as
  // long as controls are only added.
  auto label = form.Add<platform::Label>("Label" + std::to_string(form.ControlsCount() + 1));
  label->SetBoundsTwips(left * platform::kTwipsPerPixel, top * platform::kTwipsPerPixel,
                        width * platform::kTwipsPerPixel, height * platform::kTwipsPerPixel);
  label->Caption(caption);
  return label;
}

}  // namespace

// Painting waits for the load event because Paint needs a shared pointer to this form, and
// std::make_shared has not handed one out while the constructor still runs.
GalleryForm::GalleryForm() : platform::Form("frmGallery"), c3d_(std::make_shared<effects3d::C3D>()) {
  Caption("Tarnwick 95 - C3D gallery");
  BorderStyle(platform::FormBorder::kFixedSingle);
  MaxButton(false);
  SetClientSizeTwips(kClientWidth * platform::kTwipsPerPixel, kClientHeight * platform::kTwipsPerPixel);
  onLoad = [this] { Paint(); };
}

void GalleryForm::Paint() {
  effects3d::C3D& c3d = *c3d_;
  // The form border painter takes the form as a shared pointer to the base class, hence the cast.
  const auto self = std::static_pointer_cast<platform::Form>(Self());

  // The window's own edge: raised outside, sunken three pixels in.
  c3d.Depth(2);
  c3d.Width(3);
  c3d.FormBorder(self);

  // A heading as the monitor dresses its labels: a light drop shadow under navy text.
  auto heading = [&](int left, int top, const std::string& text) {
    // Sets every property a heading depends on, since the sample before it may have left others.
    // After a heading the object is therefore in drop shadow style with light shadow, navy and
    // bold at size 10, and a sample must set whatever it wants different.
    c3d.Style(effects3d::Style::DropShadow);
    c3d.Shadow(effects3d::Shadow::Light);
    c3d.ForeColor(kNavy);
    c3d.FontName("");
    c3d.FontSize(10);
    c3d.FontBold(true);
    c3d.Caption(Place(*this, left, top, 340, 20, text));
  };
  // Leaves the style flat and the font small and not bold. Shadow and font name are not touched,
  // so they stay as the last heading or sample set them.
  auto legend = [&](int left, int top, const std::string& text) {
    c3d.Style(effects3d::Style::Flat);
    c3d.ForeColor(0);
    c3d.FontSize(8);
    c3d.FontBold(false);
    c3d.Caption(Place(*this, left, top, 200, 14, text));
  };

  // Captions: each style with light (button shadow) and dark (3-D dark shadow) shadows.
  heading(20, 16, "Captions (Shadow 0 | Shadow 1)");
  for (int style = 0; style < 9; ++style) {
    for (int shadow = 0; shadow < 2; ++shadow) {
      c3d.Style(static_cast<std::int16_t>(style));
      c3d.Shadow(static_cast<std::int16_t>(shadow));
      c3d.ForeColor(kNavy);
      c3d.FontSize(12);
      c3d.FontBold(true);
      // The columns start at 24 and 202 and are 176 wide, which leaves 2 pixels between them. Rows
      // are 25 apart and 24 high; the ninth ends at 42 + 8 * 25 + 24 = 266, above the frame
      // heading at 282.
      c3d.Caption(Place(*this, 24 + shadow * 178, 42 + style * 25, 176, 24, kStyleNames[style]));
    }
  }

  // Meters: solid and segmented at 0, 50 and 100 %, with bold black text.
  heading(400, 16, "PercentMeter (solid | segmented)");
  for (int column = 0; column < 2; ++column) {
    for (int row = 0; row < 3; ++row) {
      // Rows 0, 1 and 2 give 0, 50 and 100; only the full meter is red.
      const std::int16_t percent = static_cast<std::int16_t>(row * 50);
      c3d.Style(effects3d::Style::Flat);
      c3d.SolidMeter(column == 0);
      c3d.FillColor(percent == 100 ? kRed : kGreen);
      c3d.ForeColor(0);
      c3d.FontSize(10);
      c3d.FontBold(true);
      auto meter = Place(*this, 404 + column * 176, 46 + row * 30, 160, 19, "");
      // Screen readers hear what each example is.
      meter->AccessibleName("Percentage meter " + std::to_string(percent) + " %");
      meter->AccessibleDescription(column == 0 ? "Solid" : "Segmented");
      c3d.PercentMeter(meter, percent);
    }
  }

  // Borders around visible labels, panels in place of hidden ones.
  heading(400, 146, "Border | Panel (Depth, Width, Style)");
  // The settings text repeats depth, width and style by hand for the legend and the accessible
  // description, so it must be changed together with the numbers.
  struct Ring {
    bool panel;
    std::int16_t depth, width, style;
    const char* settings;
    const char* name;
  };
  constexpr Ring kRings[] = {
      {false, 1, 0, 0, "1, 0, 0", "Border around a label"},
      {false, 2, 3, 0, "2, 3, 0", "Wide border around a label"},
      {true, 2, 1, 0, "2, 1, 0", "Etched panel"},
      {true, 3, 2, 1, "3, 2, 1", "Raised panel"},
  };
  // The bound is the number of entries in kRings. The lefts are 412, 496, 580 and 664, so controls
  // 58 wide have 26 pixels between them, which leaves room for borders drawn around the labels.
  for (int i = 0; i < 4; ++i) {
    const Ring& ring = kRings[i];
    const int left = 412 + i * 84;
    c3d.Depth(ring.depth);
    c3d.Width(ring.width);
    // Has to be set on each pass, because the legends at the end of the previous pass turned the
    // style back to flat.
    c3d.Style(ring.style);
    auto control = Place(*this, left, 182, 58, 30, ring.panel ? "" : "label");
    control->AccessibleName(ring.name);
    control->AccessibleDescription(std::string("Depth, width, style: ") + ring.settings);
    if (ring.panel) {
      c3d.Panel(control);
    } else {
      c3d.Border(control);
    }
    legend(left + 8, 220, ring.panel ? "Panel" : "Border");
    legend(left + 8, 234, ring.settings);
  }

  // A drop shadow behind a white label that stays visible over it.
  heading(400, 258, "DropShadow (Offset 4, Shadow 1)");
  auto shadowed = Place(*this, 412, 288, 140, 30, " a label with a shadow");
  shadowed->BackColor(0x00FFFFFF);
  c3d.Offset(4);
  c3d.Shadow(effects3d::Shadow::Dark);
  c3d.DropShadow(shadowed);
  // Put back so that the dark shadow serves this one sample only.
  c3d.Shadow(effects3d::Shadow::Light);

  // Line3D: an etched groove (Style 0) and a ridge (Style 1).
  heading(400, 340, "Line3D (Style 0 | Style 1)");
  for (int style = 0; style < 2; ++style) {
    auto line = Add<platform::LineControl>("Line" + std::to_string(style + 1));
    // The lines lie at 376 and 404 pixels. Each legend starts 6 pixels higher and is 14 high, so
    // it sits about level with its line.
    const double y = (376 + style * 28) * platform::kTwipsPerPixel;
    line->X1(412 * platform::kTwipsPerPixel);
    line->Y1(y);
    line->X2(592 * platform::kTwipsPerPixel);
    line->Y2(y);
    // Set after the previous pass's legend, which made the style flat. Depth and Width are not set
    // again after the last ring, which gave them 3 and 2.
    c3d.Style(static_cast<std::int16_t>(style));
    c3d.Line3D(line);
    legend(604, 370 + style * 28, style == 0 ? "groove" : "ridge");
  }

  // Frames: left, right and centred captions, engraved and raised.
  heading(20, 282, "Frame (Alignment 0 | 1 | 2)");
  constexpr std::array<const char*, 3> kAlignments = {"Left", "Right", "Centred"};
  for (int raised = 0; raised < 2; ++raised) {
    for (int alignment = 0; alignment < 3; ++alignment) {
      c3d.Style(effects3d::Style::Flat);
      // The same index picks the enum value here and the caption from kAlignments below, so the
      // two must keep the same order.
      c3d.Alignment(static_cast<effects3d::Alignment>(alignment));
      c3d.ForeColor(0);
      c3d.FontSize(8);
      c3d.FontBold(false);
      auto inside = Place(*this, 30 + alignment * 120, 326 + raised * 78, 100, 44,
                          raised ? " raised" : " engraved");
      inside->BackStyle(0);
      std::string text = kAlignments[static_cast<std::size_t>(alignment)];
      inside->AccessibleName(std::string(raised ? "Raised" : "Engraved") + " frame, caption " + text);
      if (raised) {
        c3d.Frame(inside, text, effects3d::FrameStyle::Raised);
      } else {
        c3d.Frame(inside, text);
      }
    }
  }
  // The last frame was centred; without this the status line would start from that alignment.
  c3d.Alignment(effects3d::Alignment::Left);

  // A status line along the bottom of the window.
  c3d.Style(effects3d::Style::Flat);
  c3d.ForeColor(0);
  c3d.FontSize(8);
  // Spans the window with a margin of 14 pixels at each side: 732 wide, from 526 to 544 of the 560
  // pixels of height.
  auto status = Place(*this, 14, kClientHeight - 34, kClientWidth - 28, 18, "");
  const std::string statusText = "StatusBar: every painter of C3D is shown in this window.";
  status->AccessibleName(statusText);
  c3d.StatusBar(status, statusText);
}

}  // namespace gallery
