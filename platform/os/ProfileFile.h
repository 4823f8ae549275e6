#pragma once
// The text of a profile (INI) file, read and edited in place.
//
// Reading: section and key names are trimmed and compared without regard to
// ASCII case; blanks around '=' do not count; the first of duplicate sections
// (and, within it, of duplicate keys) is the one that counts; lines starting
// with ';' are comments; a value in matching outer quotes (" or ') loses
// them; a UTF-8 byte-order mark is skipped; CRLF, LF and a last line without
// a line end read alike. Lines before the first section belong to none.
//
// Editing keeps every line it does not change byte for byte: a value is
// replaced where it stands, a new key goes after its section's last entry,
// a new section at the end. New lines use the file's own line end.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ProfileFile {
 public:
  explicit ProfileFile(std::string text = {});

  const std::string& Text() const { return text_; }

  // The value, unquoted and trimmed; empty when the section or key is missing.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;

  // Each returns false, changing nothing, when a name or the value cannot be
  // written as one line that reads back as itself (a line break anywhere, an
  // empty name, ']' in a section name, '=' in a key, a key starting with '['
  // or ';'). A value with blanks at either end, or in outer quotes of its
  // own, is written in double quotes, so that it too reads back as itself.
  bool SetValue(std::string_view section, std::string_view key, std::string_view value);
  // Deleting takes every duplicate with it (each entry of the key in the
  // section that counts, each section of the name), so none comes to light.
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);

 private:
  enum class Kind { Section, Entry, Other };
  struct Line {
    Kind kind = Kind::Other;
    std::size_t begin = 0;       // first byte of the line
    std::size_t end = 0;         // end of its text, before "\r\n" or "\n"
    std::size_t next = 0;        // first byte of the following line
    std::string name;            // folded section or key name
    std::size_t valueBegin = 0;  // an entry's value, blanks trimmed
    std::size_t valueEnd = 0;
  };
  struct Span {
    std::size_t header;  // index of the section line
    std::size_t last;    // index of its last entry, or of the header
    std::size_t end;     // one past its last line
  };

  void Parse();
  std::optional<Span> FindSection(std::string_view section) const;
  std::optional<std::size_t> FindKey(const Span& span, std::string_view key) const;
  // Puts `line` before byte `at`, ending the line above if it has no end.
  void InsertLine(std::size_t at, std::string_view line);

  std::string text_;
  std::vector<Line> lines_;
  std::string newline_ = "\n";
};

}  // namespace platform
