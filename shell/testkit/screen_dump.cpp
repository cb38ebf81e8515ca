/*
 * Writes screens in the text form of golden files and checks screens against such files. Text is
 * compared as one code page 437 byte per cell: readGolden turns the file's UTF-8 into those bytes,
 * and expectScreen goes back to UTF-8 only for its messages. Colours are compared as the codes
 * colourCode gives, not as raw pairs. Rows are numbered from 1, so 1 is taken off to index the
 * cells.
 */
#include "screen_dump.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cp437.h"
#include "test_package.h"

namespace shell::testkit {
namespace {

struct NamedPair {
    char code;
    uint8_t foreground;
    uint8_t background;
};
// clang-format off
constexpr NamedPair kNamedPairs[] = {
    {'w', 15, 0}, {'c', 11, 0}, {'g', 10, 0}, {'m', 13, 0},
    {'r', 12, 0}, {'y', 14, 0}, {'h', 0, 7},  {'s', 5, 1},
};
// clang-format on
constexpr char kHex[] = "0123456789ABCDEF";

// The code page 437 bytes of a UTF-8 text, or nothing when a character has no byte.
std::optional<std::string> cp437Bytes(std::string_view utf8) {
    std::string bytes;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the sequence length, and the mask keeps its payload bits. For the
        // bytes C3 A9 the length is 2, C3 & 1F is 3, and 3 << 6 joined with 29 (hex) is E9, an e
        // with an acute accent.
        const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<size_t>(length);
        // A blank is fixed as byte 32 here, and expectScreen reads byte 0 as a blank, so a golden
        // blank matches either byte.
        if (point == U' ') {
            bytes += ' ';
            continue;
        }
        const std::optional<unsigned char> byte = cp437::byteForGlyph(point);
        if (!byte) return std::nullopt;
        bytes += static_cast<char>(*byte);
    }
    return bytes;
}

}  // namespace

char colourCode(const Cell& cell) {
    for (const NamedPair& pair : kNamedPairs)
        if (cell.foreground == pair.foreground && cell.background == pair.background)
            return pair.code;
    // The named pairs already cover foregrounds 10 to 15 on black, so what comes out here is a
    // digit from 0 to 9.
    if (cell.background == 0 && cell.foreground < 16) return kHex[cell.foreground];
    return '?';
}

std::string rowColours(const Screen& screen, int row) {
    std::string codes;
    for (const Cell& cell : screen.cells[row - 1]) codes += colourCode(cell);
    return codes;
}

std::string rowGlyphs(const Screen& screen, int row) {
    std::string text;
    for (const Cell& cell : screen.cells[row - 1]) text += cp437::utf8(cp437::glyph(cell.byte));
    return text;
}

std::string goldenLines(const Screen& screen, int first, int last) {
    std::string lines;
    for (int row = first; row <= last; ++row) {
        std::string number = std::to_string(row);
        if (number.size() < 2) number.insert(number.begin(), '0');
        number += ' ';
        lines.append(number).append(rowGlyphs(screen, row)).append("|\n");
        lines.append(number).append(rowColours(screen, row)).append("\n");
    }
    return lines;
}

GoldenScreen readGolden(const std::filesystem::path& file) {
    GoldenScreen golden;
    std::istringstream lines(readFile(file));
    // readFile gives an empty string for a file that can't be opened, so a wrong path fails here
    // instead of passing with nothing to compare.
    if (lines.str().empty()) ADD_FAILURE() << "no golden screen in " << file;
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        const std::string where = file.filename().string() + ":" + std::to_string(number);
        // The length test comes first: it makes line[2] readable and leaves at least one cell for
        // back() below.
        if (line.size() < 4 || line[2] != ' ' || !std::isdigit(line[0]) || !std::isdigit(line[1])) {
            ADD_FAILURE() << where << ": expected \"NN \" before the cells";
            continue;
        }
        const int row = std::stoi(line.substr(0, 2));
        const std::string cells = line.substr(3);
        // No colour code is '|', so the last character tells the two kinds of line apart. Only
        // that one is cut off; a '|' among the cells stays.
        if (cells.back() == '|') {
            const std::optional<std::string> bytes = cp437Bytes(cells.substr(0, cells.size() - 1));
            if (!bytes || bytes->size() != kColumns)
                ADD_FAILURE() << where << ": a text line needs 80 code page 437 cells and '|'";
            else
                golden.text[row] = *bytes;
        } else if (cells.size() != kColumns || cells.find('?') != std::string::npos) {
            // '?' stands for many different colour pairs, so a golden line holding it could match
            // wrong colours.
            ADD_FAILURE() << where << ": a colour line needs 80 colour codes";
        } else {
            golden.colours[row] = cells;
        }
    }
    return golden;
}

void expectScreen(const Screen& screen, const GoldenScreen& golden) {
    for (const auto& [row, text] : golden.text) {
        std::string shown;
        for (const Cell& cell : screen.cells[row - 1])
            shown += cell.byte == 0 ? ' ' : static_cast<char>(cell.byte);
        if (shown != text) {
            // Needed only so that rowGlyphs can print the expected bytes as UTF-8. The loop relies
            // on readGolden, which keeps a text line only when it has exactly kColumns bytes.
            Screen expected;
            for (int column = 0; column < kColumns; ++column)
                expected.cells[row - 1][column].byte = static_cast<unsigned char>(text[column]);
            ADD_FAILURE() << "row " << row << " text\n  shown:    |" << rowGlyphs(screen, row)
                          << "|\n  expected: |" << rowGlyphs(expected, row) << "|";
        }
    }
    for (const auto& [row, colours] : golden.colours) {
        const std::string shown = rowColours(screen, row);
        if (shown != colours)
            ADD_FAILURE() << "row " << row << " colours\n  shown:    " << shown
                          << "\n  expected: " << colours;
    }
}

}  // namespace shell::testkit
