#include "examples/sign/SignCaption.h"

#include <iconv.h>
#include <locale.h>

#include <cstddef>

namespace sign {

namespace {

constexpr char kBlank = ' ';

// The length of the UTF-8 sequence a lead byte starts, 0 for a byte that
// cannot start one.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// One character through iconv's transliteration, or nothing when it has none
// (iconv then writes "?").
std::string Transliterate(iconv_t converter, std::string_view character) {
  char out[16];
  char* in = const_cast<char*>(character.data());
  std::size_t inLeft = character.size();
  char* to = out;
  std::size_t outLeft = sizeof out;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &in, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1)) return {};
  std::string ascii(out, to);
  if (ascii.empty() || ascii.find('?') != std::string::npos) return {};
  return ascii;
}

}  // namespace

std::string SignCaption(std::string_view utf8) {
  // Transliteration follows LC_CTYPE; C.UTF-8 has the tables and is always
  // there, and uselocale changes this thread only.
  static const locale_t utf8Locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  const locale_t previous = utf8Locale != nullptr ? uselocale(utf8Locale) : nullptr;
  const iconv_t converter = iconv_open("ASCII//TRANSLIT", "UTF-8");

  std::string shown;
  shown.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      shown += utf8[i++];
      continue;
    }
    std::size_t length = SequenceLength(lead);
    for (std::size_t k = 1; k < length; ++k)
      if (i + k >= utf8.size() || !IsContinuation(static_cast<unsigned char>(utf8[i + k]))) length = 0;
    if (length == 0) {  // not UTF-8: the byte takes one cell
      shown += kBlank;
      ++i;
      continue;
    }
    const std::string ascii =
        converter != reinterpret_cast<iconv_t>(-1) ? Transliterate(converter, utf8.substr(i, length)) : std::string();
    shown += ascii.empty() ? std::string(1, kBlank) : ascii;
    i += length;
  }

  if (converter != reinterpret_cast<iconv_t>(-1)) iconv_close(converter);
  if (previous != nullptr) uselocale(previous);
  return shown;
}

}  // namespace sign
