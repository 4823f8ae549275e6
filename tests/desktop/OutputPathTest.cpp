// What the programs' output paths do with what is already there: "-" and a
// pipe or a character device are written in place; a directory, a block
// device or a socket is refused with status 1 and left alone; a symbolic
// link is followed and kept; a regular file is replaced whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/desktop/Processes.h"

namespace desktop_test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kMonitor = TARNWICK_MONITOR;
constexpr const char* kGallery = TARNWICK_GALLERY;
constexpr const char* kSign = TARNWICK_SIGN;
constexpr const char* kWidgets = TARNWICK_WIDGETS;

const std::string kPng = "\x89PNG\r\n\x1a\n";
const std::string kGif = "GIF89a";

class Folder {
 public:
  std::string operator/(const std::string& name) const { return folder_.path() + "/" + name; }
  // Every name in the folder but the run's own output files.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
      const std::string name = entry.path().filename().string();
      if (name != "stdout" && name != "stderr") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  TempFolder folder_;
};

struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs a program offscreen with its standard output and error kept apart.
Outcome RunProgram(const Folder& folder, std::vector<std::string> argv) {
  const std::string outPath = folder / "stdout", errPath = folder / "stderr";
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  Child child;
  child.pid = fork();
  if (child.pid == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int none = open("/dev/null", O_RDONLY);
    dup2(out, 1);
    dup2(err, 2);
    dup2(none, 0);
    execv(args[0], args.data());
    _exit(127);
  }
  Outcome run;
  run.status = WaitFor(child, 60s).value_or(-1);
  run.out = ReadFile(outPath);
  run.err = ReadFile(errPath);
  return run;
}

std::string KindOf(const std::string& path, bool followLink = false) {
  struct stat info {};
  if ((followLink ? stat(path.c_str(), &info) : lstat(path.c_str(), &info)) != 0) return "missing";
  if (S_ISREG(info.st_mode)) return "file";
  if (S_ISLNK(info.st_mode)) return "link";
  if (S_ISDIR(info.st_mode)) return "directory";
  if (S_ISFIFO(info.st_mode)) return "fifo";
  if (S_ISCHR(info.st_mode)) return "character device";
  if (S_ISBLK(info.st_mode)) return "block device";
  if (S_ISSOCK(info.st_mode)) return "socket";
  return "other";
}

// Reads a FIFO to its end on a thread of its own while a program writes it.
class FifoReader {
 public:
  explicit FifoReader(std::string path) : path_(std::move(path)) {
    thread_ = std::thread([this] { bytes_ = ReadFile(path_); });
  }
  // Once the writer is done: a writer that never came is stood in for, so
  // the reader sees the end either way.
  std::string Bytes() {
    const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
    thread_.join();
    return bytes_;
  }

 private:
  std::string path_;
  std::string bytes_;
  std::thread thread_;
};

TEST(OutputPaths, ADashWritesTheScreenshotToStandardOutputInEachProgram) {
  Folder folder;
  for (const char* program : {kMonitor, kGallery, kSign, kWidgets}) {
    SCOPED_TRACE(program);
    const Outcome run = RunProgram(folder, {program, "--screenshot", "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, kPng.size()), kPng);
    EXPECT_EQ(folder.Names(), std::vector<std::string>());
  }
  const Outcome recorded = RunProgram(folder, {kSign, "--record", "-", "--format", "gif", "--ticks", "3", "--columns", "8"});
  EXPECT_EQ(recorded.status, 0) << recorded.err;
  EXPECT_EQ(recorded.out.substr(0, kGif.size()), kGif);
}

// A pipe and a character device are written in place, in one pass, and stay
// what they were. A device that refuses the bytes is reported.
TEST(OutputPaths, APipeOrACharacterDeviceIsWrittenInPlace) {
  Folder folder;
  const std::string fifo = folder / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
  const std::vector<std::vector<std::string>> writers = {
      {kSign, "--screenshot", fifo, "--columns", "8"},
      {kSign, "--record", fifo, "--format", "gif", "--ticks", "3", "--columns", "8"},
  };
  for (const auto& argv : writers) {
    SCOPED_TRACE(argv[1]);
    FifoReader reader(fifo);
    const Outcome run = RunProgram(folder, argv);
    const std::string bytes = reader.Bytes();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(bytes.substr(0, 6), argv[1] == "--record" ? kGif : kPng.substr(0, 6));
    EXPECT_EQ(KindOf(fifo), "fifo");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"pipe"});
  }

  const std::string null = folder / "null", full = folder / "full";
  if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 || mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
    GTEST_SKIP() << "character devices cannot be made here (mknod: " << std::strerror(errno) << ")";
  }
  const int probe = open(full.c_str(), O_WRONLY);
  if (probe < 0) GTEST_SKIP() << "a character device made here cannot be opened (" << std::strerror(errno) << ")";
  close(probe);
  const Outcome intoNull = RunProgram(folder, {kSign, "--screenshot", null, "--columns", "8"});
  EXPECT_EQ(intoNull.status, 0) << intoNull.err;
  EXPECT_EQ(KindOf(null), "character device");
  const Outcome intoFull = RunProgram(folder, {kSign, "--screenshot", full, "--columns", "8"});
  EXPECT_EQ(intoFull.status, 1);
  EXPECT_NE(intoFull.err.find(full), std::string::npos) << intoFull.err;
  EXPECT_NE(intoFull.err.find(std::strerror(ENOSPC)), std::string::npos) << intoFull.err;
  EXPECT_EQ(KindOf(full), "character device");
}

// What cannot hold a picture is refused with the path and the reason, and
// nothing in the folder is made, removed or changed.
TEST(OutputPaths, ADirectoryABlockDeviceOrASocketIsRefusedAndLeftAlone) {
  Folder folder;
  struct Case {
    const char* name;
    const char* kind;
    std::function<bool(const std::string&)> make;
  };
  const Case cases[] = {
      {"folder", "directory", [](const std::string& p) { return mkdir(p.c_str(), 0700) == 0; }},
      {"socket", "socket",
       [](const std::string& p) {
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::strncpy(address.sun_path, p.c_str(), sizeof address.sun_path - 1);
         const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         close(fd);
         return bound;
       }},
      // Device 0, 0 has no driver, so even a writer that got past the
      // refusal would write nowhere.
      {"block", "block device",
       [](const std::string& p) { return mknod(p.c_str(), S_IFBLK | 0600, makedev(0, 0)) == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / c.name;
    if (!c.make(path)) {
      std::cout << "[  SKIPPED ] no " << c.kind << " can be made here: " << std::strerror(errno) << '\n';
      continue;
    }
    const std::vector<std::string> before = folder.Names();
    for (const std::vector<std::string>& argv :
         {std::vector<std::string>{kSign, "--screenshot", path, "--columns", "8"},
          std::vector<std::string>{kSign, "--record", path, "--format", "gif", "--ticks", "3", "--columns", "8"}}) {
      const Outcome run = RunProgram(folder, argv);
      EXPECT_EQ(run.status, 1) << argv[1];
      EXPECT_NE(run.err.find(path + ": a " + std::string(c.kind) + " is there"), std::string::npos) << run.err;
      EXPECT_EQ(KindOf(path), c.kind);
      EXPECT_EQ(folder.Names(), before);
    }
  }
  EXPECT_TRUE(fs::is_empty(folder / "folder"));
}

// A link is followed: the file it names is replaced (made, if it is not
// there yet) and the link stays; a link to a pipe writes into the pipe.
TEST(OutputPaths, ALinkIsFollowedAndKept) {
  Folder folder;
  ASSERT_EQ(symlink("picture", (folder / "shot").c_str()), 0);
  ASSERT_EQ(symlink("animation.gif", (folder / "recording.gif").c_str()), 0);
  for (int round = 0; round < 2; ++round) {  // first to a missing file, then over it
    SCOPED_TRACE(round);
    const Outcome shot = RunProgram(folder, {kSign, "--screenshot", folder / "shot", "--columns", "8"});
    EXPECT_EQ(shot.status, 0) << shot.err;
    EXPECT_EQ(KindOf(folder / "shot"), "link");
    EXPECT_EQ(ReadFile(folder / "picture").substr(0, kPng.size()), kPng);
    const Outcome recording = RunProgram(folder, {kSign, "--record", folder / "recording.gif", "--columns", "8", "--ticks", "2"});
    EXPECT_EQ(recording.status, 0) << recording.err;
    EXPECT_EQ(KindOf(folder / "recording.gif"), "link");
    EXPECT_EQ(ReadFile(folder / "animation.gif").substr(0, kGif.size()), kGif);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"animation.gif", "picture", "recording.gif", "shot"}));
  }

  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink("pipe", (folder / "to-pipe").c_str()), 0);
  FifoReader reader(folder / "pipe");
  const Outcome run = RunProgram(folder, {kSign, "--screenshot", folder / "to-pipe", "--columns", "8"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(reader.Bytes().substr(0, kPng.size()), kPng);
  EXPECT_EQ(KindOf(folder / "to-pipe"), "link");
  EXPECT_EQ(KindOf(folder / "pipe"), "fifo");
}

// A regular file is replaced, not written over: another name for the old
// file keeps the old bytes, and no temporary file is left.
TEST(OutputPaths, ARegularFileIsReplacedWhole) {
  Folder folder;
  const std::string shot = folder / "shot.png", old = folder / "old";
  { std::ofstream(shot) << "old bytes"; }
  ASSERT_EQ(link(shot.c_str(), old.c_str()), 0);
  ASSERT_EQ(chmod(shot.c_str(), 0640), 0);
  const Outcome run = RunProgram(folder, {kSign, "--screenshot", shot, "--columns", "8"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(shot).substr(0, kPng.size()), kPng);
  EXPECT_EQ(ReadFile(old), "old bytes");
  struct stat info {};
  ASSERT_EQ(stat(shot.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"old", "shot.png"}));
}

}  // namespace
}  // namespace desktop_test
