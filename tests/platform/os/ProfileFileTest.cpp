/*
 * Feeds small INI-style texts to ProfileFile and compares what comes back, either one looked-up
 * value or the whole text byte for byte. The read and write tables run one test per row, each on
 * an object built from that row's text, so no row depends on another. A write is checked twice,
 * through Text and by reading the value back, which ties the quoting done on writing to the
 * unquoting done on reading. The remaining tests make several calls on one object, so there each
 * step starts from the text the step before left.
 */
#include "platform/os/ProfileFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace platform {
namespace {

// A literal with NUL bytes in it, kept whole.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  // N counts the NUL the compiler adds to a literal, so N - 1 drops just that one. Building the
  // string from the pointer alone would stop at the first NUL, and a text beginning with "\0"
  // would come out empty.
  return std::string(text, N - 1);
}

struct ReadCase {
  // Becomes the last part of the test's name, so it must be unique within its table and hold only
  // letters, digits and underscores.
  const char* name;
  std::string text;
  const char* section;
  const char* key;
  // No value means the key was not found, which is different from the empty string that "A="
  // gives.
  std::optional<std::string> expected;
};

class ProfileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FindsTheValueTheFileMeans) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(ProfileFile(c.text).Value(c.section, c.key), c.expected);
}

// Lookups stop at the first match. In FirstDuplicateSectionOnly B stands only under the second
// [T], so it is not found. Blanks are trimmed before a matching pair of quotes is removed, which
// is why the blanks inside "  x " survive and an unmatched quote stays part of the value.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    testing::Values(
        ReadCase{"Plain", "[Tarnwick]\nTop=120\n", "Tarnwick", "Top", "120"},
        ReadCase{"NamesFoldedAndTrimmed", "[ tarnWICK ]\n  tOp \t=   120  \n", " Tarnwick ", "TOP", "120"},
        ReadCase{"Crlf", "[T]\r\nA=1\r\nB=2\r\n", "T", "B", "2"},
        ReadCase{"NoFinalNewline", "[T]\nA=1", "T", "A", "1"},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF[T]\nA=1\n", "T", "A", "1"},
        ReadCase{"FirstDuplicateKey", "[T]\nA=1\nA=2\n", "T", "A", "1"},
        ReadCase{"FirstDuplicateSectionOnly", "[T]\nA=1\n[T]\nA=2\nB=3\n", "T", "B", std::nullopt},
        ReadCase{"CommentedOut", "[T]\n;A=1\n  ; A=2\n", "T", "A", std::nullopt},
        ReadCase{"CommentBeforeKey", "[T]\n;A=1\nA=2\n", "T", "A", "2"},
        ReadCase{"DoubleQuotes", "[T]\nA=\"  x \"\n", "T", "A", "  x "},
        ReadCase{"SingleQuotes", "[T]\nA='y'\n", "T", "A", "y"},
        ReadCase{"UnmatchedQuote", "[T]\nA=\"x\n", "T", "A", "\"x"},
        ReadCase{"EqualsInValue", "[T]\nA=b=c\n", "T", "A", "b=c"},
        ReadCase{"EmptyValue", "[T]\nA=\n", "T", "A", ""},
        ReadCase{"KeyBeforeAnySection", "A=1\n[T]\nB=2\n", "T", "A", std::nullopt},
        ReadCase{"KeyOfAnotherSection", "[U]\nA=1\n[T]\n", "T", "A", std::nullopt},
        ReadCase{"TextAfterHeader", "[T] ; note\nA=1\n", "T", "A", "1"},
        ReadCase{"LineWithoutEquals", "[T]\nA\nA=3\n", "T", "A", "3"},
        ReadCase{"Binary", Bytes("\0\x01[\xff\n=\n\x80"), "T", "A", std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

// Both before and after are whole files, so a byte changed anywhere outside the entry fails the
// row.
struct WriteCase {
  const char* name;
  std::string before;
  const char* section;
  const char* key;
  const char* value;
  std::string after;
};

class ProfileWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyWhatItMust) {
  const WriteCase& c = GetParam();
  ProfileFile profile(c.before);
  // Stops the row here if the write is refused, since the two comparisons below assume it
  // happened.
  ASSERT_TRUE(profile.SetValue(c.section, c.key, c.value));
  EXPECT_EQ(profile.Text(), c.after);
  EXPECT_EQ(profile.Value(c.section, c.key), std::string(c.value));
}

// A replaced value takes its trailing blanks with it but leaves the indent, the key's spelling and
// the blanks around the equals sign. A new key goes right after the section's last entry, ahead of
// blank lines and comments. A last line ending in a lone "\r" is completed to "\r\n", yet in
// NewSectionAfterLoneCarriageReturn the added lines end in "\n" like the file's first line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    testing::Values(
        WriteCase{"EmptyFile", "", "Tarnwick", "Top", "1", "[Tarnwick]\nTop=1\n"},
        WriteCase{"ReplaceKeepsSpellingAndLineEnd", "[T]\r\n  a = 1  \r\n; c\r\n", "t", "A", "22",
                  "[T]\r\n  a = 22\r\n; c\r\n"},
        WriteCase{"ReplaceQuoted", "[T]\nA=\"x\"\n", "T", "A", "5", "[T]\nA=5\n"},
        WriteCase{"AppendAfterLastEntry", "[T]\nA=1\n\n; end\n[U]\nX=1\n", "T", "B", "2",
                  "[T]\nA=1\nB=2\n\n; end\n[U]\nX=1\n"},
        WriteCase{"SectionWithoutEntries", "[T]\n; only\n[U]\n", "T", "A", "1", "[T]\nA=1\n; only\n[U]\n"},
        WriteCase{"AppendToLastLineWithoutNewline", "[T]\nA=1", "T", "B", "2", "[T]\nA=1\nB=2\n"},
        WriteCase{"NewSectionAfterUnterminatedLine", "[U]\nX=1", "T", "A", "1", "[U]\nX=1\n\n[T]\nA=1\n"},
        WriteCase{"AppendAfterLoneCarriageReturn", "[T]\r\nA=1\r", "T", "B", "2", "[T]\r\nA=1\r\nB=2\r\n"},
        WriteCase{"NewSectionAfterLoneCarriageReturn", "[U]\nX=1\r", "T", "A", "1", "[U]\nX=1\r\n\n[T]\nA=1\n"},
        WriteCase{"NewSectionKeepsCrlf", "[U]\r\nX=1\r\n", "T", "A", "1", "[U]\r\nX=1\r\n\r\n[T]\r\nA=1\r\n"},
        WriteCase{"NewSectionAfterBlankLine", "[U]\nX=1\n\n", "T", "A", "1", "[U]\nX=1\n\n[T]\nA=1\n"},
        WriteCase{"FirstDuplicateSectionAndKey", "[T]\nA=1\nA=3\n[T]\nA=2\n", "T", "A", "9",
                  "[T]\nA=9\nA=3\n[T]\nA=2\n"},
        WriteCase{"OuterBlanksKeptInQuotes", "[T]\nA=1\n", "T", "A", " x\t", "[T]\nA=\" x\t\"\n"},
        WriteCase{"OwnQuotesKeptInQuotes", "[T]\n", "T", "A", "'y'", "[T]\nA=\"'y'\"\n"},
        WriteCase{"LoneQuoteAsItIs", "[T]\n", "T", "A", "\"", "[T]\nA=\"\n"},
        WriteCase{"AfterByteOrderMark", "\xEF\xBB\xBF", "T", "A", "1", "\xEF\xBB\xBF[T]\nA=1\n"},
        WriteCase{"BinaryNeighboursKept", Bytes("\x01\xfe\0junk\n[T]\nA=1\n"), "T", "A", "-300",
                  Bytes("\x01\xfe\0junk\n[T]\nA=-300\n")}),
    [](const auto& row) { return std::string(row.param.name); });

// Each refused argument would be parsed as something else: the newline would start a [X] header,
// "B=C" would split into key B, ";B" would be a comment, and "T]" would close its header early.
// Blank keys and empty section names are refused too.
TEST(ProfileFile, RefusesWhatWouldNotReadBackAsItself) {
  const std::string text = "[T]\nA=1\n";
  ProfileFile profile(text);
  EXPECT_FALSE(profile.SetValue("T", "A", "1\n[X]"));
  EXPECT_FALSE(profile.SetValue("T", "B=C", "1"));
  EXPECT_FALSE(profile.SetValue("T", ";B", "1"));
  EXPECT_FALSE(profile.SetValue("T", "  ", "1"));
  EXPECT_FALSE(profile.SetValue("T]", "B", "1"));
  EXPECT_FALSE(profile.SetValue("", "B", "1"));
  EXPECT_EQ(profile.Text(), text);
}

TEST(ProfileFile, DeletesKeysAndSections) {
  ProfileFile profile("[T]\nA=1\nB=2\n; t\n[U]\nX=1\n");
  ASSERT_TRUE(profile.DeleteKey("t", "a"));
  EXPECT_EQ(profile.Text(), "[T]\nB=2\n; t\n[U]\nX=1\n");
  // The section runs from its header to the next one, so the comment "; t" goes with it.
  ASSERT_TRUE(profile.DeleteSection("T"));
  EXPECT_EQ(profile.Text(), "[U]\nX=1\n");
  // Deleting what is not there counts as success and changes nothing.
  ASSERT_TRUE(profile.DeleteKey("Missing", "X"));
  EXPECT_EQ(profile.Text(), "[U]\nX=1\n");
}

TEST(ProfileFile, DeletingLeavesNoDuplicateToComeToLight) {
  ProfileFile profile("[T]\nA=1\nB=1\na=2\n[U]\nX=1\n[t]\nA=3\nB=3\n");
  // Removes both A=1 and a=2, because dropping only the first would make Value answer 2 from then
  // on.
  ASSERT_TRUE(profile.DeleteKey("T", "A"));
  EXPECT_EQ(profile.Value("T", "A"), std::nullopt);
  EXPECT_EQ(profile.Text(), "[T]\nB=1\n[U]\nX=1\n[t]\nA=3\nB=3\n") << "a later section's key was never read";
  // Takes [t] away as well as [T]. If it stayed, it would become the first match and B would read
  // as 3.
  ASSERT_TRUE(profile.DeleteSection("T"));
  EXPECT_EQ(profile.Value("T", "B"), std::nullopt);
  EXPECT_EQ(profile.Text(), "[U]\nX=1\n");
}

}  // namespace
}  // namespace platform
