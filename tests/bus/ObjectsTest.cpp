// Objects created and driven from a second connection: typed and dispatch
// interfaces, object references as paths, pictures and errors.
#include <QDBusArgument>
#include <QDBusVariant>
#include <gtest/gtest.h>

#include "PrivateBus.h"
#include "ServedBusTest.h"
#include "bus/HostedForm.h"
#include "effects3d/C3D.h"
#include "lcd/CLCD.h"
#include "platform/forms/Compose.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/raster/SavePicture.h"

namespace {

using namespace bus_test;

// Creates objects over D-Bus, drives them through their typed and their Dispatch interfaces, and
// checks values, introspection, pictures and errors from the client's side. The drawing tests
// repeat the same calls on in-process objects and compare the two pictures pixel by pixel, so the
// remote and the local sequence have to be changed together. Object references travel as paths,
// with "/" for Nothing. Failures raised by the objects arrive as number, source and description
// joined by "|", while wrong argument types or counts arrive as the D-Bus error InvalidArgs.
const QString kTyped = QStringLiteral("org.tarnwick.Tarnwick95.");
const QString kDispatch = QStringLiteral("org.tarnwick.Tarnwick95.Dispatch");
const QString kSurface = QStringLiteral("org.tarnwick.Tarnwick95.Surface");

// Adds the picture helpers to the served bus: ImageOf turns an Image() reply into a platform
// image, and ExpectSameImage compares that with one drawn in process.
class BusObjects : public ServedBusTest {
 protected:
  QDBusConnection& client() { return bus.Client(); }

  // Image() of a surface as our pixels (0x00BBGGRR).
  platform::Image ImageOf(const QString& path) {
    const QDBusMessage reply = Call(client(), path, kSurface, QStringLiteral("Image"));
    // The ASSERT macros return without a value and so cannot be used in a function that returns an
    // image. The count is therefore expected here and tested again below, where an empty image
    // stands in for a failed reply.
    EXPECT_EQ(reply.arguments().size(), 3);
    if (reply.arguments().size() != 3) return platform::Image(0, 0);
    const int width = static_cast<int>(reply.arguments()[0].toUInt());
    const int height = static_cast<int>(reply.arguments()[1].toUInt());
    const QByteArray rgb = reply.arguments()[2].toByteArray();
    // The rows are packed without padding, three bytes to a pixel, which is what the offset in the
    // loop relies on.
    EXPECT_EQ(rgb.size(), width * height * 3);
    platform::Image image(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // In a picture 113 pixels wide, the pixel at x 5, y 2 starts at byte (2 * 113 + 5) * 3 =
        // 693. The cast to unsigned keeps channel values above 127 from turning negative where
        // char is signed.
        const auto* p = reinterpret_cast<const unsigned char*>(rgb.constData()) + (y * width + x) * 3;
        image.SetPixel(x, y, platform::Rgb(p[0], p[1], p[2]));
      }
    }
    return image;
  }

  static void ExpectSameImage(const platform::Image& remote, const platform::Image& local) {
    // The sizes are settled first because the loops run over the local picture's size and read the
    // remote one at the same coordinates. ASSERT leaves this helper, not the test that called it.
    ASSERT_EQ(remote.Width(), local.Width());
    ASSERT_EQ(remote.Height(), local.Height());
    // Differences are counted so that a wrong picture gives one failure with a number instead of
    // one for each pixel.
    int differing = 0;
    for (int y = 0; y < local.Height(); ++y)
      for (int x = 0; x < local.Width(); ++x) differing += remote.Pixel(x, y) != local.Pixel(x, y);
    EXPECT_EQ(differing, 0);
  }

};

TEST_F(BusObjects, EachClassAnswersThroughItsTypedAndItsDispatchInterface) {
  // One row for each class: how to create it, which typed interface and property to use, the value
  // a new object holds, and the number Dispatch knows the property by.
  struct Case {
    const char* progId;
    const char* typed;
    const char* property;
    short initial;
    int dispId;
  };
  // The three ProgIDs are written in different letter cases because the lookup must ignore case.
  // Two rows share 0x68030088 for different properties: a DISPID has meaning only within its own
  // interface.
  const Case cases[] = {
      {"Tarnwick.C3D", "_C3D", "Depth", 1, 0x68030088},
      {"tarnwick.clcd", "_CLCD", "Alignment", 1, 0x6803003C},
      {"TARNWICK.CElectronicDisplay", "_CElectronicDisplay", "FlashCount", 0, 0x68030088},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progId);
    const QString path = CreateObject(client(), QLatin1String(c.progId), false);
    ASSERT_TRUE(path.startsWith(QLatin1String(kRoot)));
    EXPECT_EQ(GetProperty(client(), path, QLatin1String(c.typed), QLatin1String(c.property)), QVariant::fromValue(c.initial));

    // The name is sent in lower case, "depth" for Depth, so a match shows that names too are
    // looked up without regard to case.
    const QVariant ids = Value(client(), path, kDispatch, QStringLiteral("GetIDsOfNames"),
                               {QStringList{QString::fromLatin1(c.property).toLower()}});
    // The array arrives as a QDBusArgument still to be read, so it takes qdbus_cast to make a list
    // of it.
    const QList<int> list = qdbus_cast<QList<int>>(ids);
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0], c.dispId);

    // Written through the typed interface, read back through Invoke, and the other way round.
    EXPECT_EQ(SetProperty(client(), path, QLatin1String(c.typed), QLatin1String(c.property), 2).type(),
              QDBusMessage::ReplyMessage);
    // Invoke takes its arguments as an array of variants. A get has none, but the empty array must
    // still state its element type, which gives it its D-Bus signature.
    QDBusArgument none;
    none.beginArray(QMetaType::fromType<QDBusVariant>());
    none.endArray();
    const QVariant got = Value(client(), path, kDispatch, QStringLiteral("Invoke"),
                               {c.dispId, QStringLiteral("get"), QVariant::fromValue(none)});
    // Invoke can return any type, so its result comes wrapped in a D-Bus variant and has to be
    // unwrapped before it is compared.
    EXPECT_EQ(qvariant_cast<QDBusVariant>(got).variant().toInt(), 2);
    QDBusArgument three;
    three.beginArray(QMetaType::fromType<QDBusVariant>());
    three << QDBusVariant(QStringLiteral("3"));  // Invoke converts as in-process calls do
    three.endArray();
    Value(client(), path, kDispatch, QStringLiteral("Invoke"), {c.dispId, QStringLiteral("let"), QVariant::fromValue(three)});
    // The 3 can only come from the let call: the typed write before it left 2, and the initial
    // values are 1 or 0.
    EXPECT_EQ(GetProperty(client(), path, QLatin1String(c.typed), QLatin1String(c.property)).toInt(), 3);

    const QString text = Value(client(), path, kDispatch, QStringLiteral("TypeInfo")).toString();
    EXPECT_TRUE(text.contains(QLatin1String(c.property)));
    // Builds the DISPID as the text shows it, with eight upper-case digits after a lower-case
    // prefix: 0x6803003c becomes 0X6803003C, and the replace then restores the 0x.
    EXPECT_TRUE(text.contains(QStringLiteral("0x%1").arg(c.dispId, 8, 16, QLatin1Char('0')).toUpper().replace(QLatin1String("0X"), QLatin1String("0x"))));
  }
}

TEST_F(BusObjects, IntrospectionIsGeneratedFromTheMemberTables) {
  const QString lcd = CreateObject(client(), QStringLiteral("Tarnwick.CLCD"), false);
  const QString c3d = CreateObject(client(), QStringLiteral("Tarnwick.C3D"), false);
  const QString form = CreateForm(client(), false);
  const QString box = AddControl(client(), form, QStringLiteral("PictureBox"), QStringLiteral("Picture1"));
  // Also used with the root path at the end, as the root answers Introspect like the objects below
  // it.
  auto xmlOf = [&](const QString& path) {
    return Value(client(), path, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect")).toString();
  };
  const QString lcdXml = xmlOf(lcd);
  EXPECT_TRUE(lcdXml.contains(QLatin1String("<interface name=\"org.tarnwick.Tarnwick95._CLCD\">")));
  // The searched text includes the closing tag, so it can match once for each property at most.
  // Equal counts therefore mean that every property carries the annotation, as its last child.
  EXPECT_EQ(lcdXml.count(QLatin1String("<annotation name=\"org.freedesktop.DBus.Property.EmitsChangedSignal\" value=\"false\"/>\n"
                                       "    </property>")),
            lcdXml.count(QLatin1String("<property ")));
  // Container is write-only on the CLCD but readable and writable on the C3D below, so access is
  // stated for each class and not for each name.
  EXPECT_TRUE(lcdXml.contains(QLatin1String("<property name=\"Container\" type=\"o\" access=\"write\">")));
  EXPECT_TRUE(lcdXml.contains(QLatin1String("<property name=\"AutoSize\" type=\"n\" access=\"write\">")));
  EXPECT_TRUE(lcdXml.contains(QLatin1String("<property name=\"Caption\" type=\"s\" access=\"readwrite\">")));
  EXPECT_TRUE(lcdXml.contains(QLatin1String("name=\"org.tarnwick.Tarnwick95.DispId\" value=\"0x68030028\"")));
  EXPECT_TRUE(lcdXml.contains(
      QLatin1String("name=\"org.freedesktop.DBus.Description\" value=\"Specifies the PictureBox container to be used as the LCD container.\"")));
  EXPECT_TRUE(lcdXml.contains(QLatin1String("<interface name=\"org.tarnwick.Tarnwick95.Dispatch\">")));

  const QString c3dXml = xmlOf(c3d);
  // The match spans line breaks and indentation, so it fixes the order of the two arguments as
  // well as their types; a change in the generated layout fails it too.
  EXPECT_TRUE(c3dXml.contains(QLatin1String("<method name=\"PercentMeter\">\n      <arg name=\"oControl\" type=\"o\" direction=\"in\"/>\n"
                                            "      <arg name=\"nPercent\" type=\"n\" direction=\"in\"/>")));
  EXPECT_TRUE(c3dXml.contains(QLatin1String("<arg name=\"vFontSwitch\" type=\"v\" direction=\"in\"/>")));
  EXPECT_TRUE(c3dXml.contains(QLatin1String("<property name=\"Container\" type=\"o\" access=\"readwrite\">")));

  const QString boxXml = xmlOf(box);
  EXPECT_TRUE(boxXml.contains(QLatin1String("<interface name=\"org.tarnwick.Tarnwick95.PictureBox\">")));
  EXPECT_TRUE(boxXml.contains(QLatin1String("<interface name=\"org.tarnwick.Tarnwick95.Surface\">")));
  EXPECT_TRUE(boxXml.contains(QLatin1String("<arg name=\"result\" type=\"i\" direction=\"out\"/>")));  // Point
  EXPECT_TRUE(xmlOf(form).contains(QLatin1String("<interface name=\"org.tarnwick.Tarnwick95.HostedForm\">")));
  // The root's document lists CLCD as a child node, which lets a client find its way down to the
  // objects.
  EXPECT_TRUE(xmlOf(QLatin1String(kRoot)).contains(QLatin1String("<node name=\"CLCD\"/>")));
}

TEST_F(BusObjects, AnLcdOnAHostedPictureBoxShowsWhatTheSameCallsShowInProcess) {
  const QString form = CreateForm(client(), false);
  const QString box = AddControl(client(), form, QStringLiteral("PictureBox"), QStringLiteral("picClock"));
  // Move's optional arguments are variants; the required first one a number.
  Value(client(), box, kTyped + QStringLiteral("PictureBox"), QStringLiteral("Move"),
        {0.0, QVariant::fromValue(QDBusVariant(0.0)), QVariant::fromValue(QDBusVariant(1695.0)),
         QVariant::fromValue(QDBusVariant(435.0))});
  const QString lcd = CreateObject(client(), QStringLiteral("Tarnwick.CLCD"), false);
  // Fatal, since the LCD needs its container to draw on and the comparisons below would say
  // nothing without it.
  ASSERT_EQ(SetProperty(client(), lcd, QStringLiteral("_CLCD"), QStringLiteral("Container"),
                        QVariant::fromValue(QDBusObjectPath(box))).type(),
            QDBusMessage::ReplyMessage);
  // These settings are repeated on the local CLCD in the same order, with the caption last.
  SetProperty(client(), lcd, QStringLiteral("_CLCD"), QStringLiteral("AutoSize"), QVariant::fromValue(short{1}));
  SetProperty(client(), lcd, QStringLiteral("_CLCD"), QStringLiteral("BlinkColon"), true);
  SetProperty(client(), lcd, QStringLiteral("_CLCD"), QStringLiteral("ForeColor"), 0x00FF00);
  SetProperty(client(), lcd, QStringLiteral("_CLCD"), QStringLiteral("Caption"), QStringLiteral("12:34:56"));

  // The in-process twin of the remote form, with the same control name, size and settings. The box
  // measures 1695 by 435 twips, which is 113 by 29 pixels at 15 twips to a pixel.
  auto local = std::make_shared<bus::HostedForm>();
  auto localBox = std::static_pointer_cast<platform::PictureBox>(local->AddControl("PictureBox", "picClock"));
  localBox->Move(0, 0, 1695, 435);
  auto localLcd = std::make_shared<lcd::CLCD>();
  localLcd->Container(localBox);
  localLcd->AutoSize(1);
  localLcd->BlinkColon(true);
  localLcd->ForeColor(0x00FF00);
  localLcd->Caption("12:34:56");

  // First the box's own picture, then the whole form composed with the box on it, so a fault in
  // drawing can be told from one in composing.
  ExpectSameImage(ImageOf(box), localBox->PersistentImage());
  ExpectSameImage(ImageOf(form), platform::ComposeForm(*local));

  // SavePicture writes the same picture, read back through the platform.
  const QString file = bus.Folder() + QStringLiteral("/clock.png");
  Value(client(), box, kSurface, QStringLiteral("SavePicture"), {file});
  // Comparing the loaded file with the local picture needs a lossless format, which PNG is.
  ExpectSameImage(platform::LoadPicture(file.toStdString()), localBox->PersistentImage());
}

TEST_F(BusObjects, PaintersTakeThePathsOfHostedControls) {
  const QString form = CreateForm(client(), false);
  const QString label = AddControl(client(), form, QStringLiteral("Label"), QStringLiteral("lblMeter"));
  const QString c3d = CreateObject(client(), QStringLiteral("Tarnwick.C3D"), false);
  SetProperty(client(), c3d, QStringLiteral("_C3D"), QStringLiteral("FillColor"), 0x0000FF);
  // The painter is given the label as a path, and the server has to find the hosted control behind
  // it before C3D can draw.
  Value(client(), c3d, kTyped + QStringLiteral("_C3D"), QStringLiteral("PercentMeter"),
        {QVariant::fromValue(QDBusObjectPath(label)), QVariant::fromValue(short{42})});
  // Object properties come back as the paths they were given.
  const QString box = AddControl(client(), form, QStringLiteral("PictureBox"), QStringLiteral("Picture1"));
  SetProperty(client(), c3d, QStringLiteral("_C3D"), QStringLiteral("Container"), QVariant::fromValue(QDBusObjectPath(box)));
  EXPECT_EQ(PathOf(GetProperty(client(), c3d, QStringLiteral("_C3D"), QStringLiteral("Container"))), box);
  EXPECT_EQ(PathOf(GetProperty(client(), label, QStringLiteral("Label"), QStringLiteral("Parent"))), form);
  // Writing "/" clears the reference; the read that follows gives "/" back, not the box's path.
  SetProperty(client(), c3d, QStringLiteral("_C3D"), QStringLiteral("Container"), QVariant::fromValue(QDBusObjectPath(QStringLiteral("/"))));
  EXPECT_EQ(PathOf(GetProperty(client(), c3d, QStringLiteral("_C3D"), QStringLiteral("Container"))), QStringLiteral("/"));

  auto local = std::make_shared<bus::HostedForm>();
  auto localLabel = local->AddControl("Label", "lblMeter");
  auto localC3d = std::make_shared<effects3d::C3D>();
  localC3d->FillColor(0x0000FF);
  // The local C3D never gets a container, so equal pictures also show that setting and clearing
  // the remote one left the form unchanged.
  localC3d->PercentMeter(localLabel, 42);
  // The remote form holds this picture box as well, added after the meter was painted, so the
  // local form needs it before it is composed.
  local->AddControl("PictureBox", "Picture1");
  ExpectSameImage(ImageOf(form), platform::ComposeForm(*local));
}

TEST_F(BusObjects, ErrorsReachTheClientAsNumberSourceAndDescription) {
  const QString display = CreateObject(client(), QStringLiteral("Tarnwick.CElectronicDisplay"), false);
  const QString lcd = CreateObject(client(), QStringLiteral("Tarnwick.CLCD"), false);
  const QString form = CreateForm(client(), false);
  const QString label = AddControl(client(), form, QStringLiteral("Label"), QStringLiteral("Label1"));
  const QString box = AddControl(client(), form, QStringLiteral("PictureBox"), QStringLiteral("Picture1"));
  QDBusArgument none;
  none.beginArray(QMetaType::fromType<QDBusVariant>());
  none.endArray();
  // Each reply is fetched while the array is being filled. The calls therefore all run, in the
  // order listed, before the first of them is checked.
  struct Case {
    const char* what;
    QDBusMessage reply;
    // Signed, because the two errors about the display's container have negative numbers.
    int number;
  };
  // Order matters for the display: its caption is set while it has no container, and the label
  // offered next is refused as one. The checks below pick rows 0 and 4 by index, so new rows
  // belong at the end.
  const Case cases[] = {
      {"a DISPID the interface lacks", Call(client(), lcd, kDispatch, QStringLiteral("Invoke"), {0x12345, QStringLiteral("get"), QVariant::fromValue(none)}), 438},
      {"an invalid property value", SetProperty(client(), box, QStringLiteral("PictureBox"), QStringLiteral("BorderStyle"), QVariant::fromValue(short{5})), 380},
      {"a caption before a container", SetProperty(client(), display, QStringLiteral("_CElectronicDisplay"), QStringLiteral("Caption"), QStringLiteral("Hi")), -2147221503},
      {"a label as container", SetProperty(client(), display, QStringLiteral("_CElectronicDisplay"), QStringLiteral("Container"), QVariant::fromValue(QDBusObjectPath(label))), -2147221502},
      {"an unknown class", Call(client(), QLatin1String(kRoot), QStringLiteral("org.tarnwick.Tarnwick95.Factory"), QStringLiteral("CreateObject"), {QStringLiteral("Tarnwick.Gauge"), false}), 429},
      {"a picture box beyond the pictures' budget", SetProperty(client(), box, QStringLiteral("PictureBox"), QStringLiteral("Width"), 1e9), 7},
      {"a dialog for a remote caller", Call(client(), lcd, kTyped + QStringLiteral("_CLCD"), QStringLiteral("SelectForeColor")), 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ErrorNumber(c.reply), c.number) << c.reply.errorName().toStdString() << " " << c.reply.errorMessage().toStdString();
    // The message reads number, source, description, so section 1 is the source: in
    // "438|Tarnwick|Object doesn't..." it is Tarnwick.
    EXPECT_EQ(c.reply.errorMessage().section(QLatin1Char('|'), 1, 1), QStringLiteral("Tarnwick"));
  }
  // One message is compared in full to fix the separators and the wording; the loop above looks at
  // the number and the source.
  EXPECT_EQ(cases[0].reply.errorMessage(), QStringLiteral("438|Tarnwick|Object doesn't support this property or method"));
  EXPECT_TRUE(cases[4].reply.errorMessage().contains(QLatin1String("Tarnwick.Gauge")));
  // A refused size leaves the box as it was.
  EXPECT_EQ(GetProperty(client(), box, QStringLiteral("PictureBox"), QStringLiteral("Width")).toDouble(), 1695.0);

  // Wrong types and counts are the caller's mistake, named by member.
  struct Wrong {
    const char* member;
    QDBusMessage reply;
  };
  // Covers an int for a string, a string for an object path, a missing argument, a surplus one, an
  // unknown Invoke verb and an Invoke without its argument array.
  const Wrong wrong[] = {
      {"Caption", SetProperty(client(), lcd, QStringLiteral("_CLCD"), QStringLiteral("Caption"), 12)},
      {"PercentMeter", Call(client(), CreateObject(client(), QStringLiteral("Tarnwick.C3D"), false), kTyped + QStringLiteral("_C3D"),
                            QStringLiteral("PercentMeter"), {QStringLiteral("Label1"), QVariant::fromValue(short{5})})},
      {"PercentMeter", Call(client(), CreateObject(client(), QStringLiteral("Tarnwick.C3D"), false), kTyped + QStringLiteral("_C3D"),
                            QStringLiteral("PercentMeter"), {QVariant::fromValue(QDBusObjectPath(label))})},
      {"Redisplay", Call(client(), lcd, kTyped + QStringLiteral("_CLCD"), QStringLiteral("Redisplay"), {1})},
      {"Invoke", Call(client(), lcd, kDispatch, QStringLiteral("Invoke"), {0x6803001C, QStringLiteral("poke"), QVariant::fromValue(none)})},
      {"Invoke", Call(client(), lcd, kDispatch, QStringLiteral("Invoke"), {0x6803001C, QStringLiteral("get")})},
  };
  for (const Wrong& w : wrong) {
    SCOPED_TRACE(w.member);
    // These calls fail under the standard D-Bus error name, without an error number, and the
    // message must name the member so that the caller can find the mistake.
    EXPECT_EQ(w.reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    EXPECT_TRUE(w.reply.errorMessage().contains(QLatin1String(w.member))) << w.reply.errorMessage().toStdString();
  }
  // The CLCD's own failures are message boxes: the call itself succeeds.
  EXPECT_EQ(SetProperty(client(), lcd, QStringLiteral("_CLCD"), QStringLiteral("Caption"), QStringLiteral("1")).type(),
            QDBusMessage::ReplyMessage);
}

// A client names the controls it adds for screen readers and says what they
// do, through the members every control's table exports.
TEST_F(BusObjects, AClientNamesItsControlsForScreenReaders) {
  const QString form = CreateForm(client(), false);
  const QString label = AddControl(client(), form, QStringLiteral("Label"), QStringLiteral("lblLoad"));
  const QString button = AddControl(client(), form, QStringLiteral("CommandButton"), QStringLiteral("cmdStop"));
  struct Case {
    QString path, typed, member, text;
  };
  // Each row tries a different member on a different kind of control, since both members belong to
  // the table every control exports.
  const Case cases[] = {
      {label, QStringLiteral("Label"), QStringLiteral("AccessibleName"), QStringLiteral("Processor load")},
      {button, QStringLiteral("CommandButton"), QStringLiteral("AccessibleDescription"), QStringLiteral("Stops the sign")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member.toStdString());
    EXPECT_EQ(SetProperty(client(), c.path, c.typed, c.member, c.text).type(), QDBusMessage::ReplyMessage);
    // Read back through the same typed interface, which shows that the text was stored on that
    // control and not merely accepted.
    EXPECT_EQ(GetProperty(client(), c.path, c.typed, c.member).toString(), c.text);
  }
}

}  // namespace
