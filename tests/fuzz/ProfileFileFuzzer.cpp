// Random profile text, then a run of reads and edits (one value, several
// values of a section at once, a key or a section deleted). After every edit
// that succeeds, the edited keys read back as written (or as gone), and
// every other section and key the text or the run has named reads as
// before; an edit that is refused leaves the text byte for byte, and several
// values are refused all together. Now and then the same edit goes through
// the file calls on a temporary file, which must end with the bytes the
// in-memory edit gives.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/os/PrivateProfile.h"
#include "platform/os/ProfileFile.h"
#include "tests/fuzz/Check.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

using fuzz::Quoted;
using platform::ProfileFile;

constexpr std::size_t kTextLimit = 2048;
constexpr std::size_t kPoolLimit = 24;
constexpr int kEditLimit = 12;

// Names compare as the reader compares them: blanks around them do not count
// and ASCII letters match in either case. Written here apart from the code.
std::string Normal(std::string_view name) {
  const auto first = name.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  name = name.substr(first, name.find_last_not_of(" \t") - first + 1);
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return folded;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// What the header promises can be written as one line.
bool WritableSection(std::string_view section) {
  return !Normal(section).empty() && !HasLineBreak(section) && section.find(']') == std::string_view::npos;
}
bool WritableKey(std::string_view key) {
  const std::string normal = Normal(key);
  return !normal.empty() && !HasLineBreak(key) && key.find('=') == std::string_view::npos && normal[0] != '[' &&
         normal[0] != ';';
}

// Section and key names the text seems to use, found by a plain line scan.
void ScanNames(std::string_view text, std::vector<std::string>& sections, std::vector<std::string>& keys) {
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) continue;
    line.remove_prefix(first);
    if (line.front() == '[') {
      if (sections.size() < kPoolLimit) sections.emplace_back(line.substr(1, line.find(']') - 1));
    } else if (const auto equals = line.find('='); equals != std::string_view::npos) {
      if (keys.size() < kPoolLimit) keys.emplace_back(line.substr(0, equals));
    }
  }
}

using Answers = std::map<std::pair<std::string, std::string>, std::optional<std::string>>;

Answers Read(const ProfileFile& profile, const std::vector<std::string>& sections,
             const std::vector<std::string>& keys) {
  Answers answers;
  for (const auto& section : sections) {
    for (const auto& key : keys) answers[{section, key}] = profile.Value(section, key);
  }
  return answers;
}

// The leading-integer rule, apart from the code: blanks, a sign, digits,
// modulo 2^32, read as signed.
std::int32_t LeadingInteger(std::string_view value) {
  std::size_t at = 0;
  while (at < value.size() && (value[at] == ' ' || value[at] == '\t')) ++at;
  bool negative = false;
  if (at < value.size() && (value[at] == '+' || value[at] == '-')) negative = value[at++] == '-';
  std::uint64_t number = 0;
  while (at < value.size() && value[at] >= '0' && value[at] <= '9') {
    number = (number * 10 + static_cast<std::uint64_t>(value[at++] - '0')) & 0xFFFFFFFFu;
  }
  if (negative) number = (0x100000000u - number) & 0xFFFFFFFFu;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(number));
}

// A temporary file of our own for the file calls, never the user's settings;
// removed again when the check is done.
class TemporaryFile {
 public:
  TemporaryFile() {
    const char* base = std::getenv("TMPDIR");
    path_ = std::string(base != nullptr && base[0] == '/' ? base : "/tmp") + "/tarnwick-fuzz-XXXXXX";
    const int fd = ::mkstemp(path_.data());
    if (fd < 0) std::abort();
    ::close(fd);
  }
  ~TemporaryFile() { ::unlink(path_.c_str()); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

std::string FileText(const std::string& path) {
  std::ostringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

// A name from the pool, in another spelling now and then, or a new one.
std::string PickName(fuzz::FuzzInput& input, std::vector<std::string>& pool) {
  const auto index = static_cast<std::size_t>(input.Range(0, static_cast<std::int64_t>(pool.size())));
  std::string name;
  if (index < pool.size()) {
    name = pool[index];
    const std::uint8_t respell = input.Byte();
    if (respell & 1) {
      for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
      }
    }
    if (respell & 2) name = " " + name + "\t";
  } else {
    name = input.Text(16);
    if (pool.size() < kPoolLimit) pool.push_back(name);
  }
  return name;
}

enum class Edit { Set, DeleteKey, DeleteSection, SetMany };

// The same edit through the file calls: the file ends as the in-memory text,
// and the integer read agrees with the value.
void CheckFileCalls(const std::string& before, const ProfileFile& after, bool accepted, Edit edit,
                    const std::string& section, const std::string& key, const std::string& value) {
  // The file calls take C strings: a name or value with a NUL in it is not
  // what they would be asked.
  for (const std::string* text : {&section, &key, &value}) {
    if (text->find('\0') != std::string::npos) return;
  }
  const TemporaryFile temporary;
  const std::string& file = temporary.Path();
  std::ofstream(file, std::ios::binary | std::ios::trunc) << before;
  const platform::BOOL done =
      platform::WritePrivateProfileStringA(section.c_str(), edit == Edit::DeleteSection ? nullptr : key.c_str(),
                                           edit == Edit::Set ? value.c_str() : nullptr, file.c_str());
  FUZZ_CHECK((done != platform::FALSE) == accepted, "file call and in-memory edit disagree on " + Quoted(section) + " " +
                                                 Quoted(key) + " " + Quoted(value));
  const std::string written = FileText(file);
  FUZZ_CHECK(written == after.Text(), "file: " + Quoted(written) + " memory: " + Quoted(after.Text()));

  const std::optional<std::string> stored = after.Value(section, key);
  const platform::LONG expected = stored && !stored->empty() ? LeadingInteger(*stored) : -77;
  const platform::LONG read = platform::GetPrivateProfileIntA(section.c_str(), key.c_str(), -77, file.c_str());
  FUZZ_CHECK(read == expected, Quoted(stored.value_or("(none)")) + " read as " + std::to_string(read));
}

// Several values of one section in one write: the file ends as the single
// writes would leave it, or, when one cannot be written, as it was.
void CheckSeveralThroughFile(const std::string& before, const ProfileFile& after, bool accepted,
                             const std::string& section, const std::vector<std::pair<std::string, std::string>>& pairs) {
  if (section.find('\0') != std::string::npos) return;  // the section travels as a C string
  const TemporaryFile temporary;
  const std::string& file = temporary.Path();
  std::ofstream(file, std::ios::binary | std::ios::trunc) << before;
  std::vector<platform::ProfileValue> values;
  for (const auto& [key, value] : pairs) values.push_back({key, value});
  const platform::FileWrite result = platform::WritePrivateProfileValues(section.c_str(), values, file.c_str());
  FUZZ_CHECK(static_cast<bool>(result) == accepted, "several values of " + Quoted(section) + ": error " +
                                                        std::to_string(result.error));
  if (!accepted) FUZZ_CHECK(result.error == EINVAL, "refused with " + std::to_string(result.error));
  const std::string written = FileText(file);
  FUZZ_CHECK(written == after.Text(), "file: " + Quoted(written) + " memory: " + Quoted(after.Text()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  ProfileFile profile(input.Text(kTextLimit));
  std::vector<std::string> sections;
  std::vector<std::string> keys;
  ScanNames(profile.Text(), sections, keys);

  for (int step = 0; step < kEditLimit && !input.Empty(); ++step) {
    const std::uint8_t choice = input.Byte();
    const auto edit = static_cast<Edit>(choice % 4);
    const bool throughFile = (choice & 0x80) != 0;
    const std::string section = PickName(input, sections);
    // One key, or several set at once.
    std::vector<std::pair<std::string, std::string>> pairs;
    const auto count = edit == Edit::SetMany ? input.Range(1, 4) : 1;
    for (std::int64_t i = 0; i < count; ++i) {
      std::string key = PickName(input, keys);
      std::string value = edit == Edit::Set || edit == Edit::SetMany ? input.Text(24) : std::string();
      pairs.emplace_back(std::move(key), std::move(value));
    }
    const std::string& key = pairs.front().first;
    const std::string& value = pairs.front().second;

    const std::string before = profile.Text();
    const Answers old = Read(profile, sections, keys);
    bool accepted = false;
    bool writable = WritableSection(section);
    switch (edit) {
      case Edit::Set:
        accepted = profile.SetValue(section, key, value);
        writable = writable && WritableKey(key) && !HasLineBreak(value);
        break;
      case Edit::DeleteKey:
        accepted = profile.DeleteKey(section, key);
        writable = writable && WritableKey(key);
        break;
      case Edit::DeleteSection:
        accepted = profile.DeleteSection(section);
        break;
      case Edit::SetMany:
        // As many single writes, all or none.
        accepted = true;
        for (const auto& [k, v] : pairs) {
          accepted = accepted && profile.SetValue(section, k, v);
          writable = writable && WritableKey(k) && !HasLineBreak(v);
        }
        if (!accepted) profile = ProfileFile(before);
        break;
    }
    std::string what = "edit " + std::to_string(static_cast<int>(edit)) + " of " + Quoted(section);
    for (const auto& [k, v] : pairs) what += " " + Quoted(k) + "=" + Quoted(v);
    what += " on " + Quoted(before);
    FUZZ_CHECK(accepted == writable, what);
    if (edit == Edit::SetMany) CheckSeveralThroughFile(before, profile, accepted, section, pairs);
    else if (throughFile) CheckFileCalls(before, profile, accepted, edit, section, key, value);
    if (!accepted) {
      FUZZ_CHECK(profile.Text() == before, what);
      continue;
    }

    const Answers now = Read(profile, sections, keys);
    for (const auto& [name, answer] : now) {
      std::optional<std::string> expected = old.at(name);
      if (Normal(name.first) == Normal(section)) {
        if (edit == Edit::DeleteSection) {
          expected.reset();
        } else {
          for (const auto& [k, v] : pairs) {
            if (Normal(name.second) != Normal(k)) continue;
            if (edit == Edit::DeleteKey) expected.reset();
            else expected = v;
          }
        }
      }
      FUZZ_CHECK(answer == expected, what + ": " + Quoted(name.first) + " " + Quoted(name.second) + " reads " +
                                         Quoted(answer.value_or("(none)")) + ", expected " +
                                         Quoted(expected.value_or("(none)")) + "; now " + Quoted(profile.Text()));
    }
  }
  return 0;
}
