// The title of the terminal's window: how a terminal description sets it, and the text made safe
// to send. No terminfo calls: the session looks the strings up and hands them over.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// What a terminal description says about a title, ready to send; empty where it lacks them.
struct TitleCapabilities {
    bool statusLine = false;     // hs
    std::string toStatusLine;    // tsl, expanded for column 0
    std::string fromStatusLine;  // fsl
    bool xtermTitle = false;     // XT: the xterm title sequences work
    std::string enterAlternate;  // smcup
    std::string leaveAlternate;  // rmcup
};

// How this terminal sets its title and keeps the one it had; `start` is empty where it has none.
struct TitleStrings {
    std::string start;  // then the text, then `end`
    std::string end;
    // The xterm title stack, for a terminal that keeps one but whose smcup and rmcup do not push
    // and pop the title already (xterm's do): empty there, and where there is no title.
    std::string push;
    std::string pop;
};

// The description's status line where it is an OSC title (tmux, PuTTY, st, rxvt), else OSC 2 where
// it claims xterm's titles (xterm, VTE, konsole), else none: a status line of the screen itself
// (an old hardware terminal's) or a terminal with no title (the Linux console, vt100, GNU screen
// without a hard status line).
TitleStrings titleStrings(const TitleCapabilities& description);

// `cp437Text` as the screen shows its bytes: each byte as its glyph in a UTF-8 locale, else as
// its ASCII stand-in. Neither is ever a control character, so text from a file cannot end the
// title early or steer the terminal.
std::string titleText(std::string_view cp437Text, bool utf8);

}  // namespace shell
