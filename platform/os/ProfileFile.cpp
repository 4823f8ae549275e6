#include "platform/os/ProfileFile.h"

#include "platform/os/AsciiText.h"

namespace platform {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool IsWritableSection(std::string_view section) {
  return !section.empty() && !HasLineBreak(section) && section.find(']') == std::string_view::npos;
}

bool IsWritableKey(std::string_view key) {
  return !key.empty() && !HasLineBreak(key) && key.find('=') == std::string_view::npos && key.front() != '[' &&
         key.front() != ';';
}

// What ends the line before byte `at` when something is put there: nothing
// after a line end, only "\n" after a lone carriage return (which the
// reader took as the start of a line end, so the line above keeps its
// value), else the file's own line end.
std::string_view LineEndBefore(std::string_view text, std::size_t at, std::string_view newline) {
  if (at == 0 || text[at - 1] == '\n') return {};
  if (text[at - 1] == '\r') return "\n";
  return newline;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The value as the line carries it: in double quotes when reading would
// otherwise trim its own outer blanks or strip its own outer quotes.
std::string AsWritten(std::string_view value) {
  const bool blankEnds = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
  const bool ownQuotes =
      value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
  if (!blankEnds && !ownQuotes) return std::string(value);
  // Appends, not operator+, which draws a false overlap warning from GCC 12.
  std::string quoted;
  quoted.reserve(value.size() + 2);
  quoted.append(1, '"').append(value).append(1, '"');
  return quoted;
}

}  // namespace

ProfileFile::ProfileFile(std::string text) : text_(std::move(text)) { Parse(); }

void ProfileFile::Parse() {
  lines_.clear();
  const std::string_view text = text_;
  const std::size_t firstLf = text.find('\n');
  newline_ = firstLf != std::string_view::npos && firstLf > 0 && text[firstLf - 1] == '\r' ? "\r\n" : "\n";

  std::size_t at = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  while (at < text.size()) {
    Line line;
    line.begin = at;
    const std::size_t lf = text.find('\n', at);
    line.next = lf == std::string_view::npos ? text.size() : lf + 1;
    line.end = lf == std::string_view::npos ? text.size() : lf;
    if (line.end > line.begin && text[line.end - 1] == '\r') --line.end;
    at = line.next;

    const std::string_view content = Trim(text.substr(line.begin, line.end - line.begin));
    if (content.starts_with('[')) {
      line.kind = Kind::Section;
      line.name = FoldCase(Trim(content.substr(1, content.find(']') - 1)));
    } else if (!content.empty() && !content.starts_with(';')) {
      // Searched within the line only, so a long file without '=' stays linear.
      const std::size_t found = text.substr(line.begin, line.end - line.begin).find('=');
      if (found != std::string_view::npos) {
        const std::size_t equals = line.begin + found;
        line.kind = Kind::Entry;
        line.name = FoldCase(Trim(text.substr(line.begin, equals - line.begin)));
        const std::string_view value = Trim(text.substr(equals + 1, line.end - equals - 1));
        line.valueBegin = static_cast<std::size_t>(value.data() - text.data());
        line.valueEnd = line.valueBegin + value.size();
      }
    }
    lines_.push_back(std::move(line));
  }
}

std::optional<ProfileFile::Span> ProfileFile::FindSection(std::string_view section) const {
  const std::string folded = FoldCase(Trim(section));
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind != Kind::Section || lines_[i].name != folded) continue;
    Span span{i, i, i + 1};
    while (span.end < lines_.size() && lines_[span.end].kind != Kind::Section) {
      if (lines_[span.end].kind == Kind::Entry) span.last = span.end;
      ++span.end;
    }
    return span;
  }
  return std::nullopt;
}

std::optional<std::size_t> ProfileFile::FindKey(const Span& span, std::string_view key) const {
  const std::string folded = FoldCase(Trim(key));
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    if (lines_[i].kind == Kind::Entry && lines_[i].name == folded) return i;
  }
  return std::nullopt;
}

std::optional<std::string> ProfileFile::Value(std::string_view section, std::string_view key) const {
  const auto span = FindSection(section);
  if (!span) return std::nullopt;
  const auto index = FindKey(*span, key);
  if (!index) return std::nullopt;
  const Line& line = lines_[*index];
  std::string_view value = std::string_view(text_).substr(line.valueBegin, line.valueEnd - line.valueBegin);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

void ProfileFile::InsertLine(std::size_t at, std::string_view line) {
  std::string inserted(LineEndBefore(text_, at, newline_));
  inserted.append(line).append(newline_);
  text_.insert(at, inserted);
}

bool ProfileFile::SetValue(std::string_view section, std::string_view key, std::string_view given) {
  section = Trim(section);
  key = Trim(key);
  if (!IsWritableSection(section) || !IsWritableKey(key) || HasLineBreak(given)) return false;
  const std::string value = AsWritten(given);

  if (const auto span = FindSection(section)) {
    if (const auto index = FindKey(*span, key)) {
      // Only the value changes: the key's spelling and the blanks around
      // '=' stay as the file has them.
      const Line& line = lines_[*index];
      text_.replace(line.valueBegin, line.end - line.valueBegin, value);
    } else {
      InsertLine(lines_[span->last].next, std::string(key) + "=" + std::string(value));
    }
  } else {
    const std::size_t contentStart = text_.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    std::string block;
    if (text_.size() > contentStart) {
      const Line& last = lines_.back();
      block += LineEndBefore(text_, text_.size(), newline_);
      // A blank line sets the new section apart from what is above it.
      if (!Trim(std::string_view(text_).substr(last.begin, last.end - last.begin)).empty()) block += newline_;
    }
    block.append("[").append(section).append("]").append(newline_);
    block.append(key).append("=").append(value).append(newline_);
    text_ += block;
  }
  Parse();
  return true;
}

bool ProfileFile::DeleteKey(std::string_view section, std::string_view key) {
  if (!IsWritableSection(Trim(section)) || !IsWritableKey(Trim(key))) return false;
  const auto span = FindSection(section);
  if (!span) return true;
  // Every entry of the key goes, so that a duplicate cannot come to light.
  // From the last line up, so the offsets of the lines above stay good.
  const std::string folded = FoldCase(Trim(key));
  bool erased = false;
  for (std::size_t i = span->end; i-- > span->header + 1;) {
    if (lines_[i].kind != Kind::Entry || lines_[i].name != folded) continue;
    text_.erase(lines_[i].begin, lines_[i].next - lines_[i].begin);
    erased = true;
  }
  if (erased) Parse();
  return true;
}

bool ProfileFile::DeleteSection(std::string_view section) {
  if (!IsWritableSection(Trim(section))) return false;
  // Every section of the name goes, for the same reason.
  const std::string folded = FoldCase(Trim(section));
  bool erased = false;
  std::size_t nextHeader = lines_.size();
  for (std::size_t i = lines_.size(); i-- > 0;) {
    if (lines_[i].kind != Kind::Section) continue;
    if (lines_[i].name == folded) {
      const std::size_t end = nextHeader < lines_.size() ? lines_[nextHeader].begin : text_.size();
      text_.erase(lines_[i].begin, end - lines_[i].begin);
      erased = true;
    }
    nextHeader = i;
  }
  if (erased) Parse();
  return true;
}

}  // namespace platform
