#pragma once
// The sixteen raster operations that combine a source with a destination,
// by their published codes. Each works bit by bit on every channel.
#include <cstdint>
#include <optional>

namespace platform {

inline constexpr std::uint32_t BLACKNESS = 0x00000042;    // 0
inline constexpr std::uint32_t NOTSRCERASE = 0x001100A6;  // NOT (S OR D)
inline constexpr std::uint32_t NOTSRCCOPY = 0x00330008;   // NOT S
inline constexpr std::uint32_t SRCERASE = 0x00440328;     // S AND NOT D
inline constexpr std::uint32_t DSTINVERT = 0x00550009;    // NOT D
inline constexpr std::uint32_t SRCINVERT = 0x00660046;    // S XOR D
inline constexpr std::uint32_t SRCAND = 0x008800C6;       // S AND D
inline constexpr std::uint32_t MERGEPAINT = 0x00BB0226;   // NOT S OR D
inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;      // S
inline constexpr std::uint32_t SRCPAINT = 0x00EE0086;     // S OR D
inline constexpr std::uint32_t WHITENESS = 0x00FF0062;    // 1
// The other five (NOT S AND D, NOT (S AND D), NOT (S XOR D), D, S OR NOT D)
// have no traditional names; 0x00220326, 0x007700E6, 0x00990066, 0x00AA0029, 0x00DD0228.

// The truth-table byte of a code (its bits 16 to 23), or nothing when the
// code also depends on a brush pattern and so is not one of the sixteen, or
// has any of bits 24 to 31 set. Bits 0 to 15 are not looked at.
std::optional<std::uint8_t> TruthTableOf(std::uint32_t rop);

// Applies a truth table to one pixel: bit (2*s + d) of the table is the
// result for source bit s and destination bit d.
std::uint32_t ApplyTruthTable(std::uint8_t table, std::uint32_t source, std::uint32_t destination);

}  // namespace platform
