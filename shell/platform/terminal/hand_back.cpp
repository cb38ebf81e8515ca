// The form repainted on the normal screen for the hand-back, as bytes from terminfo strings.
#include "hand_back.h"

#include <algorithm>

#include "cp437.h"

namespace shell {

std::string handBackBytes(const Screen& screen, int terminalRows, int terminalColumns,
                          const TerminalAbilities& terminal, const TerminalStrings& strings,
                          const ExpandTerminalString& expand) {
    bool canSwitchWrap = !strings.wrapOff.empty() && !strings.wrapOn.empty();
    // With the "eat newline" glitch the cursor waits at the last column instead of wrapping, so
    // the bottom-right cell can be written without scrolling even where wrap cannot be turned off.
    bool lastCellSafe = canSwitchWrap || strings.eatNewline || !strings.autoMargins;
    int rowCount = std::min(terminalRows, kRows);
    int columnCount = std::min(terminalColumns, kColumns);

    std::string bytes = strings.exitAttributes;
    bool haveStyle = false;
    CellStyle last;
    for (int row = 0; row < rowCount; ++row) {
        if (strings.cursorAddress != nullptr) bytes += expand(strings.cursorAddress, row, 0);
        for (int column = 0; column < columnCount; ++column) {
            const Cell& cell = screen.cells[row][column];
            CellStyle style = cellStyle(cell, terminal);
            if (!haveStyle || style.bold != last.bold || style.reverse != last.reverse ||
                style.foreground != last.foreground || style.background != last.background) {
                bytes += strings.exitAttributes;
                if (style.bold) bytes += strings.enterBold;
                if (style.reverse) bytes += strings.enterReverse;
                if (terminal.hasColours && strings.setForeground != nullptr) {
                    bytes += expand(strings.setForeground, style.foreground, 0);
                }
                if (terminal.hasColours && strings.setBackground != nullptr) {
                    bytes += expand(strings.setBackground, style.background, 0);
                }
                haveStyle = true;
                last = style;
            }
            bool lastCell = row == kRows - 1 && column == kColumns - 1;
            if (lastCell && !lastCellSafe) break;
            if (lastCell && canSwitchWrap) bytes += strings.wrapOff;
            // Without the line-drawing strings of curses' own output, line drawing shows as ASCII.
            bytes += style.lineDrawing ? std::string(1, cp437::asciiFallback(cell.byte))
                                       : cp437::utf8(style.glyph);
            if (lastCell && canSwitchWrap) bytes += strings.wrapOn;
        }
    }
    bytes += strings.exitAttributes;
    if (strings.cursorAddress != nullptr) bytes += expand(strings.cursorAddress, 11, 0);
    bytes += strings.cursorNormal;
    return bytes;
}

}  // namespace shell
