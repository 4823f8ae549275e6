/*
 * Exercises the registry calls by their returned status codes, sizes and bytes. The fixture tests
 * run against an in-memory store that is filled and installed before each test and withdrawn after
 * it. The last two tests do without the fixture: one checks the plain string functions that choose
 * an owner and an organization, the other sets a null store and queries the machine's own answers.
 * Handles must be closed by whoever opened them, and a closed handle is refused from then on.
 */
#include "platform/os/Registry.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

class Registry : public testing::Test {
 protected:
  void SetUp() override {
    store_.SetString(HKEY_LOCAL_MACHINE, kCurrentVersionKey, "RegisteredOwner", "Ada");
    // The length 4 keeps the closing NUL in the data, which the literal alone would lose.
    // SetString is given its text without one, yet a query for "Ada" answers 4 bytes.
    store_.SetValue(HKEY_LOCAL_MACHINE, kCurrentVersionKey, "Path", REG_EXPAND_SZ, std::string("%H%\0", 4));
    SetRegistryStore(&store_);
  }
  // Runs before store_ is destroyed, so the installed pointer is withdrawn while its target still
  // exists.
  void TearDown() override { SetRegistryStore(nullptr); }

  // Returns 0 after a failed open, with the failure already recorded. It uses EXPECT because a
  // fatal assertion cannot be used in a function that returns a value. The caller closes the key.
  HKEY Open(const char* path) {
    HKEY key = 0;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS) << path;
    return key;
  }

  MemoryRegistryStore store_;
};

TEST_F(Registry, OpensKeysThatExistForReading) {
  struct Case {
    HKEY root;
    const char* path;
    DWORD access;
    LONG expected;
  };
  // Only the full CurrentVersion path was stored, yet its parent "SOFTWARE" opens too. "SOFT" does
  // not, since path parts match whole and not by prefix. A null path opens the root itself, and
  // asking for write access is denied even on a key that exists.
  for (const Case& c : {
           Case{HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", KEY_QUERY_VALUE, ERROR_SUCCESS},
           Case{HKEY_LOCAL_MACHINE, "software\\MICROSOFT\\windows\\currentversion\\", KEY_READ, ERROR_SUCCESS},
           Case{HKEY_LOCAL_MACHINE, "SOFTWARE", KEY_QUERY_VALUE, ERROR_SUCCESS},
           Case{HKEY_LOCAL_MACHINE, nullptr, KEY_QUERY_VALUE, ERROR_SUCCESS},
           Case{HKEY_LOCAL_MACHINE, "SOFTWARE\\Nope", KEY_QUERY_VALUE, ERROR_FILE_NOT_FOUND},
           Case{HKEY_LOCAL_MACHINE, "SOFT", KEY_QUERY_VALUE, ERROR_FILE_NOT_FOUND},
           Case{HKEY_CURRENT_USER, "SOFTWARE", KEY_QUERY_VALUE, ERROR_FILE_NOT_FOUND},
           Case{HKEY_LOCAL_MACHINE, "SOFTWARE", KEY_SET_VALUE, ERROR_ACCESS_DENIED},
           Case{HKEY_LOCAL_MACHINE, "SOFTWARE", KEY_WRITE, ERROR_ACCESS_DENIED},
           Case{0x1234, "SOFTWARE", KEY_QUERY_VALUE, ERROR_INVALID_HANDLE},
       }) {
    HKEY key = 0;
    EXPECT_EQ(RegOpenKeyExA(c.root, c.path, 0, c.access, &key), c.expected) << (c.path ? c.path : "(null)");
    // A failed open must leave key at 0, and a successful one must give a handle other than 0.
    EXPECT_EQ(key != 0, c.expected == ERROR_SUCCESS);
    if (key != 0) {
      EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    }
  }
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_QUERY_VALUE, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(Registry, OpensBelowAnOpenKey) {
  const HKEY software = Open("SOFTWARE");
  HKEY key = 0;
  // The path is taken relative to the open key, so it leaves out "SOFTWARE".
  ASSERT_EQ(RegOpenKeyExA(software, "Microsoft\\Windows\\CurrentVersion", 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
  DWORD size = 0;
  // With no data buffer the call only reports the size.
  EXPECT_EQ(RegQueryValueExA(key, "RegisteredOwner", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 4u);
  RegCloseKey(key);
  RegCloseKey(software);
}

TEST_F(Registry, QueriesTypeSizeAndData) {
  const HKEY key = Open(std::string(kCurrentVersionKey).c_str());

  DWORD type = 0;
  DWORD size = 0;
  ASSERT_EQ(RegQueryValueExA(key, "registeredowner", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 4u);  // "Ada" and its NUL

  // The filler makes it visible how many bytes a query wrote.
  char data[8] = "xxxxxxx";
  // One byte short of the four needed. The call fails but stores 4 in size, and that is what lets
  // the next call succeed with the same variable.
  size = 3;
  EXPECT_EQ(RegQueryValueExA(key, "RegisteredOwner", nullptr, &type, reinterpret_cast<BYTE*>(data), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  ASSERT_EQ(RegQueryValueExA(key, "RegisteredOwner", nullptr, &type, reinterpret_cast<BYTE*>(data), &size),
            ERROR_SUCCESS);
  // Compares five bytes: the four of the value and one filler "x" that must be untouched.
  EXPECT_EQ(std::string(data, 5), std::string("Ada\0x", 5));

  ASSERT_EQ(RegQueryValueExA(key, "Path", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_EXPAND_SZ);

  DWORD reserved = 0;
  EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  // The reserved pointer must be null; pointing it at a zero is refused as well.
  EXPECT_EQ(RegQueryValueExA(key, "RegisteredOwner", &reserved, &type, nullptr, &size), ERROR_INVALID_PARAMETER);
  // A buffer without a size is refused, because its length would be unknown.
  EXPECT_EQ(RegQueryValueExA(key, "RegisteredOwner", nullptr, &type, reinterpret_cast<BYTE*>(data), nullptr),
            ERROR_INVALID_PARAMETER);

  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegQueryValueExA(key, "RegisteredOwner", nullptr, &type, nullptr, &size), ERROR_INVALID_HANDLE);
}

// The owner is the text before the first comma, or the second argument when that is empty. An
// organization of blanks counts as none and gives way to the first line of the second argument,
// trimmed. If that line is empty, later lines are not tried.
TEST(MachineRegistry, NamesTheOwnerAndOrganization) {
  EXPECT_EQ(RegisteredOwnerFrom("Ada Lovelace,Room 1,555,,", "ada"), "Ada Lovelace");
  EXPECT_EQ(RegisteredOwnerFrom(",,,", "ada"), "ada");
  EXPECT_EQ(RegisteredOwnerFrom("", ""), std::nullopt);

  EXPECT_EQ(RegisteredOrganizationFrom("Analytical Engines", "Ignored\n"), "Analytical Engines");
  EXPECT_EQ(RegisteredOrganizationFrom("  ", " Difference Works \r\nsecond line\n"), "Difference Works");
  EXPECT_EQ(RegisteredOrganizationFrom(nullptr, "\nsecond line\n"), std::nullopt);
  EXPECT_EQ(RegisteredOrganizationFrom(nullptr, std::nullopt), std::nullopt);
}

TEST(MachineRegistry, AnswersTheOwnerOnThisMachine) {
  SetRegistryStore(nullptr);
  HKEY key = 0;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, std::string(kCurrentVersionKey).c_str(), 0, KEY_QUERY_VALUE, &key),
            ERROR_SUCCESS);
  DWORD type = 0;
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(key, "RegisteredOwner", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  // The name differs between machines, so the test asks only for one character besides the NUL.
  EXPECT_GT(size, 1u);
  EXPECT_EQ(RegQueryValueExA(key, "ProductName", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

}  // namespace
}  // namespace platform
