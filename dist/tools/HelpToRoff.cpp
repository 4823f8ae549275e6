/*
 * Converts help text to roff in one forward pass, with a single line index carried through three
 * stages: usage lines, the summary up to the first blank line, then items, headings and
 * paragraphs. The last stage is a small state machine in which inItem and inParagraph say what the
 * previous output line belongs to. A blank line clears both and measures the text column of the
 * block that follows. The lines are views into the caller's text, which must outlive the call,
 * while the returned sections own their strings.
 */
#include "dist/tools/HelpToRoff.h"

#include <cctype>
#include <map>
#include <vector>

namespace tools {

namespace {

// A final newline adds no empty last line: "a\nb\n" gives two lines, while "a\n\nb" gives three.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::size_t Indent(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  return first == std::string_view::npos ? line.size() : first;
}

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool Blank(std::string_view line) { return Trim(line).empty(); }

// Where an item's text starts: after the first run of two spaces past the term.
std::size_t GapColumn(std::string_view line) {
  // Searching from the indent keeps the leading spaces from counting as the gap. In "  -q   quiet"
  // the gap is at 4 and the text at 7.
  const std::size_t gap = line.find("  ", Indent(line));
  if (gap == std::string_view::npos) return std::string_view::npos;
  const std::size_t text = line.find_first_not_of(' ', gap);
  return text == std::string_view::npos ? std::string_view::npos : text;
}

std::string Escape(std::string_view text, bool hyphens) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-' && hyphens) {
      out += "\\-";
    } else {
      out += c;
    }
  }
  return out;
}

// A line of running text; roff would take a leading dot or quote as a request.
std::string TextLine(std::string_view text) {
  std::string line = Escape(Trim(text), false);
  // \& is a zero-width character in roff, so the dot or quote is no longer first on its line and
  // prints as itself.
  if (!line.empty() && (line[0] == '.' || line[0] == '\'')) line.insert(0, "\\&");
  return line + '\n';
}

// Option names in bold, their arguments in italics.
std::string Term(std::string_view term) {
  std::string out;
  bool first = true;
  while (!(term = Trim(term)).empty()) {
    const std::size_t end = term.find(' ');
    const std::string_view word = term.substr(0, end);
    term = end == std::string_view::npos ? std::string_view() : term.substr(end);
    if (!first) out += ' ';
    // The first word is bold even without a dash, which suits an exit status such as 0. In "-o,
    // --output FILE" both options come out bold, the comma in roman and FILE in italics.
    const bool name = word[0] == '-' || first;
    const std::string_view trailing = word.size() > 1 && word.back() == ',' ? "," : "";
    const std::string_view body = word.substr(0, word.size() - trailing.size());
    out += (name ? "\\fB" : "\\fI") + Escape(body, true) + "\\fR" + std::string(trailing);
    first = false;
  }
  if (!out.empty() && out[0] == '.') out.insert(0, "\\&");
  return out;
}

std::string Heading(std::string_view line) {
  std::string heading;
  // The last character is dropped unchecked, so callers must pass a line that ends with its colon.
  for (char c : Trim(line).substr(0, Trim(line).size() - 1)) {
    heading += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return ".SH \"" + Escape(heading, true) + "\"\n";
}

// "Exit status: 0 success": a short capitalised heading with its text on the
// same line; where its colon is, or npos.
std::size_t InlineHeading(std::string_view line) {
  const std::size_t colon = line.find(": ");
  // An indented line fails here, since its first character is a space. For "Exit status: 0
  // success" the result is 11, after two words.
  if (colon == std::string_view::npos || !std::isupper(static_cast<unsigned char>(line[0]))) return std::string_view::npos;
  const std::string_view heading = line.substr(0, colon);
  int words = 1;
  for (char c : heading) {
    if (c == ' ') ++words;
    if (!std::isalpha(static_cast<unsigned char>(c)) && c != ' ' && c != '-') return std::string_view::npos;
  }
  return words <= 3 ? colon : std::string_view::npos;
}

// The text column most items of a block use, for items whose term runs
// into their text with a single space.
std::size_t BlockColumn(const std::vector<std::string_view>& lines, std::size_t from) {
  std::map<std::size_t, int> counts;
  for (std::size_t i = from; i < lines.size() && !Blank(lines[i]); ++i) {
    if (Indent(lines[i]) == 0) continue;
    const std::size_t column = GapColumn(lines[i]);
    if (column != std::string_view::npos) ++counts[column];
  }
  std::size_t best = std::string_view::npos;
  int most = 0;
  for (const auto& [column, count] : counts) {
    // The map runs from left to right and only a higher count replaces the best, so a tie goes to
    // the leftmost column.
    if (count > most) best = column, most = count;
  }
  return best;
}

}  // namespace

std::string RoffEscape(std::string_view text) { return Escape(text, true); }

ManSections HelpToRoff(std::string_view help) {
  ManSections sections;
  const std::vector<std::string_view> lines = Lines(help);
  std::size_t i = 0;

  std::string program;
  for (; i < lines.size(); ++i) {
    std::string_view line = Trim(lines[i]);
    std::string_view prefix;
    if (line.starts_with("Usage:")) {
      prefix = "Usage:";
    } else if (line.starts_with("or:")) {
      // A line without a prefix counts as usage only once the program name is known, and only if
      // it is indented and starts with that name. The first line to fail this begins the summary.
      prefix = "or:";
    } else if (program.empty() || Indent(lines[i]) == 0 || !line.starts_with(program + ' ')) {
      break;
    }
    line = Trim(line.substr(prefix.size()));
    if (program.empty()) program = std::string(line.substr(0, line.find(' ')));
    const std::size_t space = line.find(' ');
    if (!sections.synopsis.empty()) sections.synopsis += ".br\n";
    sections.synopsis += ".B " + Escape(line.substr(0, space), true) + '\n';
    if (space != std::string_view::npos) sections.synopsis += Escape(Trim(line.substr(space)), true) + '\n';
  }
  for (; i < lines.size() && !Blank(lines[i]); ++i) sections.summary += TextLine(lines[i]);

  std::string& out = sections.options;
  bool inItem = false;       // the last line written belongs to an item
  bool inParagraph = false;  // the last line written belongs to a paragraph
  std::size_t itemIndent = 0;
  std::size_t column = std::string_view::npos;
  for (; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (Blank(line)) {
      inItem = inParagraph = false;
      // The column is measured before the block's first line is read, because that line may itself
      // need it to be split.
      if (i + 1 < lines.size()) column = BlockColumn(lines, i + 1);
      continue;
    }
    const std::size_t indent = Indent(line);
    if (indent == 0 && Trim(line).ends_with(':')) {
      out += Heading(line);
      inItem = inParagraph = false;
      continue;
    }
    // Within a paragraph such a line stays running text, so a sentence that happens to start with
    // "Note: " does not open a section.
    if (const std::size_t colon = InlineHeading(line); indent == 0 && !inParagraph && colon != std::string_view::npos) {
      out += Heading(line.substr(0, colon + 1)) + ".PP\n" + TextLine(line.substr(colon + 1));
      inParagraph = true;
      inItem = false;
      continue;
    }
    if (indent == 0) {
      if (!inParagraph) out += ".PP\n";
      out += TextLine(line);
      inParagraph = true;
      inItem = false;
      continue;
    }
    // With an item at indent 2 and text at column 20, a line at indent 4 carries on the item,
    // while one at 3 starts a new item.
    const bool continues =
        inItem && (indent > itemIndent + 1 || (column != std::string_view::npos && indent >= column));
    if (continues) {
      out += TextLine(line);
      continue;
    }
    std::size_t split = GapColumn(line);
    // A term too long for a two-space gap is cut at the block's column, but only where a space
    // stands just before it, so no word is split. The column is at least 1, since only indented
    // lines were counted.
    if (split == std::string_view::npos && column != std::string_view::npos && column < line.size() &&
        line[column - 1] == ' ') {
      split = column;
    }
    out += ".TP\n";
    // A term alone on its line gets its text from the deeper lines that follow.
    if (split == std::string_view::npos) {
      out += Term(line) + '\n';
    } else {
      out += Term(line.substr(0, split)) + '\n' + TextLine(line.substr(split));
    }
    inItem = true;
    inParagraph = false;
    itemIndent = indent;
  }
  return sections;
}

}  // namespace tools
