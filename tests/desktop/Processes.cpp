/*
 * Starts programs as child processes and collects their results. Spawn forks and execs with an
 * edited copy of the environment and sends stdout and stderr to one file; WaitFor polls and reaps;
 * RunToEnd chains the two over a temporary file. They share the Child's pid: above zero it means
 * started and not yet reaped, and WaitFor sets it back to -1. The other helpers find tools, read
 * files, poll a condition and own a temporary folder.
 */
#include "tests/desktop/Processes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

extern char** environ;

namespace desktop_test {

namespace {

std::vector<std::string> MergedEnvironment(const Environment& changes) {
  std::map<std::string, std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // Split at the first "=" only, so "A=b=c" gives the name A and the value "b=c".
    const auto equals = text.find('=');
    if (equals != std::string::npos) merged[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : changes) {
    if (value.empty()) merged.erase(name); else merged[name] = value;
  }
  std::vector<std::string> result;
  for (const auto& [name, value] : merged) result.push_back(name + "=" + value);
  return result;
}

}  // namespace

Child Spawn(const std::vector<std::string>& argv, const Environment& changes, const std::string& outputPath) {
  // args and envp below only point into argv and this vector, so both must stay unchanged until
  // the exec. Building them before the fork leaves the child little more than system calls to
  // make.
  std::vector<std::string> environment = MergedEnvironment(changes);
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  Child child;
  child.outputPath = outputPath;
  child.pid = fork();
  if (child.pid == 0) {
    const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int none = open("/dev/null", O_RDONLY);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
    }
    if (none >= 0) dup2(none, 0);
    // The program is looked up in this process's own PATH, not in one given by `changes`. execvpe
    // returns only on failure, which the parent then sees as status 127.
    execvpe(args[0], args.data(), envp.data());
    _exit(127);
  }
  return child;
}

std::optional<int> WaitFor(Child& child, std::chrono::milliseconds limit) {
  if (child.pid <= 0) return std::nullopt;
  const auto end = std::chrono::steady_clock::now() + limit;
  int status = 0;
  // WNOHANG makes waitpid return 0 while the child still runs. A limit of 0 therefore still
  // collects a child that has already ended and kills one that has not.
  while (waitpid(child.pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(child.pid, SIGKILL);
      waitpid(child.pid, &status, 0);
      child.pid = -1;
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Once reaped, the number may be given to another process, so it is forgotten before a later
  // call could signal it.
  child.pid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void Stop(Child& child, std::chrono::milliseconds grace) {
  if (child.pid <= 0) return;
  kill(child.pid, SIGTERM);
  WaitFor(child, grace);
}

Result RunToEnd(const std::vector<std::string>& argv, const Environment& changes) {
  char pattern[] = "/tmp/tarnwick-run-XXXXXX";
  const int fd = mkstemp(pattern);
  // mkstemp is needed only to reserve a unique name; Spawn opens the file again by its path.
  if (fd >= 0) close(fd);
  Child child = Spawn(argv, changes, pattern);
  Result result;
  result.status = WaitFor(child, std::chrono::seconds(30)).value_or(-1);
  result.output = ReadFile(pattern);
  unlink(pattern);
  return result;
}

bool Installed(const std::string& tool) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':'))
    if (!folder.empty() && access((folder + "/" + tool).c_str(), X_OK) == 0) return true;
  return false;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Eventually(const std::function<bool()>& probe, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // The probe runs at least once, and the time is checked only after it fails, so a slow probe can
  // overrun the limit and still succeed.
  while (!probe()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-desktop-XXXXXX").string();
  // mkdtemp fills in the X's in place. On failure path_ stays empty, which the destructor takes as
  // nothing to remove.
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempFolder::~TempFolder() {
  if (!path_.empty()) std::filesystem::remove_all(path_);
}

bool HasTools(const std::vector<std::string>& tools, std::string& missing) {
  for (const auto& tool : tools)
    if (!Installed(tool)) missing += (missing.empty() ? "" : ", ") + tool;
  return missing.empty();
}

std::optional<std::string> Key(const std::string& text, const std::string& key) {
  std::smatch match;
  // The key must start a line and the value stops before a carriage return: "Top=1500\r\n" gives
  // "1500" for Top.
  if (!std::regex_search(text, match, std::regex("(^|\n)" + key + "=([^\r\n]*)"))) return std::nullopt;
  return match[2].str();
}

}  // namespace desktop_test
