#pragma once
// Running the real programs and the X tools from a test: a child with its own
// environment, its output in a file, waited for with a time limit.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace desktop_test {

// The test's own environment with `changes` applied; an empty value unsets.
using Environment = std::map<std::string, std::string>;

struct Child {
  pid_t pid = -1;
  std::string outputPath;  // stdout and stderr together
};

Child Spawn(const std::vector<std::string>& argv, const Environment& changes, const std::string& outputPath);
// The exit status, or nothing when the child had not ended in time (it is
// then killed). A child ended by a signal gives 128 + the signal.
std::optional<int> WaitFor(Child& child, std::chrono::milliseconds limit);
// Ends a child as a session's end does: SIGTERM, then killed when it has not
// ended within `grace`. A child not running is left as it is.
void Stop(Child& child, std::chrono::milliseconds grace);

struct Result {
  int status = -1;
  std::string output;
};
// Runs to the end (10 s at most) and returns the status and output.
Result RunToEnd(const std::vector<std::string>& argv, const Environment& changes = {});

bool Installed(const std::string& tool);
std::string ReadFile(const std::string& path);
// Asks `probe` until it answers true or `limit` passes.
bool Eventually(const std::function<bool()>& probe, std::chrono::milliseconds limit);

// A fresh temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Whether every tool is installed; the missing ones are added to `missing`.
bool HasTools(const std::vector<std::string>& tools, std::string& missing);

// The value of `key` in the settings file's text, or nothing.
std::optional<std::string> Key(const std::string& text, const std::string& key);

}  // namespace desktop_test
