/*
 * Exercises the reading and writing of INI files on real files in a temporary directory. A typical
 * test writes a file byte for byte, calls the profile functions, then compares the whole file, the
 * error or the number of directory entries, so a stray temporary file or a changed line ending
 * shows. The fixture redirects HOME and XDG_CONFIG_HOME, which decide where bare file names lead,
 * and its guards put them back after TearDown.
 */
#include "platform/os/PrivateProfile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Puts an environment variable back as it was.
class EnvironmentGuard {
 public:
  explicit EnvironmentGuard(const char* name) : name_(name) {
    // The value is copied because a later setenv may invalidate the pointer from getenv. A
    // variable that was not set leaves old_ empty, and the destructor then unsets it instead of
    // giving it an empty value.
    if (const char* value = std::getenv(name)) old_ = value;
  }
  ~EnvironmentGuard() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  EnvironmentGuard(const EnvironmentGuard&) = delete;
  EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the guard; the fixture passes string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

// Every test works in a fresh temporary directory that also serves as the
// configuration and home directory, so nothing touches the real ~/.config.
class PrivateProfile : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/tarnwick-profile-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ::setenv("HOME", dir_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config" / "nested").c_str(), 1);
  }
  void TearDown() override {
    // The override would last into the next test, so it is cleared here even for tests that never
    // set it.
    SetProfileFileOverride({});
    fs::remove_all(dir_);
  }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  static void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string ReadFile(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
  }
  std::size_t EntriesIn(const fs::path& dir) const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }

  fs::path dir_;
  // Members are built before SetUp and destroyed after TearDown, so the guards record the
  // variables before they are redirected.
  EnvironmentGuard home_{"HOME"};
  EnvironmentGuard config_{"XDG_CONFIG_HOME"};
};

// A value that is present but not numeric gives 0, while an empty or missing one gives the
// default, 77. Large numbers keep their low 32 bits, read as signed: 99999999999 - 23 x 4294967296
// = 1215752191, and 4294967295 becomes -1. Quotes and leading blanks are skipped, and reading
// stops at the first character that is no digit, so 2940.75 gives 2940.
TEST_F(PrivateProfile, ReadsTheLeadingInteger) {
  const std::string path = PathOf("values.ini");
  WriteFile(path,
            "[Tarnwick]\r\nPlain=2940\r\nNegative=-1\r\nPlus=+5\r\nBlanks=\" -7\"\r\nTrailing=12abc\r\n"
            "Word=abc\r\nEmpty=\r\nHuge=99999999999\r\nAllOnes=4294967295\r\nFraction=2940.75\r\n"
            "Sign=-\r\nOnTop=1\r\nWide=70000");
  struct Case {
    const char* key;
    LONG expected;
  };
  for (const Case& c : {Case{"Plain", 2940}, Case{"Negative", -1}, Case{"Plus", 5}, Case{"Blanks", -7},
                        Case{"Trailing", 12}, Case{"Word", 0}, Case{"Empty", 77}, Case{"Huge", 1215752191},
                        Case{"AllOnes", -1}, Case{"Fraction", 2940}, Case{"Sign", 0}, Case{"OnTop", 1},
                        Case{"Wide", 70000}, Case{"Missing", 77}}) {
    EXPECT_EQ(GetPrivateProfileIntA("tarnwick", c.key, 77, path.c_str()), c.expected) << c.key;
  }
  EXPECT_EQ(GetPrivateProfileIntA("Tarnwick", "Plain", 77, PathOf("absent.ini").c_str()), 77);
}

// Neither config nor nested exists yet, so the first write has to create both levels. New keys are
// appended, which makes the order of the calls the order in the file, and a new file gets plain
// line feeds.
TEST_F(PrivateProfile, FirstRunCreatesTheDirectoryAndTheFiveKeysInOrder) {
  for (const auto& [key, value] : {std::pair{"Top", "1200"}, std::pair{"Left", "-300"}, std::pair{"Height", "2940"},
                                   std::pair{"Width", "4800"}, std::pair{"OnTop", "0"}}) {
    ASSERT_TRUE(WritePrivateProfileStringA("Tarnwick", key, value, "Tarnwick.ini")) << key;
  }
  const std::string path = (dir_ / "config" / "nested" / "Tarnwick.ini").string();
  EXPECT_EQ(ProfileFilePath("Tarnwick.ini"), path);
  EXPECT_EQ(ReadFile(path), "[Tarnwick]\nTop=1200\nLeft=-300\nHeight=2940\nWidth=4800\nOnTop=0\n");
  EXPECT_EQ(GetPrivateProfileIntA("Tarnwick", "Left", 0, "Tarnwick.ini"), -300);
}

// The first section whose name matches, whatever its case, takes all the changes, so the second
// [Tarnwick] keeps Top=99. A replaced value keeps the key's own spelling and spacing (top = 1200)
// but not its quotes. New keys go to the end of that section with the file's CRLF endings, and the
// unfinished last line stays unfinished.
TEST_F(PrivateProfile, SavingKeepsEverythingElseOfTheFile) {
  const std::string path = PathOf("Tarnwick.ini");
  const std::string before =
      "; written by hand\r\n[Other]\r\nKey = kept  \r\n\r\n[TARNWICK]\r\ntop = 10\r\nWidth=\"5\"\r\n"
      "[Tarnwick]\r\nTop=99\r\n[Last]\r\nx";
  WriteFile(path, before);
  for (const auto& [key, value] : {std::pair{"Top", "1200"}, std::pair{"Left", "-300"}, std::pair{"Height", "2940"},
                                   std::pair{"Width", "4800"}, std::pair{"OnTop", "-1"}}) {
    ASSERT_TRUE(WritePrivateProfileStringA("Tarnwick", key, value, path.c_str())) << key;
  }
  EXPECT_EQ(ReadFile(path),
            "; written by hand\r\n[Other]\r\nKey = kept  \r\n\r\n[TARNWICK]\r\ntop = 1200\r\nWidth=4800\r\n"
            "Left=-300\r\nHeight=2940\r\nOnTop=-1\r\n[Tarnwick]\r\nTop=99\r\n[Last]\r\nx");
}

TEST_F(PrivateProfile, KeepsTheFilesPermissionsAndLinks) {
  const std::string target = PathOf("real.ini");
  const std::string link = PathOf("link.ini");
  WriteFile(target, "[T]\nA=1\n");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  fs::create_symlink(target, link);

  // A rename onto link.ini itself would turn the link into a plain file, and a replacement file
  // would lose the mode 0640 unless it is carried over.
  ASSERT_TRUE(WritePrivateProfileStringA("T", "A", "2", link.c_str()));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(target), "[T]\nA=2\n");
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(EntriesIn(dir_), 2u);  // no temporary file left behind
}

// A link to a file not made yet: the file is made where the link points
// (relative links from the link's own folder) and the link stays a link.
TEST_F(PrivateProfile, MakesTheFileALinkPointsToAndKeepsTheLink) {
  fs::create_directories(dir_ / "real" / "deeper");
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it holds
    std::string created;
  };
  const Case cases[] = {
      {"relative", {{"a.ini", "real/a-target.ini"}}, "real/a-target.ini"},
      {"absolute", {{"b.ini", PathOf("real/b-target.ini")}}, "real/b-target.ini"},
      // The second link is read from the folder the first one points into.
      {"chain", {{"c.ini", "real/c-hop.ini"}, {"real/c-hop.ini", "deeper/../deeper/c-target.ini"}},
       "real/deeper/c-target.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [link, target] : c.links) fs::create_symlink(target, dir_ / link);
    const std::string path = PathOf(c.links.front().first);
    ASSERT_TRUE(WritePrivateProfileStringA("T", "A", "1", path.c_str()));
    // is_symlink looks at the link itself and does not follow it, so it still tells a link from a
    // file now that the target exists.
    for (const auto& link : c.links) EXPECT_TRUE(fs::is_symlink(dir_ / link.first)) << link.first;
    EXPECT_EQ(ReadFile(PathOf(c.created)), "[T]\nA=1\n");
    EXPECT_EQ(GetPrivateProfileIntA("T", "A", 0, path.c_str()), 1);
  }
}

// The links point at each other, so following them never reaches a file and has to end in an
// error. The two entries counted are the links themselves.
TEST_F(PrivateProfile, RefusesALoopOfLinksAndWritesNothing) {
  fs::create_symlink("loop-b.ini", dir_ / "loop-a.ini");
  fs::create_symlink("loop-a.ini", dir_ / "loop-b.ini");
  const ProfileValue values[] = {{"A", "1"}};
  const FileWrite written = WritePrivateProfileValues("T", values, PathOf("loop-a.ini").c_str());
  EXPECT_EQ(written.error, ELOOP);
  EXPECT_EQ(EntriesIn(dir_), 2u);
}

// Several keys go to disk in one replacement, so either all are new or none:
// a pair that cannot be written stops the others too.
TEST_F(PrivateProfile, WritesSeveralKeysAllOrNothing) {
  const std::string path = PathOf("Tarnwick.ini");
  WriteFile(path, "[Tarnwick]\r\nTop=1\r\n");
  const ProfileValue good[] = {{"Top", "2460"}, {"Left", "-40000"}, {"OnTop", "0"}};
  const FileWrite written = WritePrivateProfileValues("Tarnwick", good, path.c_str());
  ASSERT_TRUE(written);
  EXPECT_EQ(written.path, path);
  EXPECT_EQ(ReadFile(path), "[Tarnwick]\r\nTop=2460\r\nLeft=-40000\r\nOnTop=0\r\n");

  // Top=7 could be written by itself, but the line break in the second value would start a new
  // section, so the whole set is refused and Top stays 2460.
  const ProfileValue bad[] = {{"Top", "7"}, {"Left", "8\n[Injected]"}};
  EXPECT_EQ(WritePrivateProfileValues("Tarnwick", bad, path.c_str()).error, EINVAL);
  EXPECT_EQ(ReadFile(path), "[Tarnwick]\r\nTop=2460\r\nLeft=-40000\r\nOnTop=0\r\n");
}

// A save killed after naming its temporary file leaves it behind; the next
// save removes those of writers that are gone and nothing else.
TEST_F(PrivateProfile, RemovesStaleTemporaryFilesOfDeadWriters) {
  // A child that has ended and been waited for leaves a process number that no living process
  // holds. Without waitpid it would stay a zombie whose number is still in use. _exit keeps the
  // child from running the test program's exit handlers.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string dead = std::to_string(child);

  const std::string path = PathOf("Tarnwick.ini");
  WriteFile(path, "[T]\nA=1\n");
  // A temporary name is the file's name, then .tmp-, the writer's process number and a number; the
  // whole name must have this shape before the file is removed.
  const std::vector<std::string> stale = {"Tarnwick.ini.tmp-" + dead + "-0", "Tarnwick.ini.tmp-" + dead + "-12"};
  const std::vector<std::string> kept = {
      "Tarnwick.ini.tmp-1-0",                  // a writer that is alive
      "Other.ini.tmp-" + dead + "-0",           // another file's
      "Tarnwick.ini.tmp-" + dead + "-x",        // not a name we make
      "Tarnwick.ini.tmp-" + dead,               // nor this
      "Tarnwick.ini.tmp-" + dead + "-3.bak",   // nor this
  };
  for (const auto& name : stale) WriteFile(PathOf(name), "[T]\nA=half");
  for (const auto& name : kept) WriteFile(PathOf(name), "x");
  fs::create_directory(dir_ / ("Tarnwick.ini.tmp-" + dead + "-7"));  // not a file

  ASSERT_TRUE(WritePrivateProfileStringA("T", "A", "2", path.c_str()));
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(PathOf(name))) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(PathOf(name))) << name;
  EXPECT_TRUE(fs::exists(dir_ / ("Tarnwick.ini.tmp-" + dead + "-7")));
  EXPECT_EQ(ReadFile(path), "[T]\nA=2\n");
}

// The kernel lets root write any file, so the refusal is shown through the
// platform's access check standing in for it.
TEST_F(PrivateProfile, AFileTheUserMayNotWriteIsNotReplaced) {
  // Refuses each path and records it, so the test sees both the refusal and which file was asked
  // about.
  struct Refusing : WriteAccess {
    int Check(const std::string& path) override {
      asked.push_back(path);
      return EACCES;
    }
    std::vector<std::string> asked;
  } refusing;
  SetWriteAccess(&refusing);
  const std::string target = PathOf("real.ini");
  WriteFile(target, "[T]\nA=1\n");
  fs::create_symlink("real.ini", dir_ / "link.ini");
  const ProfileValue values[] = {{"A", "2"}};
  const FileWrite written = WritePrivateProfileValues("T", values, PathOf("link.ini").c_str());
  // A file that is not there yet is the folder's to allow, not the check's.
  const FileWrite fresh = WritePrivateProfileValues("T", values, PathOf("new.ini").c_str());
  // Taken back before the checks because refusing is local and the setting would outlive it.
  SetWriteAccess(nullptr);

  EXPECT_EQ(written.error, EACCES);
  EXPECT_EQ(written.path, target) << "the file named is the one that would have been written";
  // There was one question, about the target and not the link, and none about new.ini.
  EXPECT_EQ(refusing.asked, std::vector<std::string>{target});
  EXPECT_EQ(ReadFile(target), "[T]\nA=1\n");
  EXPECT_TRUE(fresh);
  EXPECT_EQ(EntriesIn(dir_), 3u);
}

TEST_F(PrivateProfile, LeavesAFileOverOneMebibyteAlone) {
  const std::string path = PathOf("huge.ini");
  // The 8 bytes before the filler put the file just past the limit. The key stands at the very
  // start, so reading only the beginning would find 5; the default 7 shows that the file is
  // refused as a whole.
  const std::string text = "[T]\nA=5\n" + std::string(kProfileSizeLimit, ';');
  WriteFile(path, text);
  EXPECT_EQ(GetPrivateProfileIntA("T", "A", 7, path.c_str()), 7);
  EXPECT_FALSE(WritePrivateProfileStringA("T", "A", "6", path.c_str()));
  EXPECT_EQ(errno, EFBIG);
  EXPECT_EQ(ReadFile(path), text);
}

// A write that runs out of room must leave the old file whole: the file
// size limit makes every write past it fail as a full disk would.
TEST_F(PrivateProfile, AFailedWriteLeavesTheOldFile) {
  const std::string path = PathOf("Tarnwick.ini");
  WriteFile(path, "[T]\nA=1\n");
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process; once it is ignored, the write fails with EFBIG instead.
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered, so the process may raise it again without privileges. The
  // 10000 digits written below do not fit in 4096 bytes.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const BOOL written = WritePrivateProfileStringA("T", "A", std::string(10000, '9').c_str(), path.c_str());
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(errno, EFBIG);
  EXPECT_EQ(ReadFile(path), "[T]\nA=1\n");
  EXPECT_EQ(EntriesIn(dir_), 1u);
}

// The configuration directory is made on demand for a bare name, but a folder named in the path
// has to exist already. The one entry left at the end is the blocker file.
TEST_F(PrivateProfile, FailsWithoutADirectoryToWriteTo) {
  EXPECT_FALSE(WritePrivateProfileStringA("T", "A", "1", PathOf("missing/x.ini").c_str()));
  // A plain file where the configuration directory should be.
  WriteFile(PathOf("blocker"), "");
  ::setenv("XDG_CONFIG_HOME", PathOf("blocker").c_str(), 1);
  EXPECT_FALSE(WritePrivateProfileStringA("T", "A", "1", "Tarnwick.ini"));
  EXPECT_EQ(EntriesIn(dir_), 1u);
}

// A name with a slash is used as given. A bare name goes to the override if one is set, else into
// XDG_CONFIG_HOME when that is absolute, else into .config under HOME.
TEST_F(PrivateProfile, ResolvesBareNames) {
  EXPECT_EQ(ProfileFilePath("a/b.ini"), "a/b.ini");
  ::setenv("XDG_CONFIG_HOME", "relative/dir", 1);  // not absolute: ignored
  EXPECT_EQ(ProfileFilePath("Tarnwick.ini"), PathOf(".config/Tarnwick.ini"));
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(ProfileFilePath("Tarnwick.ini"), PathOf(".config/Tarnwick.ini"));

  SetProfileFileOverride(PathOf("chosen.ini"));
  EXPECT_EQ(ProfileFilePath("Tarnwick.ini"), PathOf("chosen.ini"));
  EXPECT_EQ(ProfileFilePath("/etc/other.ini"), "/etc/other.ini");
  ASSERT_TRUE(WritePrivateProfileStringA("Tarnwick", "OnTop", "-1", "Tarnwick.ini"));
  EXPECT_EQ(ReadFile(PathOf("chosen.ini")), "[Tarnwick]\nOnTop=-1\n");
}

// A null value deletes the key, and a null key deletes the section with all its keys. Deleting
// from a file that is not there succeeds, as there is nothing to remove, and must not leave an
// empty file behind.
TEST_F(PrivateProfile, DeletesKeysAndSectionsWithoutCreatingFiles) {
  const std::string path = PathOf("d.ini");
  EXPECT_TRUE(WritePrivateProfileStringA("T", "A", nullptr, path.c_str()));
  EXPECT_FALSE(fs::exists(path));
  WriteFile(path, "[T]\nA=1\nB=2\n[U]\nC=3\n");
  EXPECT_TRUE(WritePrivateProfileStringA("T", "A", nullptr, path.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringA("U", nullptr, nullptr, path.c_str()));
  EXPECT_EQ(ReadFile(path), "[T]\nB=2\n");
}

}  // namespace
}  // namespace platform
