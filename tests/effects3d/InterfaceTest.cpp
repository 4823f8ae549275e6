// The published interface: slots, dispatch identifiers, accessor kinds and
// help strings; calls through Invoke; the class registry; the selection dialogs.
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "automation/ClassRegistry.h"
#include "effects3d/C3D.h"
#include "platform/forms/Recorders.h"

using automation::DispId;
using automation::MemberKind;
using automation::Variant;
using effects3d::C3D;
using namespace fixtures;

namespace {

// Checks C3D as a late-bound caller meets it: first the member table it publishes, then creation
// through the class registry, calls by dispatch identifier through Invoke, and the dialogs that
// change its colours and font. The one-letter constants keep the slot table narrow and also pick
// the accessor when an identifier is shared. Invoke works on a vector of arguments that it may
// write back to, which is how a shortened caption is seen. The dialogs are answered from a script,
// so no window has to open.
constexpr MemberKind M = MemberKind::Method;
constexpr MemberKind G = MemberKind::PropertyGet;
constexpr MemberKind L = MemberKind::PropertyLet;
constexpr MemberKind S = MemberKind::PropertySet;

TEST(C3DInterface, SlotsInPublishedOrder) {
  struct Slot {
    const char* name;
    MemberKind kind;
    DispId id;
  };
  // The low half of the identifier rises by 4 with each row, and a property's two accessors share
  // the identifier of the first. Style fills the rows for 0x40 and 0x44 under 0x40, so FontName
  // starts at 0x48. A row added or moved therefore shifts every identifier after it. Container is
  // the one property with its get first, and it has a set in place of a let.
  const Slot slots[] = {
      {"PercentMeter", M, 0x6003001C}, {"Panel", M, 0x60030020},          {"Border", M, 0x60030024},
      {"StatusBar", M, 0x60030028},    {"DropShadow", M, 0x6003002C},     {"FormBorder", M, 0x60030030},
      {"Line3D", M, 0x60030034},       {"Caption", M, 0x60030038},        {"Frame", M, 0x6003003C},
      {"Style", L, 0x68030040},        {"Style", G, 0x68030040},          {"FontName", L, 0x68030048},
      {"FontName", G, 0x68030048},     {"FontSize", L, 0x68030050},       {"FontSize", G, 0x68030050},
      {"FontBold", L, 0x68030058},     {"FontBold", G, 0x68030058},       {"FontUnderline", L, 0x68030060},
      {"FontUnderline", G, 0x68030060}, {"FontItalic", L, 0x68030068},    {"FontItalic", G, 0x68030068},
      {"FontStrikethru", L, 0x68030070}, {"FontStrikethru", G, 0x68030070}, {"ForeColor", L, 0x68030078},
      {"ForeColor", G, 0x68030078},    {"Shadow", L, 0x68030080},         {"Shadow", G, 0x68030080},
      {"Depth", L, 0x68030088},        {"Depth", G, 0x68030088},          {"Width", L, 0x68030090},
      {"Width", G, 0x68030090},        {"Alignment", L, 0x68030098},      {"Alignment", G, 0x68030098},
      {"Offset", L, 0x680300A0},       {"Offset", G, 0x680300A0},         {"FillColor", L, 0x680300A8},
      {"FillColor", G, 0x680300A8},    {"ShowPercent", L, 0x680300B0},    {"ShowPercent", G, 0x680300B0},
      {"SolidMeter", L, 0x680300B8},   {"SolidMeter", G, 0x680300B8},     {"Container", G, 0x680300C0},
      {"Container", S, 0x680300C0},    {"SelectForeColor", M, 0x600300C8}, {"SelectFillColor", M, 0x600300CC},
      {"SelectFont", M, 0x600300D0},
  };
  const automation::InterfaceInfo& info = C3D::TypeInfo();
  EXPECT_EQ(info.name, "_C3D");
  EXPECT_EQ(info.className, "C3D");
  EXPECT_EQ(info.iid, "{C78B5FE1-0909-11D0-A1DE-444553540000}");
  EXPECT_EQ(info.clsid, "{C78B5FE2-0909-11D0-A1DE-444553540000}");
  // Stops the test on a mismatch, because the loop below indexes both tables with the same
  // counter.
  ASSERT_EQ(info.members.size(), std::size(slots));
  for (std::size_t i = 0; i < std::size(slots); ++i) {
    EXPECT_EQ(info.members[i].name, slots[i].name) << "slot " << i + 1;
    EXPECT_EQ(info.members[i].kind, slots[i].kind) << "slot " << i + 1;
    EXPECT_EQ(info.members[i].dispId, slots[i].id) << "slot " << i + 1;
  }

  // A pair shares one help string; a few that are easy to get wrong.
  auto help = [&](const char* name, MemberKind kind) { return info.Find(name, kind)->help; };
  EXPECT_EQ(help("Alignment", L), "Specifies whether the caption of a frame is left-justified, right-justified or centered");
  // Get and let are separate entries in the table, so the shared text has to be checked on both.
  EXPECT_EQ(help("Alignment", G), help("Alignment", L));
  EXPECT_EQ(help("SelectFont", M),
            "Displays a font selection dialog allowing the user to change the font attributes of text controlled by a "
            "Dorvel 3D object.");
  EXPECT_EQ(help("Caption", M), "Redraws the text in a Label control to give it a variety of 3D effects.");
  EXPECT_EQ(help("Container", S), "Sets or returns a control that is used for drawing the 3D effects.");

  const auto& caption = info.Find("Caption", M)->parameters;
  // Only the control is required; the font switch and the two offsets may be left out.
  ASSERT_EQ(caption.size(), 4u);
  EXPECT_FALSE(caption[0].optional);
  EXPECT_TRUE(caption[1].optional && caption[2].optional && caption[3].optional);
}

TEST(C3DInterface, CreatableThroughTheRegistry) {
  // Has to come first, since the registry can create by name only a class that has been
  // registered.
  C3D::Register();
  auto object = automation::ClassRegistry::Instance().CreateObject("Tarnwick.C3D");
  ASSERT_NE(dynamic_cast<C3D*>(object.get()), nullptr);
  // The same registration must also be found by the class identifier that the type information
  // publishes.
  EXPECT_NE(automation::ClassRegistry::Instance().Find("{C78B5FE2-0909-11D0-A1DE-444553540000}"), nullptr);
  // Reading by name shows that the new object answers late-bound calls and starts with its
  // creation value.
  EXPECT_EQ(object->Get("Depth"), Variant(std::int16_t{1}));
}

TEST(C3DInterface, InvokeReachesMembersAndLeavesOptionalArgumentsOut) {
  auto form = Canvas();
  auto label = LabelAt(*form, 10, 20, 60, 12, "Hello");
  auto c3d = std::make_shared<C3D>();
  const auto& info = c3d->Interface();

  std::vector<Variant> style{std::int16_t{5}};
  // The lower-case name must still resolve, as member names ignore case. L is needed because the
  // get has the same identifier.
  automation::Invoke(*c3d, *automation::GetIDsOfNames(info, "style"), L, style);
  EXPECT_EQ(c3d->Style(), 5);

  // Caption with its three optional arguments left off, then given as missing.
  std::vector<Variant> one{Variant(label)};
  // Invoke has to supply the three absent arguments as missing, otherwise the call would fail for
  // want of them.
  automation::Invoke(*c3d, 0x60030038, M, one);
  EXPECT_FALSE(label->Visible());
  EXPECT_NE(form->PersistentImage(), Canvas()->PersistentImage());
  // Here the font switch and vertical offset are passed as missing, so the text moves 4 pixels
  // right and none down. The call only has to succeed.
  std::vector<Variant> four{Variant(label), Variant::Missing(), std::int16_t{4}, Variant::Missing()};
  automation::Invoke(*c3d, 0x60030038, M, four);

  // Frame's caption is the caller's variable, shortened in place.
  std::vector<Variant> frame{Variant(label), Variant("A caption far too wide for this frame")};
  automation::Invoke(*c3d, 0x6003003C, M, frame);
  const std::string shortened = frame[1].ToString();
  // The full caption has 37 characters, so at least one must have gone; the next check shows that
  // they were cut from the end.
  EXPECT_LT(shortened.size(), 37u);
  EXPECT_EQ(std::string("A caption far too wide for this frame").rfind(shortened, 0), 0u);

  std::vector<Variant> meter{Variant(label), std::int16_t{30}};
  automation::Invoke(*c3d, 0x6003001C, M, meter);
  // Unlike Frame's caption, the percentage comes back unchanged in the caller's vector.
  EXPECT_EQ(meter[1], Variant(std::int16_t{30}));

  // Container is set by reference and has no let.
  std::vector<Variant> container{Variant(form)};
  // Setting the container to the form just painted on clears it, so the null below is the expected
  // result and not a failed set.
  automation::Invoke(*c3d, 0x680300C0, S, container);
  EXPECT_EQ(c3d->Container(), nullptr);  // the surface just painted
  // The identifier exists, but lookup also goes by kind, so a let on it is refused as an
  // unsupported member.
  EXPECT_EQ(ErrorOf([&] { automation::Invoke(*c3d, 0x680300C0, L, container); }), 438);
  std::vector<Variant> missing;
  // The argument list is empty although the control is required, which raises the error for an
  // argument that is not optional.
  EXPECT_EQ(ErrorOf([&] { automation::Invoke(*c3d, 0x6003001C, M, missing); }), 449);
  EXPECT_EQ(automation::Invoke(*c3d, 0x68030080, G), Variant(std::int16_t{0}));
}

// Each dialog starts from the colour the object has; a cancel leaves the
// dialog's values as they were, which the object then takes back.
TEST(C3DInterface, SelectionDialogs) {
  platform::ScriptedDialogs dialogs;
  // Installs the scripted service for the rest of this test; the Select calls below get their
  // answers from it.
  platform::ServiceScope<platform::DialogService> scope(&dialogs);
  C3D c3d;
  c3d.ForeColor(0x00112233);
  // Answers are used up in order: the foreground dialog gets a colour and the fill dialog is
  // cancelled.
  dialogs.colourAnswers = {0x00FF0000, std::nullopt};
  c3d.SelectForeColor();
  EXPECT_EQ(c3d.ForeColor(), 0x00FF0000u);
  c3d.SelectFillColor();
  EXPECT_EQ(c3d.FillColor(), 0x80000010u);
  ASSERT_EQ(dialogs.requests.size(), 2u);
  EXPECT_EQ(dialogs.requests[0].flags, 1);
  EXPECT_EQ(dialogs.requests[0].colour, 0x00112233u);
  // The fill dialog opened with the creation value, which is why the cancel above left FillColor
  // at that same value.
  EXPECT_EQ(dialogs.requests[1].colour, 0x80000010u);

  platform::FontChoice chosen{{"DejaVu Serif", 13.5, true, true, true, false}, 0x000000FF};
  dialogs.fontAnswers = {chosen, std::nullopt};
  c3d.SelectFont();
  // Font and colour dialogs are logged in one list, so the first font dialog is the third request.
  EXPECT_EQ(dialogs.requests[2].flags, 65794);
  // The font dialog also carries a colour and opens with the one SelectForeColor stored earlier.
  EXPECT_EQ(dialogs.requests[2].colour, 0x00FF0000u);
  EXPECT_EQ(c3d.FontName(), "DejaVu Serif");
  // The object keeps whole sizes, so the chosen 13.5 is stored as 14.
  EXPECT_EQ(c3d.FontSize(), 14);
  EXPECT_TRUE(c3d.FontBold() && c3d.FontItalic() && c3d.FontUnderline());
  EXPECT_FALSE(c3d.FontStrikethru());
  EXPECT_EQ(c3d.ForeColor(), 0x000000FFu);

  // Cancelled: a fresh dialog has no font, so the next painting takes the surface's.
  c3d.SelectFont();
  EXPECT_EQ(c3d.FontName(), "");
  EXPECT_EQ(c3d.FontSize(), 0);
  // The colour survives the cancel because the dialog was given it beforehand, while the font was
  // not passed in and comes back empty.
  EXPECT_EQ(c3d.ForeColor(), 0x000000FFu);
  auto form = Canvas();
  auto label = LabelAt(*form, 10, 10, 60, 12, "Hi");
  c3d.Caption(label);
  // The form's default size of 8.25 is rounded to 8 when the empty font is filled in.
  EXPECT_EQ(c3d.FontSize(), 8);
}

}  // namespace
