#pragma once
// The names under which the automation server appears on the bus.
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace bus {

inline constexpr const char* kServiceName = "org.tarnwick.Tarnwick95";
inline constexpr const char* kRootPath = "/org/tarnwick/Tarnwick95";
// Typed interfaces are this prefix and the interface's own name ("_CLCD").
inline constexpr const char* kInterfacePrefix = "org.tarnwick.Tarnwick95.";
inline constexpr const char* kFactoryInterface = "org.tarnwick.Tarnwick95.Factory";
inline constexpr const char* kDispatchInterface = "org.tarnwick.Tarnwick95.Dispatch";
inline constexpr const char* kSurfaceInterface = "org.tarnwick.Tarnwick95.Surface";
inline constexpr const char* kHostedFormInterface = "org.tarnwick.Tarnwick95.HostedForm";
inline constexpr const char* kErrorName = "org.tarnwick.Tarnwick95.Error";
inline constexpr const char* kDispIdAnnotation = "org.tarnwick.Tarnwick95.DispId";
inline constexpr const char* kDescriptionAnnotation = "org.freedesktop.DBus.Description";

// Members of the server's own interfaces.
inline constexpr const char* kCreateObject = "CreateObject";
inline constexpr const char* kCreateForm = "CreateForm";
inline constexpr const char* kObjects = "Objects";
inline constexpr const char* kGetIDsOfNames = "GetIDsOfNames";
inline constexpr const char* kInvoke = "Invoke";
inline constexpr const char* kTypeInfo = "TypeInfo";
inline constexpr const char* kRelease = "Release";
inline constexpr const char* kMessageBoxSignal = "MessageBox";
inline constexpr const char* kAutomationErrorSignal = "AutomationError";
inline constexpr const char* kSavePicture = "SavePicture";
inline constexpr const char* kImage = "Image";
inline constexpr const char* kStartRecording = "StartRecording";
inline constexpr const char* kStopRecording = "StopRecording";
inline constexpr const char* kAddControl = "AddControl";
// A hosted form's public routine and the signal that carries its notice.
inline constexpr const char* kFinishedSignal = "DorvelElectronicDisplay_Finished";

// The standard interfaces and errors of the bus, as the server answers them.
inline constexpr const char* kIntrospectableInterface = "org.freedesktop.DBus.Introspectable";
inline constexpr const char* kIntrospect = "Introspect";
inline constexpr const char* kPeerInterface = "org.freedesktop.DBus.Peer";
inline constexpr const char* kPing = "Ping";
inline constexpr const char* kGetMachineId = "GetMachineId";
inline constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
inline constexpr const char* kGet = "Get";
inline constexpr const char* kSet = "Set";
inline constexpr const char* kGetAll = "GetAll";
inline constexpr const char* kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
inline constexpr const char* kAccessDenied = "org.freedesktop.DBus.Error.AccessDenied";
inline constexpr const char* kUnknownObject = "org.freedesktop.DBus.Error.UnknownObject";
inline constexpr const char* kUnknownMethod = "org.freedesktop.DBus.Error.UnknownMethod";
inline constexpr const char* kUnknownInterface = "org.freedesktop.DBus.Error.UnknownInterface";
inline constexpr const char* kUnknownProperty = "org.freedesktop.DBus.Error.UnknownProperty";
inline constexpr const char* kPropertyReadOnly = "org.freedesktop.DBus.Error.PropertyReadOnly";
inline constexpr const char* kPropertyWriteOnly = "org.freedesktop.DBus.Error.PropertyWriteOnly";
inline constexpr const char* kLimitsExceeded = "org.freedesktop.DBus.Error.LimitsExceeded";

// Limits that keep one client from exhausting the server.
inline constexpr std::size_t kMaxObjects = 1000;
inline constexpr std::size_t kMaxStringBytes = 64 * 1024;
inline constexpr std::size_t kMaxArguments = 32;
inline constexpr std::size_t kMaxNames = 256;
// Surfaces being recorded at once (each holds its last pictures and a file).
inline constexpr std::size_t kMaxRecordings = 16;
// Image() replies: a bus refuses a message beyond its size limit (32 MiB by
// default) by dropping the connection that sent it, so a larger surface is
// read with SavePicture.
inline constexpr std::int64_t kMaxImageBytes = 16 * 1024 * 1024;
// What one connection may leave unread of what the server sent it, far
// below what a bus daemon queues for one client (1 GB on a desktop's session
// bus, 127 MiB by the daemon's own defaults) and four of the largest Image()
// replies.
inline constexpr std::int64_t kMaxUnreadBytes = 64 * 1024 * 1024;
// The same for all connections together: those bytes count against the
// server's own connection in the daemon, which stops reading it at 1 GB.
inline constexpr std::int64_t kMaxUnreadBytesOfAll = 256 * 1024 * 1024;
// All pictures together (surfaces, the cells of labels and buttons,
// recordings' frames): 64 M pixels, 256 MB.
inline constexpr std::int64_t kMaxSurfacePixels = 64 * 1024 * 1024;
// How long SavePicture and StartRecording wait for a pipe's reader to open
// it, and then for it to take each part of the picture.
inline constexpr std::chrono::milliseconds kOutputPatience{2000};

}  // namespace bus
