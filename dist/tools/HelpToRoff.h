#pragma once
// Turns a program's --help text into the sections of its manual page, so the
// page and the help can never say different things.
//
// The help is read as it is written for a terminal:
//   "Usage: NAME ARGS"             the synopsis (with further lines that start
//                                  "or:" or, indented, with NAME);
//   lines up to the first blank    the summary;
//   "  TERM   text"                an item (an option, an exit status): the
//                                  term ends at the first run of two spaces,
//                                  or at the text column the block's other
//                                  items use;
//   deeper-indented lines          carry on the item above;
//   "Heading:" at the left margin  starts a section of its own, and so does
//   "Short Heading: text"          (up to three words, starting a paragraph),
//                                  the text its paragraph;
//   other lines                    paragraphs.
#include <string>
#include <string_view>

namespace tools {

struct ManSections {
  std::string synopsis;  // roff for SYNOPSIS
  std::string summary;   // roff for the first paragraph of DESCRIPTION
  std::string options;   // roff for OPTIONS, then any further sections
};

ManSections HelpToRoff(std::string_view help);

// Text made safe for roff: backslashes, hyphens and lines that would read as
// requests.
std::string RoffEscape(std::string_view text);

}  // namespace tools
