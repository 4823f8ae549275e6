#pragma once
// The sign shows codes 32 to 126; a caption typed on a UTF-8 terminal becomes
// that: letters with accents become their base letters (é e, Ü U, ß ss), and
// each other character outside the set, or byte that is not UTF-8, becomes
// one blank cell.
#include <string>
#include <string_view>

namespace sign {

std::string SignCaption(std::string_view utf8);

}  // namespace sign
