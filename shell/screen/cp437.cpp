// Code page 437 as a table of glyphs, ASCII stand-ins and line-drawing letters, and UTF-8.
#include "cp437.h"

#include <array>
#include <string_view>

namespace shell::cp437 {
namespace {

// Sixteen bytes per row: the glyphs, their ASCII stand-ins, and the VT100 line-drawing letters
// (blank: none) that a non-Unicode terminal draws better than ASCII. Conversion tools give
// control characters for bytes 1-31 and 127; the screen shows these symbols instead. Only the
// VT100's own set is used: the arrows and the full block ("+ , - . 0") come through as those
// very characters on most terminals and inside GNU screen, so they keep their ASCII stand-ins.
struct Row {
    std::u32string_view glyphs;
    std::string_view ascii;
    std::string_view lineDrawing;
};

// clang-format off
constexpr std::array<Row, 16> kTable = {{
    {U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼",   " oo****.#o#mfdd*", "    `  ~        "},  // 0x00
    {U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼",   "><|!PS-|^v><L-^v", "                "},  // 0x10
    {U" !\"#$%&'()*+,-./",  " !\"#$%&'()*+,-./", "                "},  // 0x20
    {U"0123456789:;<=>?",   "0123456789:;<=>?", "                "},  // 0x30
    {U"@ABCDEFGHIJKLMNO",   "@ABCDEFGHIJKLMNO", "                "},  // 0x40
    {U"PQRSTUVWXYZ[\\]^_",  "PQRSTUVWXYZ[\\]^_", "                "},  // 0x50
    {U"`abcdefghijklmno",   "`abcdefghijklmno", "                "},  // 0x60
    {U"pqrstuvwxyz{|}~⌂",   "pqrstuvwxyz{|}~^", "                "},  // 0x70
    {U"ÇüéâäàåçêëèïîìÄÅ",   "CueaaaaceeeiiiAA", "                "},  // 0x80
    {U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",   "EaAooouuyOUcLYPf", "            }   "},  // 0x90
    {U"áíóúñÑªº¿⌐¬½¼¡«»",   "aiounNao?--%%!<>", "                "},  // 0xA0
    {U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",   "###|++++++|+++++", "aaaxuuukkuxkjjjk"},  // 0xB0
    {U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧",   "++++-++++++++=++", "mvwtqnttmlvwtqnv"},  // 0xC0
    {U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",   "+++++++++++#_||-", "vwwmmllnnjl     "},  // 0xD0
    {U"αßΓπΣσµτΦΘΩδ∞φε∩",   "aBGpSsutFOOd8fen", "   {            "},  // 0xE0
    {U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0", "=+><()/~o..vn2# ", " gzy    f~~     "},  // 0xF0
}};
// clang-format on

constexpr bool rowsComplete() {
    for (const Row& row : kTable) {
        if (row.glyphs.size() != 16 || row.ascii.size() != 16 || row.lineDrawing.size() != 16) {
            return false;
        }
    }
    return true;
}
static_assert(rowsComplete(), "every row of the code page table holds 16 bytes");

// Other code points a keyboard may send for a glyph the table holds (Greek beta and mu).
struct Alias {
    char32_t codePoint;
    unsigned char byte;
};
constexpr Alias kAliases[] = {{U'\u03B2', 0xE1}, {U'\u03BC', 0xE6}};

}  // namespace

char32_t glyph(unsigned char byte) { return kTable[byte >> 4].glyphs[byte & 15]; }

char asciiFallback(unsigned char byte) { return kTable[byte >> 4].ascii[byte & 15]; }

char lineDrawingLetter(unsigned char byte) {
    char letter = kTable[byte >> 4].lineDrawing[byte & 15];
    return letter == ' ' ? 0 : letter;
}

std::optional<unsigned char> byteForGlyph(char32_t codePoint) {
    for (int byte = 1; byte < 256; ++byte) {
        if (glyph(static_cast<unsigned char>(byte)) == codePoint) {
            return static_cast<unsigned char>(byte);
        }
    }
    for (const Alias& alias : kAliases) {
        if (alias.codePoint == codePoint) return alias.byte;
    }
    return std::nullopt;
}

std::string utf8(char32_t codePoint) {
    std::string out;
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

}  // namespace shell::cp437
