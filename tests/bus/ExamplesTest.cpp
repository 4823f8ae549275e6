// The example clients of examples/bus, run as a user runs them, against a
// server on a private bus.
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "PrivateBus.h"
#include "ServedBusTest.h"
#include "bus/HostedForm.h"
#include "effects3d/C3D.h"
#include "platform/forms/Compose.h"
#include "platform/raster/SavePicture.h"

namespace {

using namespace bus_test;

// The macro has to expand to a string literal, because it is joined to the one beside it; the
// closing slash lets script names be appended directly.
const QString kExamples = QStringLiteral(TARNWICK_SOURCE_DIR "/examples/bus/");
const QString kPython = QStringLiteral("/usr/bin/python3");

class BusExamples : public ServedBusTest {
 protected:
  // Skips the test unless Python has the modules the script imports.
  void RequirePython(const QString& modules) {
    // The names go straight after "import", so "dbus, gi.repository.GLib" tries both in one run;
    // Python exits with a non-zero status if either is missing. The file is looked for first, so
    // an absent interpreter is never started.
    if (!QFile::exists(kPython) || bus.Run(kPython, {QStringLiteral("-c"), QStringLiteral("import ") + modules}) != 0)
      GTEST_SKIP() << "needs " << kPython.toStdString() << " with " << modules.toStdString();
  }
};

TEST_F(BusExamples, TheMeterScriptSavesWhatTheSameCallsDrawInProcess) {
  RequirePython(QStringLiteral("dbus"));
  const QString picture = bus.Folder() + QStringLiteral("/meter.png");
  QByteArray errors;
  ASSERT_EQ(bus.Run(kPython, {kExamples + QStringLiteral("meter.py"), QStringLiteral("73"), picture}, &errors), 0)
      << errors.toStdString();

  // Builds the same picture without the bus. Sizes, colour and the 73 have to agree with what the
  // script asks for, or pixels will differ.
  auto form = std::make_shared<bus::HostedForm>();
  form->Move(form->Left(), form->Top(), 3240, 885);
  auto label = std::static_pointer_cast<platform::VisualControl>(form->AddControl("Label", "lblLoad"));
  label->Move(120, 120, 2880, 240);
  auto meter = std::make_shared<effects3d::C3D>();
  meter->FillColor(0x0000FF);
  meter->PercentMeter(label, 73);
  const platform::Image expected = platform::ComposeForm(*form);
  const platform::Image saved = platform::LoadPicture(picture.toStdString());
  // Both sizes must match before the loops, which use the saved picture's bounds to read the
  // expected one too.
  ASSERT_EQ(saved.Width(), expected.Width());
  ASSERT_EQ(saved.Height(), expected.Height());
  // Counting gives one failure with the number of wrong pixels instead of one for each.
  int differing = 0;
  for (int y = 0; y < saved.Height(); ++y)
    for (int x = 0; x < saved.Width(); ++x) differing += saved.Pixel(x, y) != expected.Pixel(x, y);
  EXPECT_EQ(differing, 0);
}

TEST_F(BusExamples, TheShellScriptShowsASignInYellow) {
  if (QStandardPaths::findExecutable(QStringLiteral("gdbus")).isEmpty()) GTEST_SKIP() << "needs gdbus (libglib2.0-bin)";
  const QString picture = bus.Folder() + QStringLiteral("/sign.png");
  QByteArray errors;
  ASSERT_EQ(bus.Run(QStringLiteral("/bin/sh"), {kExamples + QStringLiteral("sign.sh"), QStringLiteral("HELLO"), picture}, &errors), 0)
      << errors.toStdString();
  const platform::Image saved = platform::LoadPicture(picture.toStdString());
  // At 15 twips to the pixel the picture is 356 by 40 pixels.
  EXPECT_EQ(saved.Width(), (5460 - 120) / 15);
  EXPECT_EQ(saved.Height(), (1005 - 405) / 15);
  // Only pure yellow counts, so a blank or differently coloured sign of the right size still
  // fails.
  int yellow = 0;
  for (int y = 0; y < saved.Height(); ++y)
    for (int x = 0; x < saved.Width(); ++x) yellow += saved.Pixel(x, y) == platform::Rgb(255, 255, 0);
  EXPECT_GT(yellow, 20) << "no lit dots of the sign";
  // Kept objects: the sign stays after the script's connections have gone.
  EXPECT_EQ(Call(bus.Client(), QLatin1String(kRoot), QStringLiteral("org.tarnwick.Tarnwick95.Factory"), QStringLiteral("Objects"))
                .type(),
            QDBusMessage::ReplyMessage);
}

TEST_F(BusExamples, TheClockScriptEndsWhenTheSignReportsItHasFinished) {
  RequirePython(QStringLiteral("dbus, gi.repository.GLib"));
  const QString picture = bus.Folder() + QStringLiteral("/clock.png");
  // Started directly because the test also reads standard output; the environment is what leads
  // the script to the private bus.
  QProcess script;
  script.setProcessEnvironment(bus.Environment());
  script.start(kPython, {kExamples + QStringLiteral("lcd_clock.py"), QStringLiteral("--message"), QStringLiteral("HI"),
                         QStringLiteral("--picture"), picture, QStringLiteral("--timeout"), QStringLiteral("30")});
  // Waits up to a minute, as waitForFinished gives up after 30 seconds by default.
  ASSERT_TRUE(script.waitForFinished(60000));
  EXPECT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
  // An exit status of 0 does not say why the script ended; this line does.
  EXPECT_TRUE(script.readAllStandardOutput().contains("the sign has finished"));
  EXPECT_TRUE(QFile::exists(picture));
}

}  // namespace
