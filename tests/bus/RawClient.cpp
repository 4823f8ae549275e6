/*
 * Speaks just enough of the D-Bus wire protocol over a Unix socket to send method calls without a
 * D-Bus library. The constructor connects, authenticates and sends Hello; Call() then marshals
 * each message with Writer. Only the authentication answer is read. A failed step closes the
 * socket and leaves fd_ at -1, after which Call() does nothing.
 */
#include "RawClient.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace bus_test {

namespace {

// Little-endian marshalling of the few types a call needs.
class Writer {
 public:
  std::vector<char> bytes;

  // Padding counts from the start of `bytes`, so a separately built body stays aligned only if it
  // is placed at a multiple of 8.
  void Align(std::size_t to) {
    while (bytes.size() % to) bytes.push_back(0);
  }
  void Byte(std::uint8_t value) { bytes.push_back(static_cast<char>(value)); }
  void Uint32(std::uint32_t value) {
    Align(4);
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void PatchUint32(std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
  }
  void String(const std::string& text) {
    Uint32(static_cast<std::uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    Byte(0);
  }
  void Signature(const std::string& text) {
    Byte(static_cast<std::uint8_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    Byte(0);
  }
  // A header field is a structure of a code and a variant: 8-byte alignment, the code, the value's
  // signature, the value. Type 'g' has a one-byte length, while 'o' and 's' share the four-byte
  // form.
  void Field(std::uint8_t code, const char* type, const std::string& value) {
    Align(8);
    Byte(code);
    Signature(type);
    if (type[0] == 'g') {
      Signature(value);
    } else {
      String(value);
    }
  }
};

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the test.
    const ssize_t written = ::send(fd, data, size, MSG_NOSIGNAL);
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

std::string ReadLine(int fd) {
  std::string line;
  char c = 0;
  // Reads single bytes so that nothing beyond the line is consumed.
  while (line.size() < 512 && ::read(fd, &c, 1) == 1) {
    line += c;
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) break;
  }
  return line;
}

}  // namespace

RawClient::RawClient(const std::string& address) {
  const std::size_t start = address.find("path=");
  if (start == std::string::npos) return;
  // For "unix:path=/tmp/x,guid=ab", start is 5 and the comma at 16, leaving 6 characters:
  // "/tmp/x". Without a comma the rest is taken.
  const std::string path = address.substr(start + 5, address.find(',', start) - start - 5);
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  if (path.size() >= sizeof where.sun_path) return;
  std::memcpy(where.sun_path, path.c_str(), path.size() + 1);
  fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  if (::connect(fd_, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
    Close();
    return;
  }
  std::string uid = std::to_string(::geteuid()), hex;
  // EXTERNAL wants the decimal uid's characters in hex: 1000 becomes "31303030".
  for (char digit : uid) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(digit));
    hex += pair;
  }
  // The protocol opens with a zero byte, added separately because a literal would end at it.
  const std::string auth = std::string(1, '\0') + "AUTH EXTERNAL " + hex + "\r\n";
  if (!WriteAll(fd_, auth.data(), auth.size()) || ReadLine(fd_).rfind("OK ", 0) != 0 ||
      !WriteAll(fd_, "BEGIN\r\n", 7)) {
    Close();
    return;
  }
  // The daemon requires Hello before any other call.
  Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello");
}

RawClient::~RawClient() { Close(); }

void RawClient::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void RawClient::Call(const std::string& destination, const std::string& path, const std::string& interface,
                     const std::string& member, const std::vector<Argument>& arguments) {
  if (fd_ < 0) return;
  std::string signature;
  Writer body;
  for (const Argument& argument : arguments) {
    if (const auto* text = std::get_if<std::string>(&argument)) {
      signature += 's';
      body.String(*text);
    } else {
      signature += 'b';
      body.Uint32(std::get<bool>(argument) ? 1 : 0);
    }
  }
  Writer message;
  message.Byte('l');
  message.Byte(1);  // a method call
  message.Byte(0);
  message.Byte(1);  // protocol version
  message.Uint32(static_cast<std::uint32_t>(body.bytes.size()));
  // Incremented first, as zero is not a valid serial.
  message.Uint32(++serial_);
  const std::size_t lengthAt = message.bytes.size();
  message.Uint32(0);
  const std::size_t fieldsAt = message.bytes.size();  // 16: already aligned to 8
  message.Field(1, "o", path);
  if (!interface.empty()) message.Field(2, "s", interface);
  message.Field(3, "s", member);
  message.Field(6, "s", destination);
  if (!signature.empty()) message.Field(8, "g", signature);
  // Patched before the padding below, since the length must not include it.
  message.PatchUint32(lengthAt, static_cast<std::uint32_t>(message.bytes.size() - fieldsAt));
  message.Align(8);
  message.bytes.insert(message.bytes.end(), body.bytes.begin(), body.bytes.end());
  if (!WriteAll(fd_, message.bytes.data(), message.bytes.size())) Close();
}

}  // namespace bus_test
