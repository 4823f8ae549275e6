/*
 * Makes the session's folders; destruction stops the compositor before deleting files it may still
 * be using.
 */
#include "tests/desktop/CompositorSession.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

namespace desktop_test {

using namespace std::chrono_literals;

CompositorSession::CompositorSession(const std::string& name) {
  std::string pattern = "/tmp/tarnwick-" + name + "-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern names the real folder only after this succeeds.
  if (mkdtemp(pattern.data()) == nullptr) {
    why_ = "no temporary folder";
    return;
  }
  folder_ = pattern;
  runtime_ = folder_ + "/runtime";
  mkdir(runtime_.c_str(), 0700);
}

CompositorSession::~CompositorSession() {
  End();
  // folder_ is empty when the constructor could make none.
  if (!folder_.empty()) std::filesystem::remove_all(folder_);
}

void CompositorSession::End() { Stop(compositor_, 10s); }

}  // namespace desktop_test
