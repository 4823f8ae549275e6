#pragma once
// A bus client on a socket of its own that reads nothing: it authenticates,
// says Hello and sends calls, and leaves every answer unread, as a client
// that has stopped reading would. Arguments are strings and booleans.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace bus_test {

class RawClient {
 public:
  using Argument = std::variant<std::string, bool>;
  // `address` as the daemon prints it ("unix:path=...,guid=...").
  explicit RawClient(const std::string& address);
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool Connected() const { return fd_ >= 0; }
  void Call(const std::string& destination, const std::string& path, const std::string& interface,
            const std::string& member, const std::vector<Argument>& arguments = {});
  void Close();

 private:
  int fd_ = -1;
  std::uint32_t serial_ = 0;
};

}  // namespace bus_test
