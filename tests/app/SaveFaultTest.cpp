// The monitor's save under faults from outside: system calls made to fail
// by strace, and a full tmpfs. After every failure the old file must be
// whole, no temporary file may be left, and the user must have been told
// (settings_save_helper checks the message box; the status and standard
// error are checked here).
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kOldFile = "; kept by hand\r\n[Other]\r\nKey = 1\r\n[Tarnwick]\r\nTop=1\r\nOnTop=-1\r\n";
// What a complete save of the helper's window makes of it.
constexpr const char* kNewFile =
    "; kept by hand\r\n[Other]\r\nKey = 1\r\n[Tarnwick]\r\nTop=1\r\nOnTop=-1\r\nLeft=4215\r\nHeight=2940\r\n"
    "Width=3645\r\n";

std::string ReadFile(const fs::path& path) {
  std::ostringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct Outcome {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string err;
};

// Runs a program with standard error caught in a file; leak checking is off
// because it cannot work in a process that is being traced.
Outcome RunProgram(const std::vector<std::string>& args, const fs::path& errFile) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = ::open("/dev/null", O_RDWR);
    if (err < 0 || null < 0) ::_exit(126);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(err, 2);
    ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
    ::setenv("LC_ALL", "C", 1);  // the reasons in the words this test compares
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  Outcome run;
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.err = ReadFile(errFile);
  return run;
}

class SaveFaultTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarnwick-fault-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    scratch_ = pattern;
    dir_ = scratch_ / "settings";
    fs::create_directory(dir_);
    file_ = dir_ / "Tarnwick.ini";
  }
  void TearDown() override { fs::remove_all(scratch_); }

  void WriteOldFile() const { std::ofstream(file_, std::ios::binary) << kOldFile; }
  std::vector<std::string> Helper(const std::string& reason = {}) const {
    std::vector<std::string> args = {SAVE_HELPER, file_.string()};
    if (!reason.empty()) args.push_back(reason);
    return args;
  }
  std::string Reported(int error) const {
    return "tarnwick: Cannot save the window settings to " + file_.string() + ": " + std::strerror(error) + ".\n";
  }

  fs::path scratch_, dir_, file_;
};

// strace is there and may trace here (a container can forbid ptrace).
std::optional<std::string> StraceUnusable(const fs::path& errFile) {
  const Outcome run = RunProgram({"strace", "-f", "-qq", "-o", "/dev/null", "true"}, errFile);
  if (run.status == 127) return "strace is not installed";
  if (run.status != 0) return "strace cannot trace here: " + run.err;
  return std::nullopt;
}

TEST_F(SaveFaultTest, EachFailingCallLeavesTheOldFileAndIsReported) {
  if (auto why = StraceUnusable(scratch_ / "probe.err")) GTEST_SKIP() << *why;
  struct Case {
    const char* name;
    std::vector<std::string> inject;  // the faults, as strace -e inject=... takes them
    int error;                        // 0 when the save must still succeed
  };
  // The file's contents are written with pwrite, so a full disk is shown by
  // failing those alone; failing every write would also fail the
  // sanitizers' own pipe writes. A failed linkat is a system without /proc,
  // where the save goes through a named temporary file instead.
  const Case cases[] = {
      {"write: disk full", {"pwrite64:error=ENOSPC"}, ENOSPC},
      {"fsync", {"fsync:error=EIO"}, EIO},
      {"rename", {"rename,renameat,renameat2:error=EIO"}, EIO},
      {"named temporary file, then its fsync", {"linkat:error=ENOENT", "fsync:error=EIO:when=2"}, EIO},
      {"named temporary file, then its write", {"linkat:error=ENOENT", "pwrite64:error=EDQUOT:when=2+"}, EDQUOT},
      {"named temporary file only", {"linkat:error=ENOENT"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteOldFile();
    std::vector<std::string> args = {"strace", "-f", "-qq", "-o", "/dev/null"};
    for (const std::string& fault : c.inject) args.insert(args.end(), {"-e", "inject=" + fault});
    const std::vector<std::string> helper = Helper(c.error != 0 ? std::strerror(c.error) : "");
    args.insert(args.end(), helper.begin(), helper.end());
    const Outcome run = RunProgram(args, scratch_ / "helper.err");
    if (c.error == 0) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(ReadFile(file_), kNewFile);
    } else {
      EXPECT_EQ(run.status, 1) << "1 is a reported failure, 3 a wrong message box: " << run.err;
      EXPECT_THAT(run.err, testing::HasSubstr(Reported(c.error)));
      EXPECT_EQ(ReadFile(file_), kOldFile);
    }
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"Tarnwick.ini"}) << "no temporary file is left";
  }
}

// All five values reach the disk in one rename, so a kill at any moment
// leaves either the old file or the new one.
TEST_F(SaveFaultTest, OneSaveIsOneReplacement) {
  if (auto why = StraceUnusable(scratch_ / "probe.err")) GTEST_SKIP() << *why;
  WriteOldFile();
  const fs::path trace = scratch_ / "trace";
  std::vector<std::string> args = {"strace", "-f", "-qq", "-o", trace.string(), "-e", "trace=rename,renameat,renameat2"};
  const std::vector<std::string> helper = Helper();
  args.insert(args.end(), helper.begin(), helper.end());
  const Outcome run = RunProgram(args, scratch_ / "helper.err");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(file_), kNewFile);
  std::istringstream lines(ReadFile(trace));
  std::vector<std::string> renames;
  for (std::string line; std::getline(lines, line);) {
    if (line.find(file_.string() + "\"") != std::string::npos) renames.push_back(line);
  }
  EXPECT_EQ(renames.size(), 1u) << ReadFile(trace);
}

// A save killed at any step (a logout, kill -9) leaves the old file whole;
// what it may leave behind is a named temporary file, and only in the last
// moment before the rename. The next save removes it.
TEST_F(SaveFaultTest, ASaveKilledAtAnyStepLeavesTheOldFileAndTheNextSaveClearsUp) {
  if (auto why = StraceUnusable(scratch_ / "probe.err")) GTEST_SKIP() << *why;
  for (const char* call : {"pwrite64", "fsync", "linkat", "rename"}) {
    SCOPED_TRACE(call);
    WriteOldFile();
    std::vector<std::string> args = {"strace", "-f", "-qq", "-o", "/dev/null", "-e",
                                     std::string("inject=") + call + ":signal=KILL"};
    const std::vector<std::string> helper = Helper();
    args.insert(args.end(), helper.begin(), helper.end());
    const Outcome killed = RunProgram(args, scratch_ / "helper.err");
    EXPECT_NE(killed.status, 0) << "the save was not killed";
    EXPECT_EQ(ReadFile(file_), kOldFile);
    const std::vector<std::string> left = Entries(dir_);
    if (std::string(call) == "rename") EXPECT_EQ(left.size(), 2u) << "the named temporary file stays behind";
    else EXPECT_EQ(left, std::vector<std::string>{"Tarnwick.ini"}) << "an unnamed file vanishes with its writer";

    const Outcome next = RunProgram(Helper(), scratch_ / "helper.err");
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(ReadFile(file_), kNewFile);
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"Tarnwick.ini"});
  }
}

// The kernel's own refusal, which root never meets: as root the helper runs
// as nobody (through setpriv), so the read-only folder and file are tried
// here too. Other users meet them in SettingsTest.
TEST_F(SaveFaultTest, AsAnotherUserAReadOnlyFolderOrFileIsReportedAndKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "the settings tests try these as this user";
  if (RunProgram({"setpriv", "--version"}, scratch_ / "probe.err").status != 0) GTEST_SKIP() << "setpriv is missing";
  constexpr uid_t kNobody = 65534;
  ASSERT_EQ(::chmod(scratch_.c_str(), 0755), 0);
  for (const bool folderReadOnly : {true, false}) {
    SCOPED_TRACE(folderReadOnly ? "read-only folder" : "read-only file");
    WriteOldFile();
    ASSERT_EQ(::chown(dir_.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(file_.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), folderReadOnly ? 0555 : 0755), 0);
    ASSERT_EQ(::chmod(file_.c_str(), folderReadOnly ? 0644 : 0444), 0);
    std::vector<std::string> args = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    const std::vector<std::string> helper = Helper(std::strerror(EACCES));
    args.insert(args.end(), helper.begin(), helper.end());
    const Outcome run = RunProgram(args, scratch_ / "helper.err");
    EXPECT_EQ(run.status, 1) << "1 is a reported failure, 3 a wrong message box: " << run.err;
    EXPECT_THAT(run.err, testing::HasSubstr(Reported(EACCES)));
    EXPECT_EQ(ReadFile(file_), kOldFile);
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"Tarnwick.ini"}) << "no temporary file is left";
    ::chmod(dir_.c_str(), 0755);
    ::chmod(file_.c_str(), 0644);
  }
}

// Mounts a tiny tmpfs on `dir` in a mount namespace of this process's own
// (a user namespace too when not root), so the mount vanishes with the
// process and nobody else sees it. The error text when it cannot.
std::optional<std::string> MountTinyTmpfs(const fs::path& dir) {
  if (::geteuid() == 0) {
    if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
  } else {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      return std::string("unshare(CLONE_NEWUSER | CLONE_NEWNS): ") + std::strerror(errno);
    }
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return std::string("making mounts private: ") + std::strerror(errno);
  }
  if (::mount("tarnwick-test", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") != 0) {
    return std::string("mounting a tmpfs: ") + std::strerror(errno);
  }
  return std::nullopt;
}

TEST_F(SaveFaultTest, AFullDiskLeavesTheOldFileAndIsReported) {
  if (auto why = MountTinyTmpfs(dir_)) GTEST_SKIP() << "cannot mount a tmpfs for the test: " << *why;
  WriteOldFile();
  {
    // Fill the file system to its last byte.
    std::ofstream filler(dir_ / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
  }
  const Outcome run = RunProgram(Helper(std::strerror(ENOSPC)), scratch_ / "helper.err");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_THAT(run.err, testing::HasSubstr(Reported(ENOSPC)));
  EXPECT_EQ(ReadFile(file_), kOldFile);
  EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"Tarnwick.ini", "filler"}));

  // With room again the same save goes through.
  fs::remove(dir_ / "filler");
  const Outcome again = RunProgram(Helper(), scratch_ / "helper.err");
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(ReadFile(file_), kNewFile);
  ::umount2(dir_.c_str(), MNT_DETACH);
}

}  // namespace
