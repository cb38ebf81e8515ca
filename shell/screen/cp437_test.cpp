// Code page 437: the symbols of the control bytes, every glyph printable, one cell wide and its
// own, the stand-ins and UTF-8 (the upper half against the C library's converter is checked in
// the terminal's folder, as only the platform includes system headers).
#include "cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>
#include <string_view>

namespace shell::cp437 {
namespace {

TEST(Cp437Test, SymbolsOfControlBytesAndKnownGlyphs) {
    struct Case {
        unsigned char byte;
        char32_t glyph;
    } const cases[] = {
        // clang-format off
        {0x00,      U' '},
        {0x01, U'\u263A'},
        {0x07, U'\u2022'},
        {0x0A, U'\u25D9'},
        {0x0D, U'\u266A'},
        {0x10, U'\u25BA'},
        {0x1B, U'\u2190'},
        {0x1F, U'\u25BC'},
        {0x20,      U' '},
        {0x41,      U'A'},
        {0x7E,      U'~'},
        {0x7F, U'\u2302'},
        {0xB0, U'\u2591'},
        {0xFF, U'\u00A0'},
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glyph(c.byte), c.glyph) << "byte " << int(c.byte);
    }
}

TEST(Cp437Test, EveryGlyphIsPrintableOneCellWideAndDistinct) {
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    std::set<char32_t> seen;
    for (int byte = 1; byte < 256; ++byte) {
        char32_t g = glyph(static_cast<unsigned char>(byte));
        EXPECT_FALSE(g < 0x20 || (g >= 0x7F && g < 0xA0)) << "control character for " << byte;
        EXPECT_EQ(wcwidth(static_cast<wchar_t>(g)), 1) << "byte " << byte;
        EXPECT_TRUE(seen.insert(g).second) << "glyph of byte " << byte << " used twice";
        EXPECT_EQ(byteForGlyph(g), static_cast<unsigned char>(byte)) << "byte " << byte;
    }
    std::setlocale(LC_ALL, "C");
}

TEST(Cp437Test, KeyboardGlyphsWithoutByte) {
    EXPECT_EQ(byteForGlyph(U'\u03B2'), 0xE1);  // beta, drawn as sharp s
    EXPECT_EQ(byteForGlyph(U'\u20AC'), std::nullopt);
    EXPECT_EQ(byteForGlyph(U'\u00C0'), std::nullopt);
}

TEST(Cp437Test, FallbacksArePrintableAsciiAndValidLineDrawingLetters) {
    // The VT100's own set; not the arrows and block "+,-.0" that only some terminals draw.
    constexpr std::string_view kVt100Letters = "`afgjklmnopqrstuvwxyz{|}~";
    for (int byte = 0; byte < 256; ++byte) {
        auto b = static_cast<unsigned char>(byte);
        char ascii = asciiFallback(b);
        EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << "byte " << byte;
        if (byte >= 0x20 && byte < 0x7F) {
            EXPECT_EQ(ascii, byte);
        }
        char letter = lineDrawingLetter(b);
        if (letter != 0) {
            EXPECT_NE(kVt100Letters.find(letter), std::string_view::npos) << byte;
        }
    }
    EXPECT_EQ(lineDrawingLetter(0xC4), 'q');  // horizontal line
    EXPECT_EQ(lineDrawingLetter(0xB0), 'a');  // light shade, the forms' separator
    EXPECT_EQ(lineDrawingLetter('A'), 0);
}

TEST(Cp437Test, Utf8Encoding) {
    struct Case {
        char32_t codePoint;
        std::string_view bytes;
    } const cases[] = {
        // clang-format off
        {         U'A',                "A"},
        {    U'\u00A0',         "\xC2\xA0"},
        {    U'\u263A',     "\xE2\x98\xBA"},
        {U'\U0001F600', "\xF0\x9F\x98\x80"},
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8(c.codePoint), c.bytes) << "U+" << std::hex << uint32_t(c.codePoint);
    }
}

}  // namespace
}  // namespace shell::cp437
