// The key tables (terminfo names, fallback sequences) and the decoder of the terminal's input.
#include "keys.h"

#include <array>
#include <string>
#include <vector>

#include "cp437.h"
#include "scan_codes.h"

namespace shell {
namespace {

constexpr KeyMeaning ext(unsigned char scanCode) { return {true, scanCode}; }
constexpr KeyMeaning ord(unsigned char code) { return {false, code}; }

// The numeric keypad in application mode: the programs put it in numeric mode, yet a terminal
// can be set to keep application mode, and then each SS3 sequence stands for one key of the DEC
// keypad whatever TERM says, so these are bound before any terminfo name. The descriptions disagree
// about the names: ka1 is keypad 7 in xterm's, keypad 1 in PuTTY's and vt100's, Home in st's, and
// vt100 calls keypad 4 to 8 and "," kf5 to kf10. Amounts are typed on the keypad all day, so its
// keys are the characters printed on them.
// clang-format off
constexpr SequenceKey kKeypadSequences[] = {
    {"\x1bOp", ord('0')}, {"\x1bOq", ord('1')}, {"\x1bOr", ord('2')}, {"\x1bOs", ord('3')},
    {"\x1bOt", ord('4')}, {"\x1bOu", ord('5')}, {"\x1bOv", ord('6')}, {"\x1bOw", ord('7')},
    {"\x1bOx", ord('8')}, {"\x1bOy", ord('9')}, {"\x1bOn", ord('.')}, {"\x1bOl", ord(',')},
    {"\x1bOk", ord('+')}, {"\x1bOm", ord('-')}, {"\x1bOj", ord('*')}, {"\x1bOo", ord('/')},
    {"\x1bOX", ord('=')}, {"\x1bOM", ord(key::Enter)},
};
// clang-format on

// Terminfo names; their key codes differ from one terminal description to another, so the
// terminal backend looks each one up by name. kf31/kf55 are Ctrl+F7/Alt+F7 and kNXT5/kPRV5
// Ctrl+Page Down/Up in the xterm-like descriptions; kspd is Ctrl+Z under TERM=linux. The keypad
// is bound by its sequences above, never by the descriptions' names for its keys.
// clang-format off
constexpr NamedKey kNamedKeys[] = {
    {"kf1",   ext(scan::F1)},       {"kf2",   ext(scan::F2)},       {"kf3",   ext(scan::F3)},
    {"kf4",   ext(scan::F4)},       {"kf5",   ext(scan::F5)},       {"kf6",   ext(scan::F6)},
    {"kf7",   ext(scan::F7)},       {"kf8",   ext(scan::F8)},       {"kf9",   ext(scan::F9)},
    {"kf10",  ext(scan::F10)},
    {"khome", ext(scan::Home)},     {"kcuu1", ext(scan::Up)},       {"kpp",   ext(scan::PageUp)},
    {"kcub1", ext(scan::Left)},     {"kcuf1", ext(scan::Right)},    {"kend",  ext(scan::End)},
    {"kcud1", ext(scan::Down)},     {"knp",   ext(scan::PageDown)}, {"kich1", ext(scan::Insert)},
    {"kdch1", ext(scan::Delete)},
    {"kf31",  ext(scan::CtrlF7)},   {"kf55",  ext(scan::AltF7)},
    {"kNXT5", ext(scan::CtrlPageDown)}, {"kPRV5", ext(scan::CtrlPageUp)},
    {"kbs",   ord(key::Backspace)}, {"kent",  ord(key::Enter)},     {"kspd",  ord(26)},
};

// What xterm, tmux, screen, rxvt and the Linux console send, whatever TERM says: with these
// bound, all four supported TERMs decode the same (plain keypad mode leaks Home/End as ESC [ 1 ~
// under xterm-256color and F1-F5 as ESC [ [ A under linux).
constexpr SequenceKey kFallbackSequences[] = {
    {"\x1b[1~",    ext(scan::Home)},     {"\x1b[7~",    ext(scan::Home)},
    {"\x1b[H",     ext(scan::Home)},     {"\x1bOH",     ext(scan::Home)},
    {"\x1b[4~",    ext(scan::End)},      {"\x1b[8~",    ext(scan::End)},
    {"\x1b[F",     ext(scan::End)},      {"\x1bOF",     ext(scan::End)},
    {"\x1b[A",     ext(scan::Up)},       {"\x1bOA",     ext(scan::Up)},
    {"\x1b[B",     ext(scan::Down)},     {"\x1bOB",     ext(scan::Down)},
    {"\x1b[C",     ext(scan::Right)},    {"\x1bOC",     ext(scan::Right)},
    {"\x1b[D",     ext(scan::Left)},     {"\x1bOD",     ext(scan::Left)},
    {"\x1b[5~",    ext(scan::PageUp)},   {"\x1b[6~",    ext(scan::PageDown)},
    {"\x1b[2~",    ext(scan::Insert)},   {"\x1b[3~",    ext(scan::Delete)},
    {"\x1bOP",  ext(scan::F1)}, {"\x1b[11~", ext(scan::F1)}, {"\x1b[[A", ext(scan::F1)},
    {"\x1bOQ",  ext(scan::F2)}, {"\x1b[12~", ext(scan::F2)}, {"\x1b[[B", ext(scan::F2)},
    {"\x1bOR",  ext(scan::F3)}, {"\x1b[13~", ext(scan::F3)}, {"\x1b[[C", ext(scan::F3)},
    {"\x1bOS",  ext(scan::F4)}, {"\x1b[14~", ext(scan::F4)}, {"\x1b[[D", ext(scan::F4)},
    {"\x1b[15~", ext(scan::F5)}, {"\x1b[[E", ext(scan::F5)},  // ESC [ [ A to E: Linux console
    {"\x1b[17~",   ext(scan::F6)},       {"\x1b[18~",   ext(scan::F7)},
    {"\x1b[19~",   ext(scan::F8)},       {"\x1b[20~",   ext(scan::F9)},
    {"\x1b[21~",   ext(scan::F10)},
    {"\x1b[18;5~", ext(scan::CtrlF7)},   {"\x1b[18^",   ext(scan::CtrlF7)},
    {"\x1b[18;3~", ext(scan::AltF7)},
    {"\x1b[6;5~",  ext(scan::CtrlPageDown)}, {"\x1b[6^", ext(scan::CtrlPageDown)},
    {"\x1b[5;5~",  ext(scan::CtrlPageUp)},   {"\x1b[5^", ext(scan::CtrlPageUp)},
};

// Alt with an extended key, as the PC keyboard reports it (Alt+F7 is the one the programs test).
struct AltKey {
    unsigned char plain;
    unsigned char withAlt;
};
constexpr AltKey kAltKeys[] = {
    {scan::F1,     104}, {scan::F2,       105}, {scan::F3,     106}, {scan::F4,     107},
    {scan::F5,     108}, {scan::F6,       109}, {scan::F7,     scan::AltF7},
    {scan::F8,     111}, {scan::F9,       112}, {scan::F10,    113},
    {scan::Home,   151}, {scan::Up,       152}, {scan::PageUp, 153}, {scan::Left,   155},
    {scan::Right,  157}, {scan::End,      159}, {scan::Down,   160}, {scan::PageDown, 161},
    {scan::Insert, 162}, {scan::Delete,   163},
};
// clang-format on

constexpr int32_t kEsc = 27;

bool isSequenceMiddle(int32_t c) { return c >= 0x20 && c <= 0x3F; }  // parameter, intermediate
bool isSequenceFinal(int32_t c) { return c >= 0x40 && c <= 0x7E; }

}  // namespace

std::span<const SequenceKey> keypadSequences() { return kKeypadSequences; }
std::span<const NamedKey> namedKeys() { return kNamedKeys; }
std::span<const SequenceKey> fallbackSequences() { return kFallbackSequences; }

unsigned char altScanCode(unsigned char scanCode) {
    for (const AltKey& alt : kAltKeys) {
        if (alt.plain == scanCode) return alt.withAlt;
    }
    return 0;
}

KeyInput characterKey(char32_t character) {
    switch (character) {
        case 0:  // Ctrl+Space: a one-character 0 would read as the start of an extended key
            return {};
        case 8:
        case 127:  // most terminals send DEL for Backspace
            return ordinaryKey(key::Backspace);
        case 10:  // a line feed where a carriage return was meant (pasted text, some terminals)
        case 13:
            return ordinaryKey(key::Enter);
        default:
            break;
    }
    if (character < 128) return ordinaryKey(static_cast<unsigned char>(character));
    // A typed symbol whose byte lies below 128 (a smiley is 1, the house 127) would act as a
    // control key, so only the upper half of the code page is taken from the keyboard.
    std::optional<unsigned char> byte = cp437::byteForGlyph(character);
    if (byte && *byte >= 128) return ordinaryKey(*byte);
    return {};
}

bool KeyDecoder::bind(std::string_view sequence, KeyMeaning meaning) {
    if (sequence.empty() || (sequence.size() > 1 && sequence[0] != kEsc)) return false;
    if (begins(sequence)) return false;
    return bindings_.emplace(std::string(sequence), meaning).second;
}

// The sequences that begin with `start` follow one another in the map's order, right after
// `start` itself where that is bound.
bool KeyDecoder::begins(std::string_view start) const {
    auto it = bindings_.lower_bound(start);
    if (it != bindings_.end() && it->first == start) ++it;
    return it != bindings_.end() && it->first.starts_with(start);
}

std::optional<KeyMeaning> KeyDecoder::meaningOf(std::string_view sequence) const {
    auto it = bindings_.find(sequence);
    if (it == bindings_.end()) return std::nullopt;
    return it->second;
}

TerminalInput KeyDecoder::take(TerminalInputSource& source, int timeoutMs) {
    if (!pending_.empty()) {
        TerminalInput input = pending_.front();
        pending_.pop_front();
        return input;
    }
    return source.next(timeoutMs);
}

KeyInput KeyDecoder::decode(TerminalInputSource& source) {
    for (;;) {
        if (pendingKey_) {
            KeyInput key = pendingKey_->input();
            pendingKey_.reset();
            return key;
        }
        TerminalInput input = take(source, 0);
        if (input.kind == TerminalInput::Kind::None) return {};
        KeyInput key = decodeOne(input, source);
        if (!key.empty()) return key;
    }
}

KeyInput KeyDecoder::decodeOne(const TerminalInput& input, TerminalInputSource& source) {
    if (input.value == kEsc) {
        if (std::optional<KeyMeaning> meaning = matchAfterEscape(source)) return meaning->input();
        return afterEscape(source);
    }
    if (input.value < 0) return {};
    if (input.value < 128) {
        if (std::optional<KeyMeaning> meaning = meaningOf(std::string(1, char(input.value)))) {
            return meaning->input();
        }
    }
    return characterKey(static_cast<char32_t>(input.value));
}

// After an Esc, the longest bound sequence that the bytes arriving make, each byte allowed the
// escape delay; what was read past it is given back to be decoded on its own.
std::optional<KeyMeaning> KeyDecoder::matchAfterEscape(TerminalInputSource& source) {
    std::string sequence(1, char(kEsc));
    std::vector<TerminalInput> read;
    std::optional<KeyMeaning> match;
    size_t matched = 0;
    while (begins(sequence)) {
        TerminalInput input = take(source, escapeDelayMs_);
        if (input.kind == TerminalInput::Kind::None) break;
        read.push_back(input);
        if (input.value <= 0 || input.value >= 128) break;
        sequence.push_back(static_cast<char>(input.value));
        if (std::optional<KeyMeaning> meaning = meaningOf(sequence)) {
            match = meaning;
            matched = read.size();
        }
    }
    pending_.insert(pending_.begin(), read.begin() + static_cast<std::ptrdiff_t>(matched),
                    read.end());
    return match;
}

// An Esc that began no key: what came with it decides. Whatever was read with it is queued
// already, so looking at it costs no extra wait.
KeyInput KeyDecoder::afterEscape(TerminalInputSource& source) {
    TerminalInput next = take(source, 0);
    if (next.kind == TerminalInput::Kind::None) return ordinaryKey(key::Esc);
    if (next.value == kEsc) {
        // Esc in front of a key's sequence is how many terminals send Alt with that key.
        if (std::optional<KeyMeaning> meaning = matchAfterEscape(source)) {
            if (!meaning->extended) {
                pendingKey_ = meaning;  // Esc, then an ordinary key: both count
                return ordinaryKey(key::Esc);
            }
            unsigned char alt = altScanCode(meaning->code);
            return alt != 0 ? extendedKey(alt) : KeyInput{};
        }
    } else if (next.value == '[' || next.value == 'O') {  // CSI or SS3 that matched no key
        swallowSequence(source);
        return {};
    }
    pending_.push_front(next);  // Esc followed quickly by an ordinary key: both count
    return ordinaryKey(key::Esc);
}

// Read to its end however long it runs: a byte left over would arrive as a typed character, a
// digit in an amount field. A pause longer than the sequence timeout ends it too, and a stream
// that never ends still meets the stop signals in every read.
void KeyDecoder::swallowSequence(TerminalInputSource& source) {
    for (;;) {
        TerminalInput input = take(source, sequenceTimeoutMs_);
        if (input.kind == TerminalInput::Kind::None) return;
        if (isSequenceMiddle(input.value)) continue;
        if (isSequenceFinal(input.value)) return;
        pending_.push_front(input);  // not part of a sequence after all: a key of its own
        return;
    }
}

}  // namespace shell
