#pragma once
// The names under which the automation server appears on the bus.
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
// All pictures of all surfaces together: 64 M pixels, 256 MB.
inline constexpr std::int64_t kMaxSurfacePixels = 64 * 1024 * 1024;

}  // namespace bus
