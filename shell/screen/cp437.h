// Code page 437, the character set of the screen: each byte's glyph as Unicode, and what to show
// for it on a terminal whose locale cannot show Unicode.
#pragma once

#include <optional>
#include <string>

namespace shell::cp437 {

// The glyph shown for `byte`; byte 0 is a blank, bytes 1-31 and 127 are the symbols (smileys,
// arrows, the house), never control characters.
char32_t glyph(unsigned char byte);

// A printable ASCII character (32 to 126) that stands for `byte` where Unicode cannot be shown.
char asciiFallback(unsigned char byte);

// The letter of the VT100 line-drawing set ("q" for a horizontal line, "a" for a shade, ...) that
// shows `byte` better than its ASCII fallback, or 0 when there is none. Only letters that every
// xterm-like terminal draws: none of the arrows or blocks that some add.
char lineDrawingLetter(unsigned char byte);

// The byte whose glyph is `codePoint` (byte 0 is never the answer: a blank is 32).
std::optional<unsigned char> byteForGlyph(char32_t codePoint);

// `codePoint` encoded as UTF-8.
std::string utf8(char32_t codePoint);

}  // namespace shell::cp437
