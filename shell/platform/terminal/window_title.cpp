// The title of the terminal's window.
#include "window_title.h"

#include <cctype>
#include <string>

#include "cp437.h"

namespace shell {
namespace {

// Any OSC number passes this test, so a tsl of \x1b]0; counts as well as one of \x1b]2;.
constexpr std::string_view kOsc = "\x1b]";
constexpr std::string_view kOscTitle = "\x1b]2;";
constexpr std::string_view kBell = "\x07";
// xterm's title stack: 0 for the window title and the icon together.
constexpr std::string_view kPushTitle = "\x1b[22;0t";
constexpr std::string_view kPopTitle = "\x1b[23;0t";

bool isOsc(std::string_view bytes) { return bytes.starts_with(kOsc); }

// CSI `operation` ; ... t, a window operation of xterm's with any further parameters (ncurses'
// xterm sends 22;0;0 and 23;0;0), and not a cursor movement to row 22 or 23.
bool hasWindowOperation(std::string_view bytes, std::string_view operation) {
    // The closing semicolon makes the number match whole: 22 is not found in \x1b[220;1H. In
    // \x1b[22;0;0t the scan starts after \x1b[22; and skips 0;0 to reach the t; in \x1b[22;1H it
    // stops at the H.
    const std::string start = "\x1b[" + std::string(operation) + ";";
    // A failed match moves the search on by one byte, so a cursor movement ahead of the window
    // operation does not hide it.
    for (size_t at = bytes.find(start); at != std::string_view::npos;
         at = bytes.find(start, at + 1)) {
        size_t end = at + start.size();
        while (end < bytes.size() &&
               (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';'))
            ++end;
        if (end < bytes.size() && bytes[end] == 't') return true;
    }
    return false;
}

bool pushesTitle(std::string_view bytes) { return hasWindowOperation(bytes, "22"); }
bool popsTitle(std::string_view bytes) { return hasWindowOperation(bytes, "23"); }

}  // namespace

TitleStrings titleStrings(const TitleCapabilities& description) {
    // Without a fsl nothing would close the OSC, and the terminal would take the output that
    // follows as more of the title.
    const bool statusLineTitle = description.statusLine && isOsc(description.toStatusLine) &&
                                 !description.fromStatusLine.empty();
    if (!statusLineTitle && !description.xtermTitle) return {};
    // With only one half present, our own push and pop are sent as if there were neither.
    const bool keepsStack =
        pushesTitle(description.enterAlternate) && popsTitle(description.leaveAlternate);
    return TitleStrings{
        statusLineTitle ? description.toStatusLine : std::string(kOscTitle),
        statusLineTitle ? description.fromStatusLine : std::string(kBell),
        keepsStack ? std::string() : std::string(kPushTitle),
        keepsStack ? std::string() : std::string(kPopTitle),
    };
}

std::string titleText(std::string_view cp437Text, bool utf8) {
    std::string text;
    text.reserve(cp437Text.size());
    for (const char c : cp437Text) {
        const auto byte = static_cast<unsigned char>(c);
        // 127 is DEL, so it goes through the table like the bytes below 32: U+2302 in UTF-8, else
        // ^.
        if (byte >= 32 && byte < 127) {
            text += c;
        } else if (utf8) {
            text += cp437::utf8(cp437::glyph(byte));
        } else {
            text += cp437::asciiFallback(byte);
        }
    }
    return text;
}

}  // namespace shell
