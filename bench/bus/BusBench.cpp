// A property set over the bus, through the member tables (Caption on a CLCD
// whose picture box is on an off-screen form), against the same message sent
// to a bare QtDBus server that answers at once: both round trips on one
// private bus in the same run, so the ratio is what our dispatch adds.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "bench/support/RatioReport.h"

namespace {

// Starts a message bus of its own, launches the program under test and the echo server on it as
// child processes, and times blocking calls to each from this process. Setup owns the folder, the
// processes and the connection, and its Start must succeed before the global pointer is set,
// because the benchmark functions reach everything through that pointer. Each of them wraps its
// loop in a ServerCpu, which adds the answering process's CPU time to the wall time. The named
// comparisons then turn the timings into ratios.
const QString kService = QStringLiteral("org.tarnwick.Tarnwick95");

// The folder is declared first and so destroyed last, after the processes whose bus socket lies in
// it. The client begins as an unconnected placeholder that Start replaces.
struct Setup {
  QTemporaryDir folder;
  QProcess daemon, server, echo;
  QString address;
  QDBusConnection client{QString()};
  QString lcd;
  bool ready = false;

  // Blocks until the reply comes. A failure comes back as an error message, not an exception, so
  // callers test the reply's type.
  QDBusMessage Call(const QString& service, const QString& path, const QString& interface, const QString& member,
                    const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, member);
    message.setArguments(arguments);
    return client.call(message);
  }

  bool Start() {
    QFile config(folder.filePath(QStringLiteral("session.conf")));
    config.open(QIODevice::WriteOnly);
    // With unix:dir the daemon picks the socket's name inside the folder, so the address is known
    // only once the daemon prints it. The policy lets any client own names and send to any other.
    config.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                "<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                                "<limit name=\"max_replies_per_connection\">50000</limit>"
                                "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                     .arg(folder.path())
                     .toUtf8());
    // Closing flushes the buffered text, which the daemon must find complete when it starts.
    config.close();
    // Without forking, the daemon stays the direct child that the destructor can terminate. Its
    // address goes to descriptor 1, the pipe read below.
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!daemon.waitForReadyRead(10000)) return false;
    address = QString::fromUtf8(daemon.readLine()).trimmed();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both children take this private bus for their session bus, which is how the echo server
    // finds it.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("DISPLAY"));
    for (QProcess* process : {&server, &echo}) {
      process->setProcessEnvironment(environment);
      process->setProcessChannelMode(QProcess::ForwardedChannels);
    }
    server.start(QStringLiteral(TARNWICK_BINARY), {QStringLiteral("--automation"), QStringLiteral("--no-window")});
    echo.start(QStringLiteral(ECHO_BINARY), QStringList{});
    client = QDBusConnection::connectToBus(address, QStringLiteral("bench"));
    QElapsedTimer clock;
    clock.start();
    // Names appear only once the servers have registered them, so both are polled every 20 ms for
    // up to 20 s. If the main server never appears, the CreateForm call below fails and ends the
    // start.
    while (clock.elapsed() < 20000 && !(client.interface()->isServiceRegistered(kService) &&
                                        client.interface()->isServiceRegistered(QStringLiteral("org.tarnwick.Echo")))) {
      QThread::msleep(20);
    }
    const QString root = QStringLiteral("/org/tarnwick/Tarnwick95");
    const QString factory = QStringLiteral("org.tarnwick.Tarnwick95.Factory");
    const QDBusMessage form = Call(kService, root, factory, QStringLiteral("CreateForm"), {false});
    if (form.type() != QDBusMessage::ReplyMessage) return false;
    const QString formPath = qvariant_cast<QDBusObjectPath>(form.arguments().value(0)).path();
    const QDBusMessage box = Call(kService, formPath, QStringLiteral("org.tarnwick.Tarnwick95.HostedForm"),
                                  QStringLiteral("AddControl"), {QStringLiteral("PictureBox"), QStringLiteral("picClock")});
    lcd = qvariant_cast<QDBusObjectPath>(
              Call(kService, root, factory, QStringLiteral("CreateObject"), {QStringLiteral("Tarnwick.CLCD"), false}).arguments().value(0))
              .path();
    // Goes through the same property call as the captions, but sets Container to the picture box's
    // path. Its reply decides whether the setup is ready.
    const QDBusMessage set = SetCaption(QVariant::fromValue(box.arguments().value(0)), QStringLiteral("Container"));
    ready = set.type() == QDBusMessage::ReplyMessage;
    return ready;
  }

  QDBusMessage SetCaption(const QVariant& value, const QString& name = QStringLiteral("Caption")) {
    // The QDBusVariant wrapper gives the third argument the variant type that the standard Set
    // call expects, instead of the value's own type.
    return Call(kService, lcd, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                {QStringLiteral("org.tarnwick.Tarnwick95._CLCD"), name, QVariant::fromValue(QDBusVariant(value))});
  }

  ~Setup() {
    QDBusConnection::disconnectFromBus(QStringLiteral("bench"));
    // The daemon goes last, so the bus outlives the servers using it. Each process has 5 s to end
    // before it is killed.
    for (QProcess* process : {&server, &echo, &daemon}) {
      process->terminate();
      if (!process->waitForFinished(5000)) process->kill();
    }
  }
};

// Not owned: points at the local in main, and stays null until Start has succeeded.
Setup* setup = nullptr;

// CPU time a process has used, in microseconds (user and system).
double CpuMicroseconds(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QByteArray text = stat.readAll();
  // The command name stands in parentheses and may itself contain spaces, so splitting starts
  // after the last one. Index 0 is then the third field of the line, and 11 and 12 are user and
  // system time.
  const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 13) return 0;
  // Clock ticks to microseconds: at 100 ticks a second, 3 ticks give 30000. One tick is coarse
  // beside a single call, so only the average over many calls tells anything.
  return (fields[11].toDouble() + fields[12].toDouble()) * 1e6 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The serving process's CPU time per call: what a busy machine's waiting does not blur.
class ServerCpu {
 public:
  // start_ is read using pid_, so pid_ must stay declared before it.
  ServerCpu(benchmark::State& state, QProcess& server) : state_(state), pid_(server.processId()), start_(CpuMicroseconds(pid_)) {}
  ~ServerCpu() {
    if (state_.iterations() > 0)
      state_.counters["server_cpu_us"] = (CpuMicroseconds(pid_) - start_) / static_cast<double>(state_.iterations());
  }

 private:
  benchmark::State& state_;
  qint64 pid_;
  double start_;
};

void BM_BusEcho(benchmark::State& state) {
  ServerCpu cpu(state, setup->echo);
  for (auto _ : state) {
    // The arguments have the same types as those of a property set, two strings and a variant, so
    // both calls carry a like load.
    const QDBusMessage reply = setup->Call(QStringLiteral("org.tarnwick.Echo"), QStringLiteral("/echo"),
                                           QStringLiteral("org.tarnwick.Echo"), QStringLiteral("Echo"),
                                           {QStringLiteral("org.tarnwick.Tarnwick95._CLCD"), QStringLiteral("Caption"),
                                            QVariant::fromValue(QDBusVariant(QStringLiteral("12:34:56")))});
    if (reply.type() != QDBusMessage::ReplyMessage) state.SkipWithError("echo failed");
  }
}
// The client mostly sleeps while waiting for replies, so its own CPU time would understate a call;
// wall time is used instead.
BENCHMARK(BM_BusEcho)->UseRealTime();

void BM_BusCaptionSet(benchmark::State& state) {
  ServerCpu cpu(state, setup->server);
  for (auto _ : state) {
    const QDBusMessage reply = setup->SetCaption(QStringLiteral("12:34:56"));
    if (reply.type() != QDBusMessage::ReplyMessage) state.SkipWithError("caption failed");
  }
}
BENCHMARK(BM_BusCaptionSet)->UseRealTime();

void BM_BusCaptionGet(benchmark::State& state) {
  ServerCpu cpu(state, setup->server);
  for (auto _ : state) {
    // Unlike the echo, this reply carries a value back.
    const QDBusMessage reply = setup->Call(kService, setup->lcd, QStringLiteral("org.freedesktop.DBus.Properties"),
                                           QStringLiteral("Get"), {QStringLiteral("org.tarnwick.Tarnwick95._CLCD"), QStringLiteral("Caption")});
    if (reply.type() != QDBusMessage::ReplyMessage) state.SkipWithError("get failed");
  }
}
BENCHMARK(BM_BusCaptionGet)->UseRealTime();

// The first name's time is divided by the second's: with an echo of 100 us, a caption set meets
// its target up to 150 us.
const bench_support::Comparison kComparisons[] = {
    {"BM_BusCaptionSet", "BM_BusEcho", "<= 1.5x"},
    {"BM_BusCaptionGet", "BM_BusEcho", "recorded"},
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  // Declared after the application object, so the connection and processes are shut down while
  // that still exists, also on the early return.
  Setup bus;
  if (!bus.Start()) {
    std::fprintf(stderr, "bus_bench: the private bus, the server or the echo server did not start\n");
    return 1;
  }
  setup = &bus;
  return bench_support::RunWithRatios(argc, argv, kComparisons);
}
