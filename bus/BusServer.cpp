/*
 * Carries D-Bus method calls to the program's automation objects and brings back results, errors
 * and signals. A message enters at handleMessage, passes admission_ and reaches Serve, whose
 * Answer routes it by path and interface to the factory or to an exported object. objects_ records
 * who owns what; objects passed as arguments or results go through Resolve and PathFor, which
 * apply that ownership. While a member runs, current_ names its object, so errors and message
 * boxes find their client. Objects leaving objects_ go through Retire. Start publishes the tree
 * before claiming the name, and Stop undoes both.
 */
#include "bus/BusServer.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QStringList>
#include <QTimer>
#include <exception>
#include <new>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"
#include "automation/InterfaceInfo.h"
#include "bus/BusValues.h"
#include "bus/FixedInterfaces.h"
#include "bus/HostedForm.h"
#include "bus/InterfaceXml.h"
#include "effects3d/C3D.h"
#include "msgdisplay/CElectronicDisplay.h"
#include "msgdisplay/frmElectronicDisplay.h"
#include "platform/forms/App.h"
#include "platform/forms/Compose.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Surface.h"
#include "platform/raster/Image.h"
#include "platform/raster/SavePicture.h"

// One entry of Objects(): a path and the class of the object there.
struct BusObjectEntry {
  QDBusObjectPath path;
  QString className;
};
Q_DECLARE_METATYPE(BusObjectEntry)

QDBusArgument& operator<<(QDBusArgument& argument, const BusObjectEntry& entry) {
  // The structure has the signature (os), so Objects() answers a(os).
  argument.beginStructure();
  argument << entry.path << entry.className;
  argument.endStructure();
  return argument;
}

// The server only sends entries, but qDBusRegisterMetaType needs both directions to compile.
const QDBusArgument& operator>>(const QDBusArgument& argument, BusObjectEntry& entry) {
  argument.beginStructure();
  argument >> entry.path >> entry.className;
  argument.endStructure();
  return argument;
}

namespace bus {

using automation::AutomationError;
using automation::MemberInfo;
using automation::MemberKind;
using automation::ObjectRef;
using automation::Variant;
using automation::VariantType;

namespace {

// DISP_E_UNKNOWNNAME
constexpr std::int32_t kUnknownName = static_cast<std::int32_t>(0x80020006u);

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Source and description go in with one arg call, so a "%3" inside the source text is not taken
// for a placeholder. Error 429 reads "429|source|description".
QString ErrorText(const AutomationError& error) {
  return QStringLiteral("%1|%2|%3").arg(error.Number()).arg(Text(error.Source()), Text(error.Description()));
}

// The interface "_CLCD" becomes "org.tarnwick.Tarnwick95._CLCD".
QString TypedInterface(const automation::InterfaceInfo& info) { return QString::fromLatin1(kInterfacePrefix) + Text(info.name); }

// Callers run this before they index message.arguments(): a matching signature fixes both the
// number and the types of the arguments, so at(0) and the conversions after it need no checks of
// their own.
void RequireSignature(const QDBusMessage& message, const char* signature) {
  if (message.signature() != QLatin1String(signature)) {
    Fail(kInvalidArgs, QStringLiteral("%1 takes (%2), not (%3)")
                           .arg(message.member(), QLatin1String(signature), message.signature()));
  }
}

// A name past the string cap is refused without being repeated: the error
// would carry it whole.
void RequireName(const QString& name, const char* what) {
  // The first test spares the conversion of a huge name, as a UTF-16 unit takes at least one byte
  // in UTF-8. The second catches wide characters: 30,000 of three bytes each pass the first test
  // but make 90,000 bytes, more than the 65,536 allowed.
  if (static_cast<std::size_t>(name.size()) > kMaxStringBytes ||
      static_cast<std::size_t>(name.toUtf8().size()) > kMaxStringBytes)
    Fail(kInvalidArgs, QStringLiteral("the %1 name is longer than %2 bytes").arg(QLatin1String(what)).arg(kMaxStringBytes));
}

// The match is exact and in lower case; anything else gives nullopt, which Dispatch answers with
// InvalidArgs.
std::optional<MemberKind> KindFrom(const QString& kind) {
  if (kind == QLatin1String("method")) return MemberKind::Method;
  if (kind == QLatin1String("get")) return MemberKind::PropertyGet;
  if (kind == QLatin1String("let")) return MemberKind::PropertyLet;
  if (kind == QLatin1String("set")) return MemberKind::PropertySet;
  return std::nullopt;
}

// A control name as forms use them: a letter, then letters, digits or underscores.
bool IsControlName(const QString& name) {
  // The empty test must come before name[0] is read. isLetter also accepts letters outside ASCII,
  // hence the separate limit of 127 here and in the loop.
  if (name.isEmpty() || name.size() > 64 || !name[0].isLetter() || name[0].unicode() > 127) return false;
  for (QChar c : name) {
    if (c.unicode() > 127 || !(c.isLetterOrNumber() || c == QLatin1Char('_'))) return false;
  }
  return true;
}

// Null when the object is not a surface, so it serves both as the cast and as the test for whether
// the Surface interface applies.
platform::Surface* SurfaceOf(const ExportedObject& entry) { return dynamic_cast<platform::Surface*>(entry.object.get()); }

// What a surface shows: a form with its controls, a picture box its inside.
platform::Image ShownImage(const ExportedObject& entry) {
  if (auto* form = dynamic_cast<platform::Form*>(entry.object.get())) return platform::ComposeForm(*form);
  // The cast is not checked here. Callers must pass a surface: SurfaceCall is reached only after
  // SurfaceOf has succeeded, and a recording is started only from there.
  return SurfaceOf(entry)->PersistentImage();
}

}  // namespace

// The helpers call back into the server: admission_ hands calls to Serve, unread_ reports a
// connection that leaves too much unread to Drop, and recordings_ asks for pictures by object
// path.
BusServer::BusServer(QDBusConnection connection, std::size_t objectLimit)
    : connection_(connection),
      objects_(objectLimit),
      admission_(connection, [this](const QDBusMessage& message) { Serve(message); }),
      unread_(std::move(connection), kMaxUnreadBytes, kMaxUnreadBytesOfAll,
              [this](const QString& name, std::int64_t unread) { Drop(name, unread); }),
      recordings_([this](const std::string& path) -> std::optional<platform::Image> {
        // The object is looked up by path for each picture, so one released in the meantime gives
        // nothing instead of a dangling pointer.
        const ExportedObject* entry = objects_.Find(path);
        if (!entry) return std::nullopt;
        return ShownImage(*entry);
      }) {
  // Qt can marshal the entry and its list only once both are registered, so this comes before
  // Objects() can be called.
  qDBusRegisterMetaType<BusObjectEntry>();
  qDBusRegisterMetaType<QList<BusObjectEntry>>();
}

BusServer::~BusServer() { Stop(); }

bool BusServer::Start(QString& error) {
  // SubPath brings calls for all paths below the root to handleMessage, so objects need no
  // registration of their own with Qt. The tree is published before the name is claimed: a client
  // that sees the name finds the factory already there.
  if (!connection_.registerVirtualObject(QString::fromLatin1(kRootPath), this, QDBusConnection::SubPath)) {
    error = QStringLiteral("cannot publish the objects at %1").arg(QLatin1String(kRootPath));
    return false;
  }
  connection_.connect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), this,
                      SLOT(NameOwnerChanged(QString, QString, QString)));
  // A server the bus started must not outlive the bus.
  auto* watchdog = new QTimer(this);
  connect(watchdog, &QTimer::timeout, this, [this] {
    if (!connection_.isConnected()) Disconnected();
  });
  // The connection is polled once a second, so a lost bus is noticed about a second late at worst
  // while the event loop runs.
  watchdog->start(1000);
  // Without DontQueueService a second server would wait in line for the name instead of failing at
  // once; DontAllowReplacement keeps a later one from taking the name over.
  const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = connection_.interface()->registerService(
      QString::fromLatin1(kServiceName), QDBusConnectionInterface::DontQueueService,
      QDBusConnectionInterface::DontAllowReplacement);
  if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
    // started_ is still false, so Stop would not withdraw the tree; it has to be done here.
    connection_.unregisterObject(QString::fromLatin1(kRootPath), QDBusConnection::UnregisterTree);
    error = reply.isValid() ? QStringLiteral("the bus name %1 is taken: another automation server runs on this bus")
                                  .arg(QLatin1String(kServiceName))
                            : QStringLiteral("cannot claim the bus name %1: %2")
                                  .arg(QLatin1String(kServiceName), reply.error().message());
    return false;
  }
  started_ = true;
  return true;
}

void BusServer::Stop() {
  // started_ keeps the destructor from giving back the tree and the name a second time after an
  // explicit Stop. They go before the objects are retired, so no new call arrives for an object
  // being shut down.
  if (started_) {
    connection_.unregisterObject(QString::fromLatin1(kRootPath), QDBusConnection::UnregisterTree);
    connection_.interface()->unregisterService(QString::fromLatin1(kServiceName));
    started_ = false;
  }
  Retire(objects_.ReleaseAll());
}

void BusServer::Disconnected() {
  std::cerr << "tarnwick: the session bus has gone; the automation server ends\n";
  // Status 1 tells this ending from one by signal without a window, which ends with 0.
  platform::App::End(1);
}

// Qt does not say who asks here, so the caller is empty and IntrospectionOf skips its ownership
// test. Introspect calls that arrive as messages go through Answer, which passes the caller's
// name.
QString BusServer::introspect(const QString& path) const { return IntrospectionOf(path, QString()); }

bool BusServer::handleMessage(const QDBusMessage& message, const QDBusConnection&) {
  // True tells Qt that the message has been dealt with, so Qt sends no error reply of its own.
  // Replies go out from Serve.
  if (message.type() != QDBusMessage::MethodCallMessage) return true;
  // Nothing may leave through the bus library: a failure here (memory for
  // a reply, say) costs this call its answer and no more.
  try {
    admission_.Admit(message);
  } catch (const std::exception& error) {
    std::cerr << "tarnwick: a call of " << message.service().toStdString() << " went unanswered: " << error.what() << '\n';
  }
  return true;
}

void BusServer::NameOwnerChanged(const QString& name, const QString&, const QString& newOwner) {
  // An empty new owner means the name has left the bus, and a leading colon marks a connection's
  // unique name. ":1.42" losing its owner is a client that has gone; a well-known name losing its
  // owner is ignored, since objects are recorded under unique names.
  if (!newOwner.isEmpty() || !name.startsWith(QLatin1Char(':'))) return;
  admission_.Forget(name);
  unread_.Forget(name);
  Retire(objects_.ReleaseOwnedBy(name.toStdString()));
}

// Turns whatever Answer throws into an error reply, so a failed member costs its caller an error
// and the server goes on. The std::exception handler must stay last: length_error and bad_alloc
// derive from it and would lose their own replies.
void BusServer::Serve(const QDBusMessage& message) {
  QDBusMessage reply;
  try {
    reply = Answer(message);
  } catch (const BusError& error) {
    reply = message.createErrorReply(error.name, error.message);
  } catch (const AutomationError& error) {
    reply = message.createErrorReply(QString::fromLatin1(kErrorName), ErrorText(error));
  } catch (const std::length_error& error) {
    reply = message.createErrorReply(QString::fromLatin1(kLimitsExceeded), QString::fromUtf8(error.what()));
  } catch (const std::bad_alloc&) {
    // Written in the same number|source|description form as ErrorText, so a client can take all
    // errors under this name apart in one way.
    reply = message.createErrorReply(QString::fromLatin1(kErrorName),
                                     QStringLiteral("7|%1|Out of memory").arg(QLatin1String(automation::kProductName)));
  } catch (const std::exception& error) {
    reply = message.createErrorReply(QString::fromLatin1(kErrorName),
                                     QStringLiteral("51|%1|Internal error: %2")
                                         .arg(QLatin1String(automation::kProductName), QString::fromUtf8(error.what())));
  }
  // Runs after failed calls too, since a member may have changed a picture before it raised, and
  // before the reply goes out.
  RecordFrames();
  // A call that wants no reply has still been carried out. Replies go through unread_ so that
  // their bytes count against the caller.
  if (message.isReplyRequired()) unread_.Send(reply, message.service(), &message);
}

void BusServer::Drop(const QString& name, std::int64_t unread) {
  admission_.Drop(name);
  // Taken into a local first, because the line below logs how many there were before the list is
  // moved into Retire.
  std::vector<ExportedObject> gone = objects_.ReleaseOwnedBy(name.toStdString());
  // The division rounds down: 70,000,000 unread bytes are reported as 66 MiB.
  std::cerr << "tarnwick: " << name.toStdString() << " leaves " << unread / (1024 * 1024)
            << " MiB of replies unread; the connection is dropped and its objects released (" << gone.size() << ")\n";
  Retire(std::move(gone));
}

// Routes a call in a fixed order: introspection, peer, factory, then an exported object, whose
// ownership is checked before any of its members can run. Fail leaves by an exception, so the code
// after it can rely on the condition tested.
QDBusMessage BusServer::Answer(const QDBusMessage& message) {
  const QString path = message.path();
  const QString interface = message.interface();
  const QString member = message.member();
  const QString caller = message.service();
  // D-Bus lets a caller leave the interface out, so a bare Introspect counts too. This comes
  // before the object lookup because a path with no object of its own can still have children to
  // list.
  if (interface == QLatin1String(kIntrospectableInterface) ||
      (interface.isEmpty() && member == QLatin1String(kIntrospect))) {
    if (member != QLatin1String(kIntrospect)) Fail(kUnknownMethod, member);
    return message.createReply(IntrospectionOf(path, caller));
  }
  // Peer calls concern the connection and not an object, so they are answered at any path, even
  // one where nothing is exported.
  if (interface == QLatin1String(kPeerInterface)) {
    if (member == QLatin1String(kPing)) return message.createReply();
    if (member == QLatin1String(kGetMachineId)) return message.createReply(QString::fromLatin1(QDBusConnection::localMachineId()));
    Fail(kUnknownMethod, member);
  }
  if (path == QLatin1String(kRootPath)) return Factory(message);
  const ExportedObject* found = objects_.Find(path.toStdString());
  if (!found) Fail(kUnknownObject, QStringLiteral("no object at %1").arg(path));
  if (!ExportedObjects::VisibleTo(*found, caller.toStdString()))
    Fail(kAccessDenied, QStringLiteral("the object at %1 belongs to another connection").arg(path));
  // The entry may go while the member runs (a Release from a nested event
  // loop); the copy keeps the object and its names.
  const ExportedObject entry = *found;
  // From here CurrentRemote finds this object, so a message box shown by the member is signalled
  // to the right client. Restore puts the previous one back on an exception too. If a member of A
  // runs an event loop in which B is called, B is current for that call and then A again.
  const automation::Object* previous = SwapCurrent(entry.object.get());
  struct Restore {
    BusServer& server;
    const automation::Object* previous;
    ~Restore() { server.SwapCurrent(previous); }
  } restore{*this, previous};

  const automation::InterfaceInfo& info = entry.object->Interface();
  const QString typed = TypedInterface(info);
  if (interface == QLatin1String(kPropertiesInterface)) return Properties(message, entry);
  if (interface == typed) return Typed(message, entry);
  if (interface == QLatin1String(kDispatchInterface)) return Dispatch(message, entry);
  if (interface == QLatin1String(kSurfaceInterface) && SurfaceOf(entry)) return SurfaceCall(message, entry);
  if (interface == QLatin1String(kHostedFormInterface) && entry.kind == ExportKind::HostedForm)
    return HostedFormCall(message, entry);
  // Without an interface the object's own methods come first, then the server's. A class with its
  // own method called Release would get the call here, and Dispatch's Release would then have to
  // be called with its interface named.
  if (interface.isEmpty()) {
    const std::string name = member.toStdString();
    if (info.Find(name, MemberKind::Method)) return Typed(message, entry);
    if (kDispatch.HasMethod(name)) return Dispatch(message, entry);
    if (SurfaceOf(entry) && kSurface.HasMethod(name)) return SurfaceCall(message, entry);
    if (entry.kind == ExportKind::HostedForm && kHostedForm.HasMethod(name)) return HostedFormCall(message, entry);
    Fail(kUnknownMethod, QStringLiteral("no method %1 at %2").arg(member, path));
  }
  Fail(kUnknownInterface, QStringLiteral("the object at %1 has no interface %2").arg(path, interface));
}

QDBusMessage BusServer::Factory(const QDBusMessage& message) {
  const QString member = message.member();
  const QString interface = message.interface();
  const QString caller = message.service();
  if (!interface.isEmpty() && interface != QLatin1String(kFactoryInterface)) {
    if (interface == QLatin1String(kPropertiesInterface)) {
      // An object without properties still has a proper answer to GetAll, the empty map; other
      // members of the interface fail as an unknown property.
      if (member == QLatin1String(kGetAll)) return message.createReply(QVariant::fromValue(QVariantMap()));
      Fail(kUnknownProperty, QStringLiteral("the factory has no properties"));
    }
    Fail(kUnknownInterface, QStringLiteral("the factory has no interface %1").arg(interface));
  }
  if (member == QLatin1String(kCreateObject)) {
    RequireSignature(message, "sb");
    const QString progId = message.arguments().at(0).toString();
    const bool keep = message.arguments().at(1).toBool();
    // Refused without quoting the name, because the error 429 below repeats it in full.
    if (progId.size() > 256) Fail(kInvalidArgs, QStringLiteral("CreateObject: the class name is too long"));
    const automation::ClassEntry* found = automation::ClassRegistry::Instance().Find(progId.toStdString());
    if (!found) throw AutomationError(429, automation::kProductName, "Cannot create object (" + progId.toStdString() + ")");
    // Asked before the object is made, so a full table is refused without building a display that
    // would then have to be shut down.
    objects_.RequireRoom();
    ObjectRef object = found->create();
    const ExportedObject& entry = Export(object, ExportKind::Class, caller, keep);
    // Lets DisplayOfForm get from a display's inner form back to the exported object. The pointer
    // is not owning: objects_ keeps the display alive, and Retire erases the entry before the
    // display is shut down.
    if (auto* display = dynamic_cast<msgdisplay::CElectronicDisplay*>(object.get()))
      displayForms_[&msgdisplay::frmElectronicDisplay::Of(*display)] = object.get();
    return message.createReply(QVariant::fromValue(QDBusObjectPath(Text(entry.path))));
  }
  if (member == QLatin1String(kCreateForm)) {
    RequireSignature(message, "b");
    const bool keep = message.arguments().at(0).toBool();
    objects_.RequireRoom();
    auto form = std::make_shared<HostedForm>();
    const ExportedObject& entry = Export(form, ExportKind::HostedForm, caller, keep);
    const std::string formPath = entry.path;
    // The notice captures a plain pointer and the path. A shared pointer held by the form's own
    // callback would keep the form alive for good.
    HostedForm* raw = form.get();
    form->onFinished = [this, formPath, raw](const ObjectRef& display) {
      const ExportedObject* formEntry = objects_.Find(formPath);
      // The notice goes out only while this same form still stands at its path; a form released
      // since then stays silent.
      if (!formEntry || formEntry->object.get() != raw) return;
      // Copied because PathFor may export the display and so add to objects_, after which the
      // pointer into it might no longer hold.
      const ExportedObject owner = *formEntry;
      const QString displayPath = PathFor(display, Text(owner.owner));
      EmitSignal(owner, kHostedFormInterface, kFinishedSignal,
                 {QVariant::fromValue(QDBusObjectPath(displayPath))});
    };
    return message.createReply(QVariant::fromValue(QDBusObjectPath(Text(formPath))));
  }
  if (member == QLatin1String(kObjects)) {
    QList<BusObjectEntry> list;
    // A client sees just the objects it may use; the others are left out without an error.
    for (const ExportedObject* entry : objects_.VisibleList(caller.toStdString())) {
      list.push_back({QDBusObjectPath(Text(entry->path)), Text(entry->object->Interface().className)});
    }
    return message.createReply(QVariant::fromValue(list));
  }
  Fail(kUnknownMethod, QStringLiteral("the factory has no method %1").arg(member));
}

// Implements Get, Set and GetAll for the object's typed interface. The exporter and resolver
// lambdas hold caller by reference, so they must not outlive this call.
QDBusMessage BusServer::Properties(const QDBusMessage& message, const ExportedObject& entry) {
  const automation::InterfaceInfo& info = entry.object->Interface();
  const QString caller = message.service();
  const QString member = message.member();
  const QVariantList arguments = message.arguments();
  const auto exporter = [this, &caller](const ObjectRef& object) { return PathFor(object, caller); };
  const auto resolver = [this, &caller](const QString& path) { return Resolve(path, caller); };
  // An empty interface name is accepted, as D-Bus allows, and means the typed interface.
  const auto requireTyped = [&](const QString& interface) {
    RequireName(interface, "interface");
    if (!interface.isEmpty() && interface != TypedInterface(info))
      Fail(kUnknownInterface, QStringLiteral("properties are on %1, not on %2").arg(TypedInterface(info), interface));
  };
  if (member == QLatin1String(kGetAll)) {
    RequireSignature(message, "s");
    const QString interface = arguments.at(0).toString();
    RequireName(interface, "interface");
    QVariantMap values;
    // Another interface name gives an empty map here, whereas Get and Set refuse it with
    // UnknownInterface.
    if (interface.isEmpty() || interface == TypedInterface(info)) {
      for (const MemberInfo& property : info.members) {
        // A name already in the map is not read again, so a getter listed twice runs once, unless
        // its first reading failed.
        if (property.kind != MemberKind::PropertyGet || values.contains(Text(property.name))) continue;
        // The handler below passes over just an AutomationError; running out of memory, for
        // instance, still fails the whole call.
        try {
          values.insert(Text(property.name),
                        ToBus(automation::Invoke(*entry.object, property.dispId, MemberKind::PropertyGet), property.type,
                              exporter));
        } catch (const AutomationError&) {
          // A property that cannot be read now is left out, as it would be in-process.
        }
      }
    }
    return message.createReply(QVariant::fromValue(values));
  }
  if (member == QLatin1String(kGet)) {
    RequireSignature(message, "ss");
    requireTyped(arguments.at(0).toString());
    RequireName(arguments.at(1).toString(), "property");
    const std::string name = arguments.at(1).toString().toStdString();
    const MemberInfo* get = info.Find(name, MemberKind::PropertyGet);
    if (!get) {
      // The property exists but cannot be read, which gets an error of its own, apart from that
      // for a name the interface does not have.
      if (info.Find(name, MemberKind::PropertyLet) || info.Find(name, MemberKind::PropertySet))
        Fail(kPropertyWriteOnly, QStringLiteral("%1 is write-only").arg(Text(name)));
      Fail(kUnknownProperty, QStringLiteral("%1 has no property %2").arg(TypedInterface(info), Text(name)));
    }
    const Variant value = automation::Invoke(*entry.object, get->dispId, MemberKind::PropertyGet);
    // The standard Get answers with a variant (v), whatever the property's type, hence the
    // QDBusVariant around the value.
    return message.createReply(QVariant::fromValue(QDBusVariant(ToBus(value, get->type, exporter))));
  }
  if (member == QLatin1String(kSet)) {
    RequireSignature(message, "ssv");
    requireTyped(arguments.at(0).toString());
    const QString name = arguments.at(1).toString();
    RequireName(name, "property");
    const MemberInfo* let = info.Find(name.toStdString(), MemberKind::PropertyLet);
    const MemberInfo* set = info.Find(name.toStdString(), MemberKind::PropertySet);
    if (!let && !set) {
      if (info.Find(name.toStdString(), MemberKind::PropertyGet))
        Fail(kPropertyReadOnly, QStringLiteral("%1 is read-only").arg(name));
      Fail(kUnknownProperty, QStringLiteral("%1 has no property %2").arg(TypedInterface(info), name));
    }
    const QVariant boxed = qvariant_cast<QDBusVariant>(arguments.at(2)).variant();
    // Looks inside the variant, since the argument itself is a QDBusVariant whatever the client
    // sent.
    const bool isPath = boxed.metaType() == QMetaType::fromType<QDBusObjectPath>();
    // With both writers present, an object path goes to the set and any other value to the let.
    // With one present, that one is used whatever was sent, and the conversion below decides
    // whether the value fits its type.
    const MemberInfo* writer = (isPath && set) || !let ? set : let;
    Variant value = FromBus(arguments.at(2), writer->type, name, resolver);
    automation::Invoke(*entry.object, writer->dispId, writer->kind, std::span<Variant>(&value, 1));
    return message.createReply();
  }
  Fail(kUnknownMethod, QStringLiteral("%1 is no method of %2").arg(member, QLatin1String(kPropertiesInterface)));
}

QDBusMessage BusServer::Typed(const QDBusMessage& message, const ExportedObject& entry) {
  const automation::InterfaceInfo& info = entry.object->Interface();
  const QString caller = message.service();
  const QString name = message.member();
  const MemberInfo* method = info.Find(name.toStdString(), MemberKind::Method);
  if (!method) Fail(kUnknownMethod, QStringLiteral("%1 has no method %2").arg(TypedInterface(info), name));
  const QVariantList arguments = message.arguments();
  const auto& parameters = method->parameters;
  // Too many arguments are refused before any is converted, so no path among them is resolved. Too
  // few are sorted out in the loop.
  if (static_cast<std::size_t>(arguments.size()) > parameters.size())
    Fail(kInvalidArgs, QStringLiteral("%1 takes at most %2 arguments").arg(name).arg(parameters.size()));
  std::vector<Variant> values;
  // values ends with one entry for each declared parameter. For a method taking a and an optional
  // b, a call with one argument passes that argument and Missing; a call with none fails and names
  // a.
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const automation::Parameter& parameter = parameters[i];
    const QString label = name + QLatin1Char('.') + Text(parameter.name);
    if (i < static_cast<std::size_t>(arguments.size())) {
      values.push_back(FromBus(arguments.at(static_cast<qsizetype>(i)), parameter.optional ? VariantType::Empty : parameter.type,
                               label, [this, &caller](const QString& path) { return Resolve(path, caller); }));
    } else if (parameter.optional) {
      values.push_back(Variant::Missing());
    } else {
      Fail(kInvalidArgs, QStringLiteral("%1 needs the argument %2 (%3)")
                             .arg(name, Text(parameter.name), QString(QLatin1Char(SignatureOf(parameter)))));
    }
  }
  const Variant result = automation::Invoke(*entry.object, method->dispId, MemberKind::Method, std::span<Variant>(values));
  // A method declared without a result gets a reply without arguments, not one holding an empty
  // value.
  if (method->type == VariantType::Empty) return message.createReply();
  return message.createReply(ToBus(result, method->type, [this, &caller](const ObjectRef& o) { return PathFor(o, caller); }));
}

QDBusMessage BusServer::Dispatch(const QDBusMessage& message, const ExportedObject& entry) {
  const automation::InterfaceInfo& info = entry.object->Interface();
  const QString caller = message.service();
  const QString member = message.member();
  if (member == QLatin1String(kGetIDsOfNames)) {
    RequireSignature(message, "as");
    const QStringList names = message.arguments().at(0).toStringList();
    if (static_cast<std::size_t>(names.size()) > kMaxNames)
      Fail(kLimitsExceeded, QStringLiteral("GetIDsOfNames takes at most %1 names").arg(kMaxNames));
    QList<int> ids;
    for (const QString& name : names) {
      // Cutting the name to 256 characters bounds both the lookup and the error text that repeats
      // it. One unknown name fails the whole call; no partial list of ids is returned.
      const std::optional<automation::DispId> id = automation::GetIDsOfNames(info, name.left(256).toStdString());
      if (!id) throw AutomationError(kUnknownName, automation::kProductName, "Unknown name (" + name.left(256).toStdString() + ")");
      ids.push_back(*id);
    }
    return message.createReply(QVariant::fromValue(ids));
  }
  if (member == QLatin1String(kInvoke)) {
    RequireSignature(message, "isav");
    const QVariantList arguments = message.arguments();
    const std::optional<MemberKind> kind = KindFrom(arguments.at(1).toString());
    // Only the first 32 characters of a wrong kind are repeated, so the error stays short.
    if (!kind) Fail(kInvalidArgs, QStringLiteral("Invoke: the kind is method, get, let or set, not %1").arg(arguments.at(1).toString().left(32)));
    std::vector<Variant> values =
        FromBusList(arguments.at(2), QStringLiteral("Invoke"), [this, &caller](const QString& path) { return Resolve(path, caller); });
    const Variant result = automation::Invoke(*entry.object, arguments.at(0).toInt(), *kind, std::span<Variant>(values));
    // The reply is a variant for all four kinds, let and set included, so its signature does not
    // depend on the member called.
    return message.createReply(QVariant::fromValue(ToBusVariant(result, [this, &caller](const ObjectRef& o) { return PathFor(o, caller); })));
  }
  if (member == QLatin1String(kTypeInfo)) {
    RequireSignature(message, "");
    return message.createReply(Text(TypeInfoText(info)));
  }
  if (member == QLatin1String(kRelease)) {
    RequireSignature(message, "");
    // entry is the copy made in Answer, so the object outlives its own release until this call has
    // been answered.
    Retire(objects_.Release(entry.path));
    return message.createReply();
  }
  Fail(kUnknownMethod, QStringLiteral("%1 has no method %2").arg(QLatin1String(kDispatchInterface), member));
}

QDBusMessage BusServer::SurfaceCall(const QDBusMessage& message, const ExportedObject& entry) {
  const QString member = message.member();
  if (member == QLatin1String(kSavePicture)) {
    RequireSignature(message, "s");
    const QString path = message.arguments().at(0).toString();
    // A relative path would be taken from the server's working directory, which the client does
    // not know.
    if (!path.startsWith(QLatin1Char('/')) || static_cast<std::size_t>(path.size()) > 4096)
      Fail(kInvalidArgs, QStringLiteral("SavePicture takes an absolute path"));
    platform::SavePicture(ShownImage(entry), path.toStdString());
    return message.createReply();
  }
  if (member == QLatin1String(kImage)) {
    RequireSignature(message, "");
    // What is shown has the size of the surface's own image: a reply too
    // large is refused before anything is composed.
    const platform::Image& own = SurfaceOf(entry)->PersistentImage();
    // The 64-bit width keeps the product from overflowing: 40,000 x 40,000 pixels would need
    // 4,800,000,000 bytes, past what an int holds. An image of 2560 x 2048 takes 15,728,640 bytes
    // and passes the limit of 16,777,216; one of 4096 x 2048 takes 25,165,824 and is refused.
    if (std::int64_t{own.Width()} * own.Height() * 3 > kMaxImageBytes)
      Fail(kLimitsExceeded, QStringLiteral("Image: %1 x %2 pixels is more than one reply carries (%3 bytes); use SavePicture")
                                .arg(own.Width())
                                .arg(own.Height())
                                .arg(kMaxImageBytes));
    const platform::Image image = ShownImage(entry);
    QByteArray rgb;
    rgb.reserve(image.Width() * image.Height() * 3);
    std::vector<std::uint32_t> scratch(static_cast<std::size_t>(image.Width()));
    for (int y = 0; y < image.Height(); ++y) {
      const std::uint32_t* row = image.Read(y, 0, image.Width(), scratch.data());
      for (int x = 0; x < image.Width(); ++x) {
        // Rows follow one another without padding, so the red byte of pixel (x, y) is at 3 * (y *
        // width + x). In a picture 100 wide, pixel (5, 2) starts at byte 615.
        rgb.append(static_cast<char>(platform::RedOf(row[x])));
        rgb.append(static_cast<char>(platform::GreenOf(row[x])));
        rgb.append(static_cast<char>(platform::BlueOf(row[x])));
      }
    }
    // The reply has the signature uuay: width, height, then the bytes.
    return message.createReply(QVariantList{QVariant::fromValue(static_cast<uint>(image.Width())),
                                            QVariant::fromValue(static_cast<uint>(image.Height())), QVariant(rgb)});
  }
  if (member == QLatin1String(kStartRecording)) {
    RequireSignature(message, "s");
    const QString path = message.arguments().at(0).toString();
    if (!path.startsWith(QLatin1Char('/')) || static_cast<std::size_t>(path.size()) > 4096)
      Fail(kInvalidArgs, QStringLiteral("StartRecording takes an absolute path"));
    // The object's path is the key of the recording; StopRecording and Retire end it by the same
    // path.
    recordings_.Start(entry.path, path.toStdString());
    return message.createReply();
  }
  if (member == QLatin1String(kStopRecording)) {
    RequireSignature(message, "");
    recordings_.Stop(entry.path);
    return message.createReply();
  }
  Fail(kUnknownMethod, QStringLiteral("%1 has no method %2").arg(QLatin1String(kSurfaceInterface), member));
}

QDBusMessage BusServer::HostedFormCall(const QDBusMessage& message, const ExportedObject& entry) {
  if (message.member() != QLatin1String(kAddControl))
    Fail(kUnknownMethod, QStringLiteral("%1 has no method %2").arg(QLatin1String(kHostedFormInterface), message.member()));
  RequireSignature(message, "ss");
  const QString kind = message.arguments().at(0).toString();
  const QString name = message.arguments().at(1).toString();
  if (!IsControlName(name))
    Fail(kInvalidArgs, QStringLiteral("AddControl: a control name is a letter, then letters, digits or underscores (at most 64)"));
  // The static_cast relies on Answer, which comes here only for entries of kind HostedForm, a kind
  // that CreateForm alone gives out, for a HostedForm.
  auto* form = static_cast<HostedForm*>(entry.object.get());
  if (form->FindControl(name.toStdString())) Fail(kInvalidArgs, QStringLiteral("AddControl: the form has a control named %1").arg(name));
  // Asked before the form changes: otherwise a full table would leave the form with a control that
  // no client could reach, and its name taken.
  objects_.RequireRoom();
  std::shared_ptr<platform::Control> control = form->AddControl(kind.left(64).toStdString(), name.toStdString());
  if (!control)
    Fail(kInvalidArgs, QStringLiteral("AddControl: the kinds are PictureBox, Label, CommandButton and Line, not %1").arg(kind.left(64)));
  // The control takes over the form's keep flag and is recorded under the form's path. Its owner
  // is the connection that asked for it.
  const ExportedObject& added = Export(control, ExportKind::Control, message.service(), entry.keep, entry.path);
  return message.createReply(QVariant::fromValue(QDBusObjectPath(Text(added.path))));
}

QString BusServer::IntrospectionOf(const QString& path, const QString& caller) const {
  QString xml = QString::fromLatin1(kIntrospectionDocType) + QStringLiteral("<node>\n");
  const std::string own = caller.toStdString();
  const std::string standard = kIntrospectable.Xml() + kPeer.Xml();
  if (path == QLatin1String(kRootPath)) {
    xml += Text(kFactory.Xml() + standard);
  } else if (const ExportedObject* entry = objects_.Find(path.toStdString())) {
    // The test is skipped for an empty caller, which comes from introspect, where the asker is not
    // known.
    if (!caller.isEmpty() && !ExportedObjects::VisibleTo(*entry, own))
      Fail(kAccessDenied, QStringLiteral("the object at %1 belongs to another connection").arg(path));
    const automation::InterfaceInfo& info = entry->object->Interface();
    std::string interfaces = InterfaceXml(info, TypedInterface(info).toStdString()) + kDispatch.Xml();
    if (SurfaceOf(*entry)) interfaces += kSurface.Xml();
    if (entry->kind == ExportKind::HostedForm) interfaces += kHostedForm.Xml();
    xml += Text(interfaces + kProperties.Xml() + standard);
  } else if (objects_.ChildNodes(path.toStdString(), own).empty()) {
    Fail(kUnknownObject, QStringLiteral("no object at %1").arg(path));
  } else {
    xml += Text(standard);
  }
  for (const std::string& child : objects_.ChildNodes(path.toStdString(), own)) {
    xml += QStringLiteral("  <node name=\"%1\"/>\n").arg(Text(child));
  }
  return xml + QStringLiteral("</node>\n");
}

const ExportedObject& BusServer::Export(ObjectRef object, ExportKind kind, const QString& owner, bool keep,
                                        const std::string& formPath) {
  return objects_.Add(std::move(object), kind, owner.toStdString(), keep, formPath);
}

// A path is only ever handed to a connection that may use it: another
// connection's object, and one whose maker has let it go (a kept object may
// still hold it), read as Nothing.
QString BusServer::PathFor(const ObjectRef& object, const QString& caller) {
  // "/" stands for Nothing because a D-Bus object path cannot be empty. Resolve turns it back into
  // a null reference.
  if (!object) return QStringLiteral("/");
  // An object already exported keeps its path, so a client that is given the same object twice
  // gets equal paths and the table does not grow.
  if (const ExportedObject* known = objects_.EntryOf(object.get())) {
    return ExportedObjects::VisibleTo(*known, caller.toStdString()) ? Text(known->path) : QStringLiteral("/");
  }
  if (objects_.WasReleased(object.get())) return QStringLiteral("/");
  // First sight of this object: it is exported to the caller, who becomes its owner, and is not
  // kept.
  return Text(Export(object, ExportKind::Returned, caller, false).path);
}

// The counterpart of PathFor for incoming arguments. A path to another connection's object is
// refused here, whereas PathFor hides such an object as Nothing.
ObjectRef BusServer::Resolve(const QString& path, const QString& caller) const {
  if (path == QLatin1String("/")) return nullptr;
  const ExportedObject* entry = objects_.Find(path.toStdString());
  if (!entry) Fail(kUnknownObject, QStringLiteral("no object at %1").arg(path));
  if (!ExportedObjects::VisibleTo(*entry, caller.toStdString()))
    Fail(kAccessDenied, QStringLiteral("the object at %1 belongs to another connection").arg(path));
  return entry->object;
}

// Objects leave the bus before they go: a display stops its timers (which
// would hold it alive), a C3D lets go of its container (which may hold it
// back), a form closes its window.
void BusServer::Retire(std::vector<ExportedObject> gone) {
  for (ExportedObject& entry : gone) {
    // The recording is ended while the object still stands, before its shutdown can change or
    // close what is being recorded.
    recordings_.Finish(entry.path);
    // The try is inside the loop, so an object that fails to shut down is logged and the ones
    // after it are still retired.
    try {
      if (auto* display = dynamic_cast<msgdisplay::CElectronicDisplay*>(entry.object.get())) {
        // Erased while the display still exists, as its form's address is the key; a leftover
        // entry would let DisplayOfForm return a dangling pointer.
        displayForms_.erase(&msgdisplay::frmElectronicDisplay::Of(*display));
        display->Shutdown();
      } else if (auto* c3d = dynamic_cast<effects3d::C3D*>(entry.object.get())) {
        c3d->Container(nullptr);
      } else if (auto* form = dynamic_cast<HostedForm*>(entry.object.get())) {
        // A display may still hold the form; its notice now has no one to reach.
        form->onFinished = [](const ObjectRef&) {
          automation::RuntimeError::Raise(automation::RuntimeError::kObjectNotSet, "the form was released");
        };
        form->Hide();
      }
    } catch (const std::exception& error) {
      std::cerr << "tarnwick: releasing " << entry.path << ": " << error.what() << '\n';
    }
  }
  // The references go together once all entries have been shut down, so no object of the list
  // loses its entry's hold while another is still being closed.
  gone.clear();
}

// current_ is a plain pointer and is looked up in the table before use. An object released during
// its own call therefore gives null, and what it raises afterwards is treated as in-process.
const ExportedObject* BusServer::CurrentRemote() const { return current_ ? objects_.FindObject(current_) : nullptr; }

// The caller must keep the returned pointer and swap it back when done, as Restore does in Answer;
// that is what makes nested calls work.
const automation::Object* BusServer::SwapCurrent(const automation::Object* object) {
  const automation::Object* previous = current_;
  current_ = object;
  return previous;
}

// Null for a form that belongs to no display made through CreateObject and still exported.
const automation::Object* BusServer::DisplayOfForm(const platform::Form* form) const {
  auto it = displayForms_.find(form);
  return it == displayForms_.end() ? nullptr : it->second;
}

void BusServer::EmitSignal(const ExportedObject& entry, const char* interface, const char* name,
                           const QVariantList& arguments) {
  // A kept object's signals are broadcast to whoever listens; those of other objects are addressed
  // to the owner's connection alone.
  QDBusMessage signal = entry.keep ? QDBusMessage::createSignal(Text(entry.path), QLatin1String(interface), QLatin1String(name))
                                   : QDBusMessage::createTargetedSignal(Text(entry.owner), Text(entry.path),
                                                                        QLatin1String(interface), QLatin1String(name));
  signal.setArguments(arguments);
  // A broadcast has no single receiver whose unread bytes could be counted, so it goes straight to
  // the connection. A targeted signal counts against its owner just as replies do.
  if (entry.keep) {
    connection_.send(signal);
  } else {
    unread_.Send(signal, Text(entry.owner));
  }
}

}  // namespace bus
