/*
 * Checks how HelpToRoff turns a program's help text into the parts of a manual page. One test
 * follows a whole help text into synopsis, summary and options; the parameterised Items test feeds
 * small texts through and compares the options alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "dist/tools/HelpToRoff.h"

namespace {

using tools::HelpToRoff;

TEST(HelpToRoff, UsageLinesBecomeTheSynopsisAndTheFirstParagraphTheSummary) {
  const auto sections = HelpToRoff(
      "Usage: tarnwick [--settings FILE]\n"
      "   or: tarnwick --probe\n"
      "       tarnwick --automation\n"
      "Shows the monitor.\n"
      "It keeps its place.\n"
      "\n"
      "  --probe   print the readings\n");
  // The "or:" line and the bare indented line both start a new form, with .br between forms and
  // none after the last. Hyphens are written as \- so that roff prints a plain minus that can be
  // copied into a shell.
  EXPECT_EQ(sections.synopsis,
            ".B tarnwick\n[\\-\\-settings FILE]\n.br\n.B tarnwick\n\\-\\-probe\n.br\n.B tarnwick\n\\-\\-automation\n");
  // The blank line ends the summary, so the option below it goes to the options.
  EXPECT_EQ(sections.summary, "Shows the monitor.\nIt keeps its place.\n");
  EXPECT_EQ(sections.options, ".TP\n\\fB\\-\\-probe\\fR\nprint the readings\n");
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
struct ItemCase {
  const char* name;
  const char* help;
  const char* roff;
};

class Items : public testing::TestWithParam<ItemCase> {};

TEST_P(Items, BecomeTaggedParagraphs) {
  // The usage line and the blank line come first so that the case's text lands in the options and
  // is not taken for the summary.
  const std::string help = std::string("Usage: p\n\n") + GetParam().help;
  EXPECT_EQ(HelpToRoff(help).options, GetParam().roff);
}

// In TermAtTheTextColumn both descriptions start at column 17, counted from 0, which is how
// "a|bcd" is parted from "the border" despite the single space. In HeadingsWithTheirTextOnOneLine,
// "Exit status:" opens a section, while "Note that:" inside the running paragraph stays text. In
// RoffIsEscaped, the backslash becomes \e, and \& shields the leading dot, which roff would
// otherwise read as a request.
INSTANTIATE_TEST_SUITE_P(
    Help, Items,
    testing::Values(
        ItemCase{"ArgumentsInItalics", "  -t, --ticks N   run N ticks\n",
                 ".TP\n\\fB\\-t\\fR, \\fB\\-\\-ticks\\fR \\fIN\\fR\nrun N ticks\n"},
        ItemCase{"DeeperLinesCarryOn",
                 "  --a X   first line\n"
                 "          second line\n"
                 "  --b     other\n",
                 ".TP\n\\fB\\-\\-a\\fR \\fIX\\fR\nfirst line\nsecond line\n.TP\n\\fB\\-\\-b\\fR\nother\n"},
        // The term runs into its text with one space: the other items' column splits it.
        ItemCase{"TermAtTheTextColumn",
                 "  --grid on|off  show dots\n"
                 "  --border a|bcd the border\n",
                 ".TP\n\\fB\\-\\-grid\\fR \\fIon|off\\fR\nshow dots\n.TP\n\\fB\\-\\-border\\fR \\fIa|bcd\\fR\nthe border\n"},
        ItemCase{"HeadingsStartSections",
                 "Exit status:\n"
                 "  0   done\n"
                 "  2   bad usage\n",
                 ".SH \"EXIT STATUS\"\n.TP\n\\fB0\\fR\ndone\n.TP\n\\fB2\\fR\nbad usage\n"},
        ItemCase{"HeadingsWithTheirTextOnOneLine", "Exit status: 0 done; 2 bad\nusage.\nNote that: this is text\n",
                 ".SH \"EXIT STATUS\"\n.PP\n0 done; 2 bad\nusage.\nNote that: this is text\n"},
        ItemCase{"PlainLinesAreParagraphs", "See the README.\nIt explains.\n\nMore.\n",
                 ".PP\nSee the README.\nIt explains.\n.PP\nMore.\n"},
        ItemCase{"RoffIsEscaped", "  --path   a \\ b\n           .hidden files\n",
                 ".TP\n\\fB\\-\\-path\\fR\na \\e b\n\\&.hidden files\n"}),
    [](const testing::TestParamInfo<ItemCase>& row) { return std::string(row.param.name); });

}  // namespace
