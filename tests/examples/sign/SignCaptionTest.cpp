// A UTF-8 caption as the sign shows it: its codes 32 to 126 only.
#include <gtest/gtest.h>

#include <string>

#include "examples/sign/SignCaption.h"

namespace sign {
namespace {

TEST(SignCaption, AccentsBecomeBaseLettersAndOtherCharactersOneBlankCell) {
  struct Case {
    const char* name;
    std::string typed;
    std::string shown;
  };
  const Case cases[] = {
      {"plain text passes", "Tarnwick 95 ~{}", "Tarnwick 95 ~{}"},
      {"accents to base letters", "Caf\u00e9 \u00dcber Stra\u00dfe \u00f1", "Cafe Uber Strasse n"},
      {"a character the sign lacks is one blank", "a\u65e5b\u2603c", "a b c"},
      {"a question mark stays one", "?\u00e9?", "?e?"},
      {"a byte that is not UTF-8 is one blank", std::string("x\xE9y\xC3", 4), "x y "},
      {"a cut sequence is blanks, then the rest", std::string("\xE2\x82" "A", 3), "  A"},
  };
  // EXPECT, not ASSERT, lets later rows run after a mismatch.
  for (const Case& c : cases) EXPECT_EQ(SignCaption(c.typed), c.shown) << c.name;
}

}  // namespace
}  // namespace sign
