// Code page 437 glyphs and the way back from Unicode.
#include "console/core/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace console::core {
namespace {

// Tests the table between code page 437 and Unicode in both directions. Fixed samples pin down
// known glyphs, a sweep over the codes then shows that no two share a character and that each maps
// back to itself, and the last tests cover characters that have no code or that borrow another's
// glyph.
struct Glyph {
  int code;
  char32_t unicode;
};

// A sample from every region of the page.
const std::vector<Glyph> kSamples = {
    {0x01, U'\u263A'}, {0x02, U'\u263B'}, {0x03, U'\u2665'}, {0x07, U'\u2022'}, {0x0A, U'\u25D9'},
    {0x0D, U'\u266A'}, {0x10, U'\u25BA'}, {0x13, U'\u203C'}, {0x14, U'\u00B6'}, {0x15, U'\u00A7'},
    {0x1B, U'\u2190'}, {0x1F, U'\u25BC'}, {0x20, U' '},      {0x30, U'0'},      {0x41, U'A'},
    {0x7A, U'z'},      {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9B, U'\u00A2'},
    {0x9E, U'\u20A7'}, {0x9F, U'\u0192'}, {0xA9, U'\u2310'}, {0xB0, U'\u2591'}, {0xB3, U'\u2502'},
    {0xC4, U'\u2500'}, {0xC9, U'\u2554'}, {0xCD, U'\u2550'}, {0xDB, U'\u2588'}, {0xE0, U'\u03B1'},
    {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'}, {0xEA, U'\u03A9'}, {0xF9, U'\u2219'}, {0xFA, U'\u00B7'},
    {0xFB, U'\u221A'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
};

TEST(Cp437Test, KnownGlyphsBothWays) {
  for (const Glyph& g : kSamples) {
    SCOPED_TRACE(g.code);
    EXPECT_EQ(cp437_to_unicode(static_cast<std::uint8_t>(g.code)), g.unicode);
    EXPECT_EQ(unicode_to_cp437(g.unicode), g.code);
  }
}

TEST(Cp437Test, CodeZeroShowsAsABlank) {
  // Codes 0 and 0x20 both show as a blank, so the way back can give only one of them, 0x20. That
  // is why the sweep below starts at 1.
  EXPECT_EQ(cp437_to_unicode(0), U' ');
  EXPECT_EQ(unicode_to_cp437(U' '), 0x20);
}

TEST(Cp437Test, EveryCodeHasItsOwnGlyphAndComesBack) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    SCOPED_TRACE(code);
    const char32_t u = cp437_to_unicode(static_cast<std::uint8_t>(code));
    EXPECT_GE(u, U' ');
    EXPECT_NE(u, U'\u007F');
    // insert reports false in second when the character was already there, which would mean two
    // codes share it.
    EXPECT_TRUE(seen.insert(u).second);
    EXPECT_EQ(unicode_to_cp437(u), code);
  }
  // Printable ASCII maps to itself. The loop stops at 126 because 0x7F shows as U+2302.
  for (int code = 32; code < 127; ++code) {
    EXPECT_EQ(cp437_to_unicode(static_cast<std::uint8_t>(code)), static_cast<char32_t>(code));
  }
}

TEST(Cp437Test, CharactersThePageLacks) {
  for (char32_t u = 0; u < 0x20; ++u)
    EXPECT_EQ(unicode_to_cp437(u), -1) << static_cast<unsigned>(u);
  // The last value lies one past the end of Unicode, so an out-of-range argument must also give
  // -1.
  for (const char32_t u : {U'\u007F', U'\u0080', U'\u009F', U'\u00A4', U'\u00C0', U'\u20AC',
                           U'\u2603', U'\uFFFD', U'\U0001F600', char32_t{0x110000}}) {
    EXPECT_EQ(unicode_to_cp437(u), -1) << static_cast<unsigned>(u);
  }
}

TEST(Cp437Test, LookAlikesShownByOneGlyph) {
  // These go one way only: beta gives 0xE1, but 0xE1 gives back U+00DF.
  EXPECT_EQ(unicode_to_cp437(U'\u03B2'), 0xE1);  // beta on the sharp s
  EXPECT_EQ(unicode_to_cp437(U'\u03BC'), 0xE6);  // mu on the micro sign
  EXPECT_EQ(unicode_to_cp437(U'\u2126'), 0xEA);  // ohm sign on capital omega
}

}  // namespace
}  // namespace console::core
