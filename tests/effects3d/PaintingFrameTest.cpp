// The object's state and property rules, and the frame every painting runs:
// which surface it borrows, the order it reads and writes that surface's
// members, what it puts back, and where a missing member stops it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Fixtures.h"
#include "effects3d/C3D.h"
#include "platform/forms/LineControl.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"

using automation::Variant;
using effects3d::C3D;
using namespace fixtures;

namespace {

TEST(C3DState, CreationValuesAndPropertyRules) {
  C3D c3d;
  EXPECT_EQ(c3d.Depth(), 1);
  EXPECT_EQ(c3d.Offset(), 3);
  EXPECT_EQ(c3d.Style(), 0);
  EXPECT_EQ(c3d.Shadow(), 0);
  EXPECT_EQ(c3d.Alignment(), 0);
  EXPECT_EQ(c3d.Width(), 0);
  EXPECT_EQ(c3d.FontSize(), 0);
  EXPECT_EQ(c3d.FontName(), "");
  EXPECT_EQ(c3d.ForeColor(), 0u);
  EXPECT_EQ(c3d.FillColor(), 0x80000010u);
  EXPECT_TRUE(c3d.ShowPercent());
  EXPECT_TRUE(c3d.SolidMeter());
  EXPECT_EQ(c3d.Container(), nullptr);

  // Rules that do more than store: a size must be above 0, and Shadow reads
  // back which of its two colours is in use.
  struct Case {
    const char* member;
    std::vector<Variant> lets;
    Variant expected;
  };
  const Case cases[] = {
      {"FontSize", {std::int16_t{12}, std::int16_t{0}}, std::int16_t{12}},
      {"FontSize", {std::int16_t{12}, std::int16_t{-4}}, std::int16_t{12}},
      {"Shadow", {std::int16_t{5}}, std::int16_t{1}},
      {"Shadow", {std::int16_t{-1}}, std::int16_t{1}},
      {"Shadow", {std::int16_t{5}, std::int16_t{0}}, std::int16_t{0}},
      {"Style", {std::int16_t{9}}, std::int16_t{9}},
      {"Depth", {std::int16_t{-7}}, std::int16_t{-7}},
  };
  for (const Case& c : cases) {
    auto object = std::make_shared<C3D>();
    for (const Variant& value : c.lets) object->Let(c.member, value);
    EXPECT_EQ(object->Get(c.member), c.expected) << c.member;
  }
}

// The edge colours follow Style: a ring Width 0 shows the outer ring's
// colours, top-left colour on its top and left edges.
TEST(C3DState, StyleSetsTheEdgeColours) {
  struct Case {
    std::int16_t style;
    Colour topLeft, bottomRight;
  };
  for (const Case& c : {Case{0, kGrey, kWhite}, Case{1, kWhite, kGrey}, Case{2, kGrey, kWhite}, Case{9, kGrey, kWhite}}) {
    auto form = Canvas();
    auto label = LabelAt(*form, 20, 20, 40, 10);
    C3D c3d;
    c3d.Style(c.style);
    c3d.Border(label);
    EXPECT_EQ(PixelAt(*form, 19, 25), c.topLeft) << c.style;
    EXPECT_EQ(PixelAt(*form, 40, 19), c.topLeft) << c.style;
    EXPECT_EQ(PixelAt(*form, 61, 25), c.bottomRight) << c.style;
    EXPECT_EQ(PixelAt(*form, 40, 31), c.bottomRight) << c.style;
  }
}

TEST(C3DState, ContainerClearsItselfWhenGivenTheLastSurface) {
  auto form = Canvas();
  auto box = form->Add<platform::PictureBox>("Picture1");
  auto label = LabelAt(*form, 10, 10, 50, 12);
  C3D c3d;
  c3d.Container(form);  // no painting yet: kept
  EXPECT_EQ(c3d.Container(), form);
  c3d.Container(nullptr);
  c3d.Border(label);
  c3d.Container(form);
  EXPECT_EQ(c3d.Container(), nullptr);
  c3d.Container(box);
  EXPECT_EQ(c3d.Container(), box);

  // The object remembers which surface it painted on without keeping it alive.
  C3D keeper;
  std::weak_ptr<platform::Form> gone;
  {
    auto other = Canvas();
    keeper.Border(LabelAt(*other, 5, 5, 20, 10));
    gone = other;
  }
  EXPECT_TRUE(gone.expired());
}

// Objects holding each other through Container: ring[i] holds ring[i + 1],
// and the last assignment, ring[n - 1] to ring[0], closes the ring, so that
// link holds ring[0] weakly. While the client holds ring[0] the whole ring
// reads back as it was given; all of it goes with that last reference.
TEST(C3DState, ContainerRingsReadBackAndGoWithTheLastOutsideReference) {
  struct Case {
    const char* name;
    std::vector<int> releaseOrder;  // of all but ring[0]
  };
  const Case cases[] = {{"self", {}}, {"pair", {1}}, {"three", {2, 1}}, {"four", {1, 3, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int size = static_cast<int>(c.releaseOrder.size()) + 1;
    std::vector<std::shared_ptr<C3D>> held;
    std::vector<std::weak_ptr<C3D>> watched;
    for (int i = 0; i < size; ++i) held.push_back(std::make_shared<C3D>());
    for (const auto& object : held) watched.push_back(object);
    for (int i = 0; i < size; ++i) held[i]->Container(held[(i + 1) % size]);
    for (int released : c.releaseOrder) {
      held[released].reset();
      automation::ObjectRef at = held[0]->Container();
      for (int step = 1; step < size; ++step) {
        ASSERT_NE(at, nullptr) << "step " << step;
        EXPECT_FALSE(watched[step].expired());
        at = static_cast<C3D&>(*at).Container();
      }
      EXPECT_EQ(at, held[0]);
    }
    held.clear();
    for (int i = 0; i < size; ++i) EXPECT_TRUE(watched[i].expired()) << i;
  }

  // The object the closing link names lives only as long as something else
  // holds it strongly; then that link reads as none.
  auto first = std::make_shared<C3D>();
  auto second = std::make_shared<C3D>();
  first->Container(second);
  second->Container(first);
  const std::weak_ptr<C3D> gone = first;
  first.reset();
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(second->Container(), nullptr);
}

TEST(C3DState, AnOpenedRingHoldsStronglyAgainAndAHolderOutsideKeepsARing) {
  std::weak_ptr<C3D> a, b;
  std::shared_ptr<C3D> outside = std::make_shared<C3D>();
  {
    auto first = std::make_shared<C3D>();
    auto second = std::make_shared<C3D>();
    a = first;
    b = second;
    first->Container(second);
    second->Container(first);  // closes the ring
    first->Container(nullptr);  // opens it: second holds first as any container
    outside->Container(second);
  }
  ASSERT_FALSE(a.expired());
  EXPECT_EQ(b.lock()->Container(), a.lock());
  EXPECT_EQ(a.lock()->Container(), nullptr);

  // A ring kept only by an object outside it lives as long as that object.
  a.lock()->Container(b.lock());
  EXPECT_FALSE(a.expired());
  EXPECT_EQ(outside->Container(), b.lock());
  outside.reset();
  EXPECT_TRUE(a.expired());
  EXPECT_TRUE(b.expired());
}

TEST(C3DState, AnEmptyFontTakesTheSurfaceFontAndKeepsIt) {
  auto form = Canvas();
  auto label = LabelAt(*form, 10, 10, 50, 12, "Text");
  form->FontName("DejaVu Serif");
  form->FontSize(11.5);
  C3D c3d;
  c3d.Caption(label);
  EXPECT_EQ(c3d.FontName(), "DejaVu Serif");
  EXPECT_EQ(c3d.FontSize(), 12);
  form->FontName("DejaVu Sans");
  c3d.Caption(label);
  EXPECT_EQ(c3d.FontName(), "DejaVu Serif");
}

// Every read and write of the surface, in order, for a plain caption: save
// the drawing state, set the painting state, save and apply the font, print,
// then put the drawing state and the font back.
TEST(C3DPaintingFrame, ReadsAndWritesTheSurfaceInAFixedOrder) {
  auto form = Canvas();
  auto label = LabelAt(*form, 7, 9, 50, 12, "Hi");
  auto named = std::make_shared<NamedSurface>(form);
  C3D c3d;
  c3d.Container(named);
  c3d.Caption(label);
  const std::vector<std::string> expected = {
      "Get ScaleMode", "Get DrawMode", "Get DrawWidth", "Get ForeColor", "Get FontTransparent",
      "Let ScaleMode=3", "Let DrawMode=13", "Let DrawWidth=1", "Let AutoRedraw=-1", "Let FontTransparent=-1",
      "Get FontName", "Get FontSize",
      "Get FontName", "Get FontSize", "Get FontBold", "Get FontUnderline", "Get FontItalic", "Get FontStrikethru",
      "Get ForeColor",
      "Let FontName=MS Sans Serif", "Let FontSize=8", "Let FontBold=0", "Let FontUnderline=0", "Let FontItalic=0",
      "Let FontStrikethru=0", "Let ForeColor=0",
      "Let CurrentX=7", "Let CurrentY=9", "Let ForeColor=0", "Call Print",
      "Let ScaleMode=1", "Let DrawMode=13", "Let DrawWidth=1", "Let ForeColor=-2147483630", "Let FontTransparent=-1",
      "Let FontName=MS Sans Serif", "Let FontSize=8", "Let FontBold=0", "Let FontUnderline=0", "Let FontItalic=0",
      "Let FontStrikethru=0", "Let ForeColor=-2147483630",
  };
  EXPECT_EQ(named->log, expected);
}

// After any painter the surface is as before, except that AutoRedraw stays
// on and, where the object's font was applied, a fractional size comes back whole.
TEST(C3DPaintingFrame, EveryPainterPutsTheSurfaceBack) {
  using Painter = std::function<void(C3D&, const std::shared_ptr<platform::Form>&)>;
  struct Case {
    const char* name;
    bool appliesFont;
    Painter paint;
  };
  auto label = [](const std::shared_ptr<platform::Form>& form) { return form->FindControl("Label1"); };
  const Case cases[] = {
      {"PercentMeter", true, [&](C3D& c, const auto& f) { c.PercentMeter(label(f), 40); }},
      {"PercentMeter unlabelled", false,
       [&](C3D& c, const auto& f) {
         c.ShowPercent(false);
         c.PercentMeter(label(f), 40);
       }},
      {"Caption", true, [&](C3D& c, const auto& f) { c.Caption(label(f)); }},
      {"Panel", false, [&](C3D& c, const auto& f) { c.Panel(label(f)); }},
      {"Border", false, [&](C3D& c, const auto& f) { c.Border(label(f)); }},
      {"DropShadow", false, [&](C3D& c, const auto& f) { c.DropShadow(label(f)); }},
      {"FormBorder", false, [&](C3D& c, const auto& f) { c.FormBorder(f); }},
      {"Line3D", false, [&](C3D& c, const auto& f) { c.Line3D(f->FindControl("Line1")); }},
      {"Frame", true,
       [&](C3D& c, const auto& f) {
         std::string text = "Group";
         c.Frame(label(f), text);
       }},
      {"StatusBar", true, [&](C3D& c, const auto& f) { c.StatusBar(label(f), "Ready"); }},
  };
  for (const Case& c : cases) {
    auto form = Canvas();
    LabelAt(*form, 30, 30, 80, 16, "Label");
    form->Add<platform::LineControl>("Line1");
    form->DrawMode(6);
    form->DrawWidth(3);
    form->ForeColor(0x00123456);
    form->FontTransparent(false);
    form->AutoRedraw(false);
    form->FontName("DejaVu Serif");
    form->FontSize(10.5);
    form->FontUnderline(true);
    C3D c3d;
    c.paint(c3d, form);
    EXPECT_EQ(form->ScaleMode(), 1) << c.name;
    EXPECT_EQ(form->DrawMode(), 6) << c.name;
    EXPECT_EQ(form->DrawWidth(), 3) << c.name;
    EXPECT_EQ(form->ForeColor(), 0x00123456u) << c.name;
    EXPECT_FALSE(form->FontTransparent()) << c.name;
    EXPECT_TRUE(form->AutoRedraw()) << c.name;
    EXPECT_EQ(form->FontName(), "DejaVu Serif") << c.name;
    EXPECT_EQ(form->FontSize(), c.appliesFont ? 10.0 : 10.5) << c.name;  // halves go to even
    EXPECT_TRUE(form->FontUnderline()) << c.name;
    EXPECT_FALSE(form->FontBold()) << c.name;
  }
}

// A member the painter needs and the object lacks stops it at that step;
// what it had changed by then stays changed.
TEST(C3DPaintingFrame, AMissingMemberRaises438WhereItIsNeeded) {
  auto form = Canvas();
  auto label = LabelAt(*form, 30, 30, 80, 16, "Label");
  auto line = form->Add<platform::LineControl>("Line1");
  auto timer = form->Add<platform::Timer>("Timer1");
  C3D c3d;

  // A Line control has a Parent but no Top: the surface is already in pixels.
  EXPECT_EQ(ErrorOf([&] { c3d.PercentMeter(line, 50); }), 438);
  EXPECT_EQ(form->ScaleMode(), 3);
  EXPECT_TRUE(line->Visible());
  form->ScaleMode(1);

  EXPECT_EQ(ErrorOf([&] { c3d.Caption(timer); }), 438);
  form->ScaleMode(1);

  // Panel hides first, then borders.
  EXPECT_EQ(ErrorOf([&] { c3d.Panel(line); }), 438);
  EXPECT_FALSE(line->Visible());
  form->ScaleMode(1);

  // StatusBar gives back what it borrowed even when its border stops.
  c3d.Style(3);
  c3d.Depth(4);
  c3d.Width(7);
  EXPECT_EQ(ErrorOf([&] { c3d.StatusBar(line, "x"); }), 438);
  EXPECT_EQ(c3d.Style(), 3);
  EXPECT_EQ(c3d.Depth(), 4);
  EXPECT_EQ(c3d.Width(), 7);
  form->ScaleMode(1);

  // Not a control at all: no Parent, and nothing is touched.
  EXPECT_EQ(ErrorOf([&] { c3d.Border(std::make_shared<C3D>()); }), 438);
  EXPECT_EQ(form->ScaleMode(), 1);
  EXPECT_EQ(ErrorOf([&] { c3d.Border(nullptr); }), 91);

  // A container that is no surface stops at the first member it lacks.
  c3d.Container(label);
  EXPECT_EQ(ErrorOf([&] { c3d.Border(label); }), 438);
  auto partial = std::make_shared<NamedSurface>(form, std::vector<std::string>{"DrawWidth"});
  c3d.Container(partial);
  EXPECT_EQ(ErrorOf([&] { c3d.Border(label); }), 438);
  EXPECT_EQ(partial->log, (std::vector<std::string>{"Get ScaleMode", "Get DrawMode"}));
  EXPECT_EQ(form->ScaleMode(), 1);
}

// A surface reached only by member names gets the very same picture as the
// form reached directly.
TEST(C3DPaintingFrame, ASurfaceReachedByNamePaintsTheSame) {
  using Painter = std::function<void(C3D&, const automation::ObjectRef&, const automation::ObjectRef&)>;
  const std::pair<const char*, Painter> painters[] = {
      {"PercentMeter", [](C3D& c, const auto& l, const auto&) { c.PercentMeter(l, 66); }},
      {"Segmented", [](C3D& c, const auto& l, const auto&) { c.SolidMeter(false); c.PercentMeter(l, 66); }},
      {"Caption", [](C3D& c, const auto& l, const auto&) { c.Style(1); c.Caption(l); }},
      {"Border", [](C3D& c, const auto& l, const auto&) { c.Depth(2); c.Width(3); c.Border(l); }},
      {"DropShadow", [](C3D& c, const auto& l, const auto&) { c.DropShadow(l); }},
      {"FormBorder", [](C3D& c, const auto&, const auto& s) { c.Depth(2); c.FormBorder(s); }},
      {"Frame", [](C3D& c, const auto& l, const auto&) { std::string t = "Group"; c.Style(5); c.Frame(l, t); }},
      {"StatusBar", [](C3D& c, const auto& l, const auto&) { c.StatusBar(l, "Ready"); }},
  };
  for (const auto& [name, paint] : painters) {
    auto direct = Canvas();
    auto directLabel = LabelAt(*direct, 30, 40, 120, 18, "Label");
    C3D plain;
    paint(plain, directLabel, direct);

    auto byName = Canvas();
    auto byNameLabel = LabelAt(*byName, 30, 40, 120, 18, "Label");
    auto named = std::make_shared<NamedSurface>(byName);
    C3D viaNames;
    viaNames.Container(named);
    paint(viaNames, byNameLabel, named);
    EXPECT_EQ(byName->PersistentImage(), direct->PersistentImage()) << name;
    EXPECT_NE(direct->PersistentImage(), Canvas()->PersistentImage()) << name;
  }
}

}  // namespace

namespace {

// Extreme settings and texts: every painter either paints (clipped to the
// surface) or raises an automation error; none crashes or hangs.
TEST(C3DPaintingFrame, ExtremeValuesStayInsideTheSurface) {
  struct Setting {
    const char* name;
    std::function<void(C3D&)> apply;
    std::string caption;
  };
  const std::string longText(20000, 'W');
  const Setting settings[] = {
      {"huge depth and width", [](C3D& c) { c.Depth(32767); c.Width(32767); }, "x"},
      {"negative width", [](C3D& c) { c.Depth(3); c.Width(-32768); }, "x"},
      {"huge offsets", [](C3D& c) { c.Offset(-32768); }, "x"},
      {"huge font", [](C3D& c) { c.FontSize(32767); }, "x"},
      {"long caption", [](C3D& c) { c.Style(4); }, longText},
      {"empty caption", [](C3D& c) { c.Style(1); }, ""},
      {"unknown style and alignment", [](C3D& c) { c.Style(-5); c.Alignment(-3); }, "x"},
  };
  for (const Setting& setting : settings) {
    auto form = Canvas(120, 80);
    auto label = LabelAt(*form, 10, 10, 90, 40, setting.caption);
    auto far = LabelAt(*form, 0, 0, 30000, 20, setting.caption);
    far->Left(-1.0e6);
    std::vector<std::function<void(C3D&)>> painters = {
        [&](C3D& c) { c.PercentMeter(label, 32767); },
        [&](C3D& c) { c.SolidMeter(false); c.PercentMeter(far, 100); },
        [&](C3D& c) { c.Caption(label, Variant::Missing(), 2.0e9, -2.0e9); },
        [&](C3D& c) { c.Panel(far); },
        [&](C3D& c) { c.Border(label); },
        [&](C3D& c) { c.DropShadow(label); },
        [&](C3D& c) { c.FormBorder(form); },
        [&](C3D& c) { std::string t = setting.caption; c.Frame(label, t); },
        [&](C3D& c) { std::string t = setting.caption; c.Frame(far, t, std::int16_t{1}); },
        [&](C3D& c) { c.StatusBar(label, setting.caption); },
    };
    for (std::size_t i = 0; i < painters.size(); ++i) {
      C3D c3d;
      setting.apply(c3d);
      const std::int32_t error = ErrorOf([&] { painters[i](c3d); });
      EXPECT_TRUE(error == 0 || error == 6 || error == 380) << setting.name << " painter " << i << ": " << error;
    }
  }
}

}  // namespace
