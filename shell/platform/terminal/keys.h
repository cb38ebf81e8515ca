// Terminal keys as the programs see them: which terminfo keys and escape sequences stand for which
// key, and the decoder that turns the terminal's input into KeyInput.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "key_input.h"

namespace shell {

// What a key means to the programs: an ordinary key code, or an extended key's scan code.
struct KeyMeaning {
    bool extended = false;
    unsigned char code = 0;

    KeyInput input() const { return extended ? extendedKey(code) : ordinaryKey(code); }
    bool operator==(const KeyMeaning&) const = default;
};

// A key the terminal description names by its terminfo capability ("kf1", "kPRV5", ...).
struct NamedKey {
    std::string_view capability;
    KeyMeaning meaning;
};

// A byte sequence that common terminals send, bound where the terminal description lacks it.
struct SequenceKey {
    std::string_view bytes;
    KeyMeaning meaning;
};

// The numeric keypad's SS3 sequences by their fixed meaning: bound first, so that no terminfo
// name for the same bytes (a corner key, a function key) changes what a keypad key types.
std::span<const SequenceKey> keypadSequences();
std::span<const NamedKey> namedKeys();
std::span<const SequenceKey> fallbackSequences();

// The scan code of the extended key `scanCode` pressed with Alt, or 0 when it has none.
unsigned char altScanCode(unsigned char scanCode);

// The key of a character typed on the keyboard (a Unicode code point), or an empty KeyInput when
// the programs have no such key. Esc (27) is the decoder's business, not this function's.
KeyInput characterKey(char32_t character);

// One unit of the terminal's input: a character typed (bytes of a sequence included), or nothing.
struct TerminalInput {
    enum class Kind : uint8_t { None, Character };
    Kind kind = Kind::None;
    int32_t value = 0;  // the code point
};

class TerminalInputSource {
public:
    virtual ~TerminalInputSource() = default;
    // The next unit, waiting at most `timeoutMs` for it (0: only what has already arrived).
    virtual TerminalInput next(int timeoutMs) = 0;
};

// The one decoder of the terminal's keys: the byte sequences of the description's keys and of
// the common sequences, matched as they arrive, and the characters between them.
class KeyDecoder {
public:
    // `sequence` stands for `meaning`; the first binding of a sequence wins. Returns false when it
    // was bound already, when it is the beginning of a longer one bound before (binding it would
    // break that one), or when it is neither one character nor begins with Esc.
    bool bind(std::string_view sequence, KeyMeaning meaning);
    std::optional<KeyMeaning> meaningOf(std::string_view sequence) const;

    // How long after an Esc the rest of a key's sequence may take, each of its bytes: the time
    // that tells a lone Esc.
    void setEscapeDelay(int milliseconds) { escapeDelayMs_ = milliseconds; }
    // How long the rest of an unknown escape sequence may take to arrive once it has begun.
    void setSequenceTimeout(int milliseconds) { sequenceTimeoutMs_ = milliseconds; }

    // The next key among what has arrived, or an empty KeyInput when nothing that is a key has.
    // Unknown escape sequences are read to their end and dropped, so none of their bytes arrive
    // as typed characters.
    KeyInput decode(TerminalInputSource& source);

private:
    KeyInput decodeOne(const TerminalInput& input, TerminalInputSource& source);
    std::optional<KeyMeaning> matchAfterEscape(TerminalInputSource& source);
    KeyInput afterEscape(TerminalInputSource& source);
    void swallowSequence(TerminalInputSource& source);
    TerminalInput take(TerminalInputSource& source, int timeoutMs);
    // Whether a bound sequence is longer than `start` and begins with it.
    bool begins(std::string_view start) const;

    std::map<std::string, KeyMeaning, std::less<>> bindings_;
    std::deque<TerminalInput> pending_;     // read ahead past a sequence's start, not yet decoded
    std::optional<KeyMeaning> pendingKey_;  // a key read after an Esc that stays an Esc
    int escapeDelayMs_ = 25;
    int sequenceTimeoutMs_ = 25;
};

}  // namespace shell
