#pragma once
// The automation server's object tree on one bus connection: the factory at
// the root path and every object it hands out below it, each with its typed
// interface (generated from its member table), the dispatch interface, and
// for surfaces and hosted forms their own extras. One virtual object serves
// the whole subtree, so introspection comes from the tables as they are.
//
// Every call is checked before it runs: CallerAdmission lets in only the
// server's own user, and the object must be the caller's own or kept. Errors of the classes reach the caller
// as org.tarnwick.Tarnwick95.Error "number|source|description".
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QString>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "automation/Object.h"
#include "bus/BusNames.h"
#include "bus/CallerAdmission.h"
#include "bus/ExportedObjects.h"
#include "bus/SurfaceRecordings.h"
#include "bus/UnreadReplies.h"

namespace platform {
class Form;
}

namespace bus {

class BusServer : public QDBusVirtualObject {
  Q_OBJECT

 public:
  BusServer(QDBusConnection connection, std::size_t objectLimit = kMaxObjects);
  ~BusServer() override;

  // Publishes the tree and claims the service name; false with a reason.
  bool Start(QString& error);
  // Lets go of every object (before the application goes).
  void Stop();

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

  // The exported object whose call or timer tick runs now; nullptr while
  // in-process work runs.
  const ExportedObject* CurrentRemote() const;
  // Makes `object` the current one and returns the previous.
  const automation::Object* SwapCurrent(const automation::Object* object);
  // The exported display whose hidden form this is, or nullptr.
  const automation::Object* DisplayOfForm(const platform::Form* form) const;
  // Emits a signal from an object's path: to everyone for a kept object,
  // else only to the connection that owns it.
  void EmitSignal(const ExportedObject& entry, const char* interface, const char* name, const QVariantList& arguments);

  std::size_t ObjectCount() const { return objects_.Count(); }

  // Hands each recording what its surface shows now: after every call and
  // every timer tick, so a frame lasts until the next change could come.
  void RecordFrames() { recordings_.RecordFrames(); }

 private slots:
  void NameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

 private:
  void Disconnected();
  // Lets go of a connection that leaves its replies unread, and of its objects.
  void Drop(const QString& name, std::int64_t unread);
  void Serve(const QDBusMessage& message);
  QDBusMessage Answer(const QDBusMessage& message);
  QDBusMessage Factory(const QDBusMessage& message);
  QDBusMessage Properties(const QDBusMessage& message, const ExportedObject& entry);
  QDBusMessage Typed(const QDBusMessage& message, const ExportedObject& entry);
  QDBusMessage Dispatch(const QDBusMessage& message, const ExportedObject& entry);
  QDBusMessage SurfaceCall(const QDBusMessage& message, const ExportedObject& entry);
  QDBusMessage HostedFormCall(const QDBusMessage& message, const ExportedObject& entry);
  QString IntrospectionOf(const QString& path, const QString& caller) const;

  const ExportedObject& Export(automation::ObjectRef object, ExportKind kind, const QString& owner, bool keep,
                               const std::string& formPath = {});
  QString PathFor(const automation::ObjectRef& object, const QString& caller);
  automation::ObjectRef Resolve(const QString& path, const QString& caller) const;
  void Retire(std::vector<ExportedObject> gone);

  QDBusConnection connection_;
  ExportedObjects objects_;
  const automation::Object* current_ = nullptr;
  std::unordered_map<const platform::Form*, const automation::Object*> displayForms_;
  CallerAdmission admission_;
  UnreadReplies unread_;
  SurfaceRecordings recordings_;
  bool started_ = false;
};

}  // namespace bus
