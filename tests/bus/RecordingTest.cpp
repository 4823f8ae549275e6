// A hosted surface recorded over the bus: StartRecording and StopRecording,
// the file read back with the format's own decoder and each frame held
// against the same calls made in process.
#include <QDBusObjectPath>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "PrivateBus.h"
#include "ServedBusTest.h"
#include "bus/HostedForm.h"
#include "msgdisplay/CElectronicDisplay.h"
#include "platform/forms/PictureBox.h"
#include "tests/support/DecodedAnimation.h"

namespace {

using namespace bus_test;

// Records a picture box over a private session bus and checks the files the server writes. The
// fixture starts a server, then creates a form and a PictureBox on it, whose object path is the
// target of the Surface calls. One test films a sign's effect to a GIF and compares every decoded
// frame with a sign stepped by hand in this process. The other collects the refusals and lets the
// box's release end a WebP recording.
const QString kSurface = QStringLiteral("org.tarnwick.Tarnwick95.Surface");
const QString kDispatch = QStringLiteral("org.tarnwick.Tarnwick95.Dispatch");
const QString kTyped = QStringLiteral("_CElectronicDisplay");
const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");

class BusRecording : public ServedBusTest {
 protected:
  void SetUp() override {
    ServedBusTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    form = CreateForm(bus.Client(), false);
    box = AddControl(bus.Client(), form, QStringLiteral("PictureBox"), QStringLiteral("picSign"));
  }
  QDBusMessage Surface(const QString& member, const QVariantList& arguments = {}) {
    return Call(bus.Client(), box, kSurface, member, arguments);
  }
  std::string File(const char* name) const { return (bus.Folder() + QLatin1Char('/') + QLatin1String(name)).toStdString(); }

  QString form, box;
  // Declared after bus, so it is destroyed first.
  SignalLog log;
};

// Effect 3 draws eight steps 100 ms apart: each is a frame, and the last one
// lasts until the recording stops, after the finished notice.
TEST_F(BusRecording, AnEffectIsRecordedStepByStep) {
  const QString display = CreateObject(bus.Client(), QStringLiteral("Tarnwick.CElectronicDisplay"), false);
  SetProperty(bus.Client(), display, kTyped, QStringLiteral("Container"), QVariant::fromValue(QDBusObjectPath(box)));
  // The braces around short matter: the value travels as a 16-bit D-Bus integer, where a plain 3
  // would go out as a 32-bit one.
  SetProperty(bus.Client(), display, kTyped, QStringLiteral("Effect"), QVariant::fromValue(short{3}));
  SetProperty(bus.Client(), display, kTyped, QStringLiteral("NotifyWhenFinished"), true);
  // Subscribed before the caption is set, since a signal sent before the match exists is lost.
  ASSERT_TRUE(bus.Client().connect(QLatin1String(kService), form, QStringLiteral("org.tarnwick.Tarnwick95.HostedForm"),
                                   QStringLiteral("DorvelElectronicDisplay_Finished"), &log, SLOT(Record(QDBusMessage))));
  const std::string file = File("sign.gif");
  // Recording must be running before the caption sets the effect going, or the first pictures
  // would be missing from the file.
  ASSERT_EQ(Surface(QStringLiteral("StartRecording"), {QString::fromStdString(file)}).type(), QDBusMessage::ReplyMessage);
  SetProperty(bus.Client(), display, kTyped, QStringLiteral("Caption"), QStringLiteral("AB"));
  ASSERT_TRUE(log.WaitFor(QStringLiteral("DorvelElectronicDisplay_Finished")));
  ASSERT_EQ(Surface(QStringLiteral("StopRecording")).type(), QDBusMessage::ReplyMessage);

  // The same sign in process, its steps made by hand.
  auto localForm = std::make_shared<bus::HostedForm>();
  auto localBox = std::static_pointer_cast<platform::PictureBox>(localForm->AddControl("PictureBox", "picSign"));
  auto local = msgdisplay::CElectronicDisplay::Create();
  local->Container(localBox);
  local->Effect(3);
  local->Caption("AB");
  // Nine pictures in all: the one standing before the first step, then one after each of steps 1
  // to 8.
  std::vector<platform::Image> steps{localBox->PersistentImage()};
  for (std::int16_t step = 1; step <= 8; ++step) {
    local->Animate(step);
    steps.push_back(localBox->PersistentImage());
  }
  local->Shutdown();

  const decoded::Animation animation = decoded::ReadGif(file);
  EXPECT_EQ(animation.loops, 0);
  // An ASSERT, because the loop below indexes both lists with the same k.
  ASSERT_EQ(animation.frames.size(), steps.size());
  for (std::size_t k = 0; k < steps.size(); ++k) {
    EXPECT_TRUE(animation.frames[k].picture == steps[k]) << "frame " << k;
    // Steps are timed by the running server, so a delay is only required to be above zero, not to
    // be exactly 100.
    EXPECT_GT(animation.frames[k].delayMs, 0) << "frame " << k;
  }
  // Finishing takes one more step, the notice a second after it.
  EXPECT_GE(animation.frames.back().delayMs, 900);
}

TEST_F(BusRecording, RefusalsAndAnEndWithTheSurface) {
  // A non-zero number selects the check on the error number; with 0 the D-Bus error name is
  // compared instead.
  struct Refusal {
    QString member;
    QVariantList arguments;
    QString errorName;  // or a Tarnwick error number
    int number;
  };
  const QString missing = QString::fromStdString(File("missing/sign.gif"));
  // StopRecording comes first, while nothing is being recorded. The other rows fail on the file
  // name: one without a folder, one with a .png ending and one in a folder that was not created.
  const Refusal refusals[] = {
      {QStringLiteral("StopRecording"), {}, kInvalidArgs, 0},
      {QStringLiteral("StartRecording"), {QStringLiteral("sign.gif")}, kInvalidArgs, 0},
      {QStringLiteral("StartRecording"), {QString::fromStdString(File("sign.png"))}, {}, 5},
      {QStringLiteral("StartRecording"), {missing}, {}, 75},
  };
  for (const Refusal& refusal : refusals) {
    const QDBusMessage reply = Surface(refusal.member, refusal.arguments);
    ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage) << refusal.member.toStdString();
    if (refusal.number) {
      EXPECT_EQ(ErrorNumber(reply), refusal.number) << reply.errorMessage().toStdString();
    } else {
      EXPECT_EQ(reply.errorName(), refusal.errorName) << reply.errorMessage().toStdString();
    }
  }

  const std::string file = File("box.webp");
  ASSERT_EQ(Surface(QStringLiteral("StartRecording"), {QString::fromStdString(file)}).type(), QDBusMessage::ReplyMessage);
  // The box is still recording to box.webp, so a second start is refused.
  EXPECT_EQ(Surface(QStringLiteral("StartRecording"), {QString::fromStdString(File("again.gif"))}).errorName(),
            kInvalidArgs);
  // A surface that leaves the bus ends its recording, and the file is in place.
  Value(bus.Client(), box, kDispatch, QStringLiteral("Release"));
  const decoded::Animation animation = decoded::ReadWebP(file);
  // Nothing was drawn on the box between start and release, which leaves a single frame.
  EXPECT_EQ(animation.frames.size(), 1u);
  // access returns 0 for a file that exists; the refused start must not have created one.
  EXPECT_NE(access(File("again.gif").c_str(), F_OK), 0);
}

// SavePicture and StartRecording treat their path as the programs do: a
// pipe is written in place, one that nobody reads is given up on in a few
// seconds (the server goes on answering), and a directory is refused with
// the path and the reason and left empty.
TEST_F(BusRecording, OutputPathsAreWrittenInPlaceOrRefusedWithTheReason) {
  const std::string fifo = File("pipe"), folder = File("folder");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const QString fifoPath = QString::fromStdString(fifo), folderPath = QString::fromStdString(folder);

  std::string bytes;
  std::thread reader([&] {
    std::ifstream in(fifo, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    bytes = text.str();
  });
  const QDBusMessage saved = Surface(QStringLiteral("SavePicture"), {fifoPath});
  if (saved.type() != QDBusMessage::ReplyMessage) close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
  reader.join();
  EXPECT_EQ(saved.type(), QDBusMessage::ReplyMessage) << saved.errorMessage().toStdString();
  EXPECT_EQ(bytes.substr(0, 4), "\x89PNG");

  const auto start = std::chrono::steady_clock::now();
  const QDBusMessage unread = Surface(QStringLiteral("SavePicture"), {fifoPath});
  EXPECT_EQ(ErrorNumber(unread), 75);
  EXPECT_TRUE(unread.errorMessage().contains(fifoPath + QStringLiteral(": nobody is reading the pipe")))
      << unread.errorMessage().toStdString();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

  for (const QString& member : {QStringLiteral("SavePicture"), QStringLiteral("StartRecording")}) {
    const QString target = member == QLatin1String("SavePicture") ? folderPath : folderPath + QStringLiteral(".gif");
    if (member == QLatin1String("StartRecording")) {
      ASSERT_EQ(symlink(folder.c_str(), (folder + ".gif").c_str()), 0);  // a link to the folder, with the format's name
    }
    const QDBusMessage refused = Surface(member, {target});
    EXPECT_EQ(ErrorNumber(refused), 75) << member.toStdString();
    EXPECT_TRUE(refused.errorMessage().contains(QStringLiteral(": a directory is there")))
        << refused.errorMessage().toStdString();
  }
  struct stat info {};
  EXPECT_TRUE(lstat(fifo.c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
  EXPECT_EQ(rmdir(folder.c_str()), 0) << "the folder is left empty";
}

}  // namespace
