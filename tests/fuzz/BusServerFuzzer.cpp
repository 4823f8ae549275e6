// The automation server's own fuzz pass: a seeded random client of a real
// server (this build's, sanitizers and all) on a private bus. It learns every
// object's members from its introspection and calls them with random
// arguments from several connections at once; some calls are left without
// waiting, and now and then a connection goes in the middle of a call. The
// server must answer every waited call within a time limit, keep answering
// to the end, and end with status 0 on SIGTERM.
//
// Usage: bus_server_fuzzer [SECONDS [SEED]]   (default 20 s, a seed from the clock)
// It prints the libFuzzer-style lines scripts/fuzz.sh reads (executed units, Done).
#include <QCoreApplication>
#include <QDateTime>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "PrivateBus.h"

namespace {

using bus_test::kRoot;
using bus_test::kService;

// Step picks one of these slots at random for each call, and refills a slot at once when it drops
// its connection, so the number stays at 4.
constexpr int kConnections = 4;
// Bounds each blocking call by itself: the random calls, the introspections and the Answers check.
constexpr int kCallTimeoutMs = 20000;
constexpr std::size_t kMaxPaths = 300;

// One entry read from an object's introspection. Methods use inTypes; properties use propertyType
// and writable. The defaults let a method be written as just {interface, name}.
struct Member {
  QString interface;
  QString name;
  QStringList inTypes = {};  // one complete type per argument
  bool property = false;
  bool writable = false;
  QString propertyType = {};
};

// A random client that learns as it goes. Step picks a path from the pool and one of its members,
// calls it, and feeds any object paths in the reply back into the pool. Every random choice draws
// from random_, so a seed fixes the sequence of draws, though the calls also depend on what the
// server answers and when.
class Fuzzer {
 public:
  Fuzzer(bus_test::PrivateBus& bus, std::uint32_t seed) : bus_(bus), random_(seed) {
    for (int i = 0; i < kConnections; ++i) connections_.push_back(bus_.Connect(QStringLiteral("fuzz")));
    // The root goes in first and must stay at index 0: the random picks need a pool that is not
    // empty, and both AddPath and Step's use of Forget spare it.
    paths_.push_back(QLatin1String(kRoot));
    folder_ = bus_.Folder() + QStringLiteral("/pictures");
    QDir().mkpath(folder_);
  }

  // One random call; false when the server failed to answer in time.
  bool Step() {
    // Counts steps rather than messages: a step whose object shows no members counts too, while
    // introspections and Answers do not.
    ++calls_;
    const int slot = Number(0, kConnections - 1);
    QDBusConnection& connection = connections_[static_cast<std::size_t>(slot)];
    // A copy, not a reference into paths_: the pool can shrink during this step, and Forget needs
    // a value that does not move under it. One time in 40 the path is made up instead of taken
    // from the pool.
    const QString path = Chance(40) ? QStringLiteral("/org/tarnwick/Tarnwick95/Nothing/%1").arg(Number(0, 99))
                                    : paths_[static_cast<std::size_t>(Number(0, static_cast<int>(paths_.size()) - 1))];
    const std::vector<Member>& members = MembersOf(connection, path);
    if (members.empty()) return true;
    const QDBusMessage call = CallFor(path, members[static_cast<std::size_t>(Number(0, static_cast<int>(members.size()) - 1))]);
    if (Chance(60)) {
      // The connection goes while its call is under way.
      connection.asyncCall(call);
      // This only gives up the name; the connection closes when the last handle to it goes. The
      // assignment below replaces that handle in connections_, because connection is a reference
      // to the slot.
      QDBusConnection::disconnectFromBus(connection.name());
      connection = bus_.Connect(QStringLiteral("fuzz"));
      ++disconnects_;
      return true;
    }
    // One in five of the remaining calls is left without waiting. The connection stays open, so
    // its next call can reach the server while this one is still being handled. Object paths in
    // the dropped reply are not learned.
    if (Chance(5)) {
      connection.asyncCall(call);
      return true;
    }
    const QDBusMessage reply = connection.call(call, QDBus::Block, kCallTimeoutMs);
    // These three errors mean that no answer came in time or that the service has left the bus,
    // and they end the run. Any other error is a proper answer to a random call and is only
    // counted.
    if (reply.type() == QDBusMessage::ErrorMessage &&
        (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
         reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout") ||
         reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown"))) {
      std::fprintf(stderr, "bus_server_fuzzer: %s.%s at %s: %s\n", qPrintable(call.interface()), qPrintable(call.member()),
                   qPrintable(path), qPrintable(reply.errorName()));
      return false;
    }
    if (reply.type() == QDBusMessage::ErrorMessage) {
      // Paths of objects that have gone mostly leave the pool; a few stay to be called again.
      if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownObject") && path != QLatin1String(kRoot) &&
          !Chance(4)) {
        Forget(path);
      }
      ++errors_;
      // The server's own errors are counted by the part of the message before the first '|',
      // others by the last part of their name: a message "380|text" counts as "380", and
      // org.freedesktop.DBus.Error.InvalidArgs as "InvalidArgs".
      ++errorNames_[reply.errorName() == QLatin1String("org.tarnwick.Tarnwick95.Error") ? reply.errorMessage().section(QLatin1Char('|'), 0, 0)
                                                                                          : reply.errorName().section(QLatin1Char('.'), -1)];
    }
    for (const QVariant& value : reply.arguments()) Learn(value);
    return true;
  }

  // The server still answers a plain call.
  bool Answers() {
    // Stricter than Step: this call is well formed, so an error reply of any kind counts as a
    // failure.
    const QDBusMessage reply = connections_.front().call(
        QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kRoot),
                                       QStringLiteral("org.tarnwick.Tarnwick95.Factory"), QStringLiteral("Objects")),
        QDBus::Block, kCallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
  }

  long Calls() const { return calls_; }
  long Errors() const { return errors_; }
  long Disconnects() const { return disconnects_; }
  // The kinds of error answered, most frequent first ("InvalidArgs 812, 380 97, ...").
  std::string ErrorKinds() const {
    // The count comes first in the pair so that it decides the order. Sorting through reverse
    // iterators puts the largest pair at the front; equal counts fall in descending order of name.
    std::vector<std::pair<long, QString>> kinds;
    for (const auto& [name, count] : errorNames_) kinds.emplace_back(count, name);
    std::sort(kinds.rbegin(), kinds.rend());
    std::string text;
    for (const auto& [count, name] : kinds) text += (text.empty() ? "" : ", ") + name.toStdString() + " " + std::to_string(count);
    return text;
  }

 private:
  // Gives the members of the object at path from the cache, asking the server when the path is new
  // and again about one time in 50, since an object's children may change. Reading the XML also
  // adds child nodes to the pool.
  const std::vector<Member>& MembersOf(QDBusConnection& connection, const QString& path) {
    auto known = members_.find(path);
    if (known != members_.end() && !Chance(50)) return known->second;
    const QDBusMessage reply = connection.call(
        QDBusMessage::createMethodCall(QLatin1String(kService), path, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                       QStringLiteral("Introspect")),
        QDBus::Block, kCallTimeoutMs);
    std::vector<Member>& members = members_[path];
    members.clear();
    if (reply.type() != QDBusMessage::ReplyMessage) {
      // Another connection's object, or one that has gone: still worth a call.
      members.push_back({QStringLiteral("org.tarnwick.Tarnwick95.Dispatch"), QStringLiteral("Release")});
      return members;
    }
    // The parse relies on document order: each arg belongs to the member pushed last, and each
    // member to the interface opened last. An empty reply gives no members, and Step then moves
    // on.
    QXmlStreamReader xml(reply.arguments().value(0).toString());
    QString interface;
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      const auto attributes = xml.attributes();
      if (xml.name() == QLatin1String("interface")) {
        interface = attributes.value(QLatin1String("name")).toString();
      } else if (xml.name() == QLatin1String("method")) {
        members.push_back({interface, attributes.value(QLatin1String("name")).toString()});
      } else if (xml.name() == QLatin1String("arg") && !members.empty() && !members.back().property &&
                 attributes.value(QLatin1String("direction")) != QLatin1String("out")) {
        // An arg without a direction counts as an input, which is the D-Bus default for methods.
        members.back().inTypes << attributes.value(QLatin1String("type")).toString();
      } else if (xml.name() == QLatin1String("signal")) {
        // Without this entry, a signal's arguments that carry no direction would be added to the
        // method listed before it. Its empty name gets it removed after the loop.
        members.push_back({QString(), QString()});  // a place holder its arguments may fill
      } else if (xml.name() == QLatin1String("property")) {
        Member property{interface, attributes.value(QLatin1String("name")).toString()};
        property.property = true;
        // Whatever is not exactly "read" counts as writable, so "write" and "readwrite" both allow
        // a Set.
        property.writable = attributes.value(QLatin1String("access")) != QLatin1String("read");
        property.propertyType = attributes.value(QLatin1String("type")).toString();
        members.push_back(property);
      } else if (xml.name() == QLatin1String("node") && attributes.hasAttribute(QLatin1String("name"))) {
        AddPath(path + QLatin1Char('/') + attributes.value(QLatin1String("name")).toString());
      }
    }
    std::erase_if(members, [](const Member& member) { return member.name.isEmpty(); });
    return members;
  }

  // Builds a call that mostly fits the declared signature, with some deliberate misfits. A
  // property has no message of its own and goes through Get or Set of the standard Properties
  // interface.
  QDBusMessage CallFor(const QString& path, const Member& member) {
    if (member.property) {
      const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
      const bool set = member.writable && Chance(2);
      QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), path, properties,
                                                         set ? QStringLiteral("Set") : QStringLiteral("Get"));
      QVariantList arguments{Chance(10) ? QString() : member.interface, member.name};
      if (set) {
        // One time in six the value ignores the declared type: "v" makes ValueOf return a random
        // plain value already in a variant, which is then wrapped once more.
        const QString type = Chance(6) ? QStringLiteral("v") : member.propertyType;
        arguments << QVariant::fromValue(QDBusVariant(ValueOf(type, member.name)));
      }
      call.setArguments(arguments);
      return call;
    }
    // D-Bus lets a method call leave out its interface, so one time in eight the method has to be
    // found by its name alone.
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), path, Chance(8) ? QString() : member.interface,
                                                       member.name);
    QVariantList arguments;
    for (const QString& type : member.inTypes) arguments << ValueOf(type, member.name);
    // Now and then an argument too few or too many.
    if (!arguments.isEmpty() && Chance(15)) arguments.removeLast();
    // Drawn apart from the removal above, so both can happen: a method taking "s" and "d" may get
    // a string and a variant, the right count with a wrong last type.
    if (Chance(15)) arguments << ValueOf(QStringLiteral("v"), member.name);
    call.setArguments(arguments);
    return call;
  }

  // Makes a value for one complete D-Bus type, chosen by its first letter; member only steers the
  // strings. Types without a case of their own, such as a structure, get a variant holding a
  // random plain value.
  QVariant ValueOf(const QString& type, const QString& member) {
    const QChar code = type.isEmpty() ? QLatin1Char('v') : type[0];
    switch (code.toLatin1()) {
      case 'b': return Chance(2);
      // The exact C++ type decides the D-Bus type sent, so the narrow ones are cast; a plain int
      // would go out as "i".
      case 'y': return QVariant::fromValue(static_cast<uchar>(Number(0, 255)));
      case 'n': return QVariant::fromValue(static_cast<short>(Chance(4) ? Number(-32768, 32767) : Number(-5, 3000)));
      case 'q': return QVariant::fromValue(static_cast<ushort>(Number(0, 65535)));
      // The generator gives 32 random bits, so the cast covers the whole range of int, negative
      // values included. The other three times in four the value stays small.
      case 'i': return Chance(4) ? static_cast<int>(random_()) : Number(-10, 5000);
      case 'u': return QVariant::fromValue(static_cast<uint>(Chance(4) ? random_() : Number(0, 5000)));
      // At most 32 bits shifted by at most 31 places stay below 2^63, so the result is never
      // negative and the shift cannot overflow.
      case 'x': return QVariant::fromValue(static_cast<qlonglong>(random_()) << Number(0, 31));
      case 'd': return Real();
      case 's': return Text(member);
      case 'o': return QVariant::fromValue(QDBusObjectPath(Chance(8) ? QStringLiteral("/") : PathToUse()));
      case 'a':
        if (type == QLatin1String("as")) {
          QStringList names;
          for (int i = Number(0, 4); i > 0; --i) names << Text(member);
          return names;
        }
        if (type == QLatin1String("av")) {
          QDBusArgument list;
          // The element type is named up front, so that even a list of no elements is sent with
          // the signature "av".
          list.beginArray(QMetaType::fromType<QDBusVariant>());
          for (int i = Number(0, 4); i > 0; --i) list << QDBusVariant(ValueOf(QStringLiteral("v"), member));
          list.endArray();
          return QVariant::fromValue(list);
        }
        // Every other array type gets 0 to 64 bytes: a fit for "ay", a wrong type for something
        // like "ai".
        return QVariant::fromValue(QByteArray(Number(0, 64), 'y'));
      default: {
        // No "v" in this list, so a variant made here never nests further and the recursion ends.
        static const char* const kPlain[] = {"b", "n", "i", "d", "s", "o", "as"};
        const QString inner = QLatin1String(kPlain[Number(0, 6)]);
        return QVariant::fromValue(QDBusVariant(ValueOf(inner, member)));
      }
    }
  }

  double Real() {
    static const double kSpecial[] = {0.0, -0.0, 1e308, -1e308, 5e-324, 1e6, -7.5, 32767.5, 2147483648.0, 72000.0,
                                      std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity()};
    // The upper index must follow the table: 13 entries, 0 to 12.
    if (Chance(3)) return kSpecial[Number(0, 12)];
    return std::uniform_real_distribution<double>(-2000, 8000)(random_);
  }

  // Makes a string for an argument of the named member. A few members mostly get words chosen for
  // them, since random text would seldom match; the rest, and the remaining draws, get general
  // text. The choice goes by member alone, so every string argument of one call is made in the
  // same way.
  QString Text(const QString& member) {
    // Pictures go to the run's own folder only, under any name and kind.
    if (member == QLatin1String("SavePicture") || member == QLatin1String("StartRecording")) {
      static const char* const kEndings[] = {".png", ".bmp", ".gif", ".webp", ".txt", ""};
      if (Chance(10)) return QStringLiteral("relative.png");
      // 21 numbers and 6 endings give 126 names, so a long run writes to the same names
      // repeatedly.
      return folder_ + QStringLiteral("/p%1%2").arg(Number(0, 20)).arg(QLatin1String(kEndings[Number(0, 5)]));
    }
    if (member == QLatin1String("CreateObject") && !Chance(6)) {
      static const char* const kClasses[] = {"Tarnwick.C3D", "Tarnwick.CLCD", "Tarnwick.CElectronicDisplay"};
      return QLatin1String(kClasses[Number(0, 2)]);
    }
    if (member == QLatin1String("AddControl") && !Chance(4)) {
      static const char* const kKinds[] = {"PictureBox", "Label", "CommandButton", "Line"};
      return QLatin1String(kKinds[Number(0, 3)]);
    }
    if (member == QLatin1String("Invoke") && !Chance(4)) {
      static const char* const kKinds[] = {"method", "get", "let", "set"};
      return QLatin1String(kKinds[Number(0, 3)]);
    }
    switch (Number(0, 5)) {
      case 0: return QString();
      // Up to 70000 characters, to try lengths beyond 16 bits.
      case 1: return QString(Number(1, 70000), QLatin1Char('x'));
      case 2: return QStringLiteral("12:34 -5.6,7");
      case 3: {
        QString text;
        // Starts at 1 because a D-Bus string cannot hold a zero character, and stops below the
        // surrogates at 0xD800, so each unit is a whole character.
        for (int i = Number(1, 12); i > 0; --i) text += QChar(static_cast<char16_t>(Number(1, 0xD7FF)));
        return text;
      }
      default: {
        static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
        // Indexes 0 to 51 are the letters alone; the later characters also draw on the digits and
        // the underscore at 52 to 62. The word therefore has the form of an identifier.
        QString word(1, QLatin1Char(kLetters[Number(0, 51)]));
        for (int i = Number(0, 10); i > 0; --i) word += QLatin1Char(kLetters[Number(0, 62)]);
        return word;
      }
    }
  }

  // The pool is shared by all the connections, so an object learned on one may be passed as an
  // argument on another.
  QString PathToUse() {
    return paths_[static_cast<std::size_t>(Number(0, static_cast<int>(paths_.size()) - 1))];
  }

  // Also fits a path that was never in the pool, such as a made-up one, whose cached members still
  // have to go. The caller must not pass the root, or a reference to an element of paths_, which
  // std::erase moves about.
  void Forget(const QString& path) {
    members_.erase(path);
    std::erase(paths_, path);
  }

  void AddPath(const QString& path) {
    if (std::find(paths_.begin(), paths_.end(), path) != paths_.end()) return;
    // New paths join at the back, so index 1 holds the oldest one after the root. Its cached
    // members go with it, which keeps the cache from growing with paths no longer in use.
    if (paths_.size() >= kMaxPaths) {
      members_.erase(paths_[1]);
      paths_.erase(paths_.begin() + 1);
    }
    paths_.push_back(path);
  }

  // Every object path in a reply, at any depth.
  void Learn(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
      const QString path = qvariant_cast<QDBusObjectPath>(value).path();
      // Paths outside the server's tree, such as "/", are not worth calling and stay out of the
      // pool.
      if (path.startsWith(QLatin1String(kRoot))) AddPath(path);
    } else if (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
      Learn(qvariant_cast<QDBusVariant>(value).variant());
    } else if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
      Learn(qvariant_cast<QDBusArgument>(value));
    }
  }

  // Walks a compound value that Qt left undecoded. Each branch has to consume exactly one element,
  // because the loops end only when the reading position reaches the end of the container.
  void Learn(const QDBusArgument& argument) {
    switch (argument.currentType()) {
      case QDBusArgument::BasicType:
      case QDBusArgument::VariantType: Learn(argument.asVariant()); break;
      case QDBusArgument::ArrayType:
        argument.beginArray();
        while (!argument.atEnd()) Learn(argument);
        argument.endArray();
        break;
      case QDBusArgument::StructureType:
        argument.beginStructure();
        while (!argument.atEnd()) Learn(argument);
        argument.endStructure();
        break;
      case QDBusArgument::MapType:
        argument.beginMap();
        while (!argument.atEnd()) {
          argument.beginMapEntry();
          // Once for the key and once for the value; either may hold a path.
          Learn(argument);
          Learn(argument);
          argument.endMapEntry();
        }
        argument.endMap();
        break;
      default: argument.asVariant(); break;
    }
  }

  // True one time in oneIn on average: Chance(40) is 2.5 percent.
  bool Chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(random_) == 1; }
  // Both ends are included and low must not exceed high, so a pick from a list needs at least one
  // entry.
  int Number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  bus_test::PrivateBus& bus_;
  std::mt19937 random_;
  std::vector<QDBusConnection> connections_;
  std::vector<QString> paths_;
  std::map<QString, std::vector<Member>> members_;
  QString folder_;
  long calls_ = 0, errors_ = 0, disconnects_ = 0;
  std::map<QString, long> errorNames_;
};

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
  // Without a seed, the low 32 bits of the clock in milliseconds serve. The seed is printed below
  // so that the run can be repeated.
  const std::uint32_t seed = argc > 2 ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10))
                                      : static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch());
  bus_test::EnsureApplication();
  bus_test::PrivateBus bus;
  // A bus that cannot be set up here is reported as a skip, with status 0, not as a failure.
  if (!bus.Missing().isEmpty()) {
    std::printf("bus_server_fuzzer: skipped: %s\n", qPrintable(bus.Missing()));
    return 0;
  }
  std::printf("bus_server_fuzzer: seed %u, %d s (replay: bus_server_fuzzer %d %u)\n", seed, seconds, seconds, seed);
  std::fflush(stdout);
  if (!bus.StartServer()) {
    std::fprintf(stderr, "bus_server_fuzzer: the server did not start\n");
    return 1;
  }
  QElapsedTimer clock;
  clock.start();
  bool healthy = true;
  long calls = 0;
  {
    Fuzzer fuzzer(bus, seed);
    while (healthy && clock.elapsed() < seconds * 1000LL) {
      // A failed step ends the run at once. After every 200th step the plain call must succeed
      // too: at 400 calls Answers is asked, at 401 it is not.
      healthy = fuzzer.Step() && (fuzzer.Calls() % 200 != 0 || fuzzer.Answers());
      // The blocking calls do not run the event loop, and QProcess needs it to notice that the
      // server has ended; the state test below relies on this.
      QCoreApplication::processEvents();
      if (bus.Server().state() == QProcess::NotRunning) healthy = false;
    }
    healthy = healthy && fuzzer.Answers();
    std::printf("bus_server_fuzzer: %ld calls, %ld answered with an error, %ld connections gone mid-call\n", fuzzer.Calls(),
                fuzzer.Errors(), fuzzer.Disconnects());
    std::printf("bus_server_fuzzer: errors: %s\n", fuzzer.ErrorKinds().c_str());
    calls = fuzzer.Calls();
    std::printf("stat::number_of_executed_units: %ld\n", calls);
  }
  QProcess& server = bus.Server();
  if (server.state() != QProcess::NotRunning) {
    // SIGTERM asks for an orderly end, with up to 60 s to finish. Only after that is the server
    // killed, and the short second wait collects the process.
    server.terminate();
    if (!server.waitForFinished(60000)) {
      std::fprintf(stderr, "bus_server_fuzzer: the server did not end on SIGTERM\n");
      server.kill();
      server.waitForFinished(5000);
      healthy = false;
    }
  }
  // Also judges a server that ended by itself during the run, for which the block above is
  // skipped. A crash or a status other than 0 fails the run even if every call was answered.
  if (server.exitStatus() != QProcess::NormalExit || server.exitCode() != 0) {
    std::fprintf(stderr, "bus_server_fuzzer: the server ended with %s %d\n",
                 server.exitStatus() == QProcess::NormalExit ? "status" : "signal", server.exitCode());
    healthy = false;
  }
  // Whole seconds, with the shutdown included: 20450 ms prints as 20.
  std::printf("Done %ld runs in %lld second(s)\n", calls, clock.elapsed() / 1000);
  if (!healthy) std::fprintf(stderr, "bus_server_fuzzer: FAILED (replay: bus_server_fuzzer %d %u)\n", seconds, seed);
  return healthy ? 0 : 1;
}
