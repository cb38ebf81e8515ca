// Screens as text for tests: a row's colours as one code per cell, and golden screens written by
// hand and compared cell by cell.
//
// A golden file holds, for each row it checks, a text line and a colour line; '#' starts a
// comment:
//   06 RENT / MORTGAGE PAYMENT...>03________                                           |
//   06 cccccccccccccccccccccccccccwwwwwwwwwwgggggggggggggggggggggggggggggggggggggggggggggg
// The text line is the row number, a blank, the 80 cells (UTF-8, code page 437 glyphs for the
// bytes that are not ASCII) and a closing '|'; the colour line is the row number, a blank and
// 80 colour codes.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "console.h"

namespace shell::testkit {

// Colour codes: the pairs the forms use by letter, any other foreground on black as its hex
// digit, '?' for anything else.
//   w 15 on 0 (values)   c 11 on 0 (labels)   g 10 on 0 (title)   m 13 on 0 (second labels)
//   r 12 on 0 (help headings)   y 14 on 0 (help text)   h 0 on 7 (the highlight)
//   s 5 on 1 (what tests fill the screen with to see what is left untouched)
char colourCode(const Cell& cell);
std::string rowColours(const Screen& screen, int row);
// A row's cells as UTF-8, byte 0 as a blank.
std::string rowGlyphs(const Screen& screen, int row);

struct GoldenScreen {
    std::map<int, std::string> text;     // row -> 80 bytes of code page 437
    std::map<int, std::string> colours;  // row -> 80 colour codes
};

// Rows first to last of `screen` as a golden file writes them, text line then colour line.
std::string goldenLines(const Screen& screen, int first, int last);

// Reads a golden file; a malformed line fails the calling test and is skipped.
GoldenScreen readGolden(const std::filesystem::path& file);

// Every row the golden gives, text and colours, compared with `screen`; each differing row fails
// once, showing both versions.
void expectScreen(const Screen& screen, const GoldenScreen& golden);

}  // namespace shell::testkit
