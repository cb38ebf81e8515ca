// The key decoder on any bytes from the terminal, bound as the terminal input binds it: the
// keypad's sequences first, then the common sequences (a description's own keys are bound between
// them, which no description here has).
//
// Input: the bytes, each a character; 0xFF is a pause longer than any sequence timeout, 0xFD then
// two bytes the character with that code point.
//
// Properties: every key is well formed (one nonzero character, or 0 and a scan code that a
// binding or its Alt form gives); no key comes without input; nothing carries over a pause (the
// keys of the whole are those of the part before the first pause and then those of the rest);
// an unknown CSI or SS3 sequence after the input yields no key and leaves the character after it
// intact.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_kit.h"
#include "keys.h"

namespace {

using shell::KeyDecoder;
using shell::KeyInput;
using shell::TerminalInput;

constexpr char kPause = '\xff';
constexpr char kCodePoint = '\xfd';

struct Unit {
    TerminalInput input;
    bool pause = false;
};

// What the terminal hands over for `bytes`: each byte a character, but for pauses and the
// characters written out as code points.
std::vector<Unit> unitsOf(std::string_view bytes) {
    std::vector<Unit> units;
    for (size_t at = 0; at < bytes.size();) {
        const char c = bytes[at];
        if (c == kPause) {
            units.push_back({{}, true});
            ++at;
            continue;
        }
        if (c == kCodePoint && at + 2 < bytes.size()) {
            const int codePoint = static_cast<unsigned char>(bytes[at + 1]) << 8 |
                                  static_cast<unsigned char>(bytes[at + 2]);
            units.push_back({{TerminalInput::Kind::Character, codePoint}});
            at += 3;
            continue;
        }
        units.push_back({{TerminalInput::Kind::Character, static_cast<unsigned char>(c)}});
        ++at;
    }
    return units;
}

// The units one by one. A pause answers every read with nothing until the decoder has nothing
// more to give (the program then waits for the terminal, and the pause passes meanwhile), as a
// long pause on a terminal does.
class Units : public shell::TerminalInputSource {
public:
    explicit Units(std::vector<Unit> units) : units_(std::move(units)) {}
    bool done() const { return next_ == units_.size(); }
    void pauseOver() { paused_ = false; }
    TerminalInput next(int) override {
        if (paused_ || done()) return {};
        const Unit& unit = units_[next_++];
        paused_ = unit.pause;
        return unit.pause ? TerminalInput{} : unit.input;
    }

private:
    std::vector<Unit> units_;
    size_t next_ = 0;
    bool paused_ = false;
};

KeyDecoder boundDecoder() {
    KeyDecoder decoder;
    for (const shell::SequenceKey& key : shell::keypadSequences())
        decoder.bind(key.bytes, key.meaning);
    for (const shell::SequenceKey& key : shell::fallbackSequences())
        decoder.bind(key.bytes, key.meaning);
    return decoder;
}

// The scan codes a key may carry: those bound, and their Alt forms.
std::set<unsigned char> knownScanCodes() {
    std::set<unsigned char> codes;
    auto add = [&codes](const shell::KeyMeaning& meaning) {
        if (!meaning.extended) return;
        codes.insert(meaning.code);
        if (unsigned char alt = shell::altScanCode(meaning.code)) codes.insert(alt);
    };
    for (const shell::SequenceKey& key : shell::keypadSequences()) add(key.meaning);
    for (const shell::SequenceKey& key : shell::fallbackSequences()) add(key.meaning);
    return codes;
}

// Keys as numbers, for the report: "65 0.72" is 'A' and then Up.
std::string shown(const std::vector<KeyInput>& keys) {
    std::string text;
    for (const KeyInput& key : keys) {
        if (!text.empty()) text += ' ';
        for (size_t i = 0; i < key.size(); ++i)
            text += (i > 0 ? "." : "") + std::to_string(static_cast<unsigned char>(key[i]));
    }
    return text;
}

std::vector<KeyInput> keysOf(const std::vector<Unit>& units) {
    Units source(units);
    KeyDecoder decoder = boundDecoder();
    std::vector<KeyInput> keys;
    while (!source.done()) {
        KeyInput key = decoder.decode(source);
        // Nothing more to decode now: the program waits, and the pause passes meanwhile.
        if (key.empty()) source.pauseOver();
        if (!key.empty()) keys.push_back(std::move(key));
    }
    source.pauseOver();
    // What the decoder read ahead is still to come.
    for (KeyInput key = decoder.decode(source); !key.empty(); key = decoder.decode(source))
        keys.push_back(std::move(key));
    fuzz::require(keys.size() <= units.size(), "no key comes without input", shown(keys));
    return keys;
}

std::vector<Unit> joined(std::vector<Unit> first, const std::vector<Unit>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::set<unsigned char> scanCodes = knownScanCodes();
    const std::vector<Unit> units = unitsOf({reinterpret_cast<const char*>(data), size});

    const std::vector<KeyInput> keys = keysOf(units);
    for (const KeyInput& key : keys) {
        const bool ordinary = key.size() == 1 && key[0] != '\0';
        const bool extended = shell::isExtended(key) && scanCodes.contains(shell::keyCode(key));
        fuzz::require(ordinary || extended, "every key is well formed", shown(keys));
    }

    for (size_t i = 0; i < units.size(); ++i) {
        if (!units[i].pause) continue;
        const auto pause = units.begin() + static_cast<std::ptrdiff_t>(i);
        std::vector<KeyInput> parts = keysOf({units.begin(), pause});
        for (KeyInput& key : keysOf({pause + 1, units.end()})) parts.push_back(std::move(key));
        fuzz::require(parts == keys, "nothing carries over a pause",
                      shown(keys) + "\nin parts: " + shown(parts));
        break;
    }

    // An unknown sequence from the input's first bytes: parameters and intermediates (0x20 to
    // 0x3F), then a final byte (0x40 to 0x7E), after Esc and '[' or 'O'.
    std::string sequence = size > 0 && data[0] % 2 ? "\x1bO" : "\x1b[";
    for (size_t i = 1; i < size && i < 8; ++i) sequence += static_cast<char>(0x20 + data[i] % 32);
    sequence += static_cast<char>(0x40 + (size > 8 ? data[8] % 63 : 0));
    const bool bound = boundDecoder().meaningOf(sequence).has_value();
    if (!bound) {
        std::vector<KeyInput> expected = keys;
        expected.push_back(shell::ordinaryKey('5'));
        const std::vector<KeyInput> after =
            keysOf(joined(joined(units, {{{}, true}}), unitsOf(sequence + "5")));
        fuzz::require(after == expected, "an unknown sequence yields no key",
                      shown(after) + "\nnot " + shown(expected));
    }
    return 0;
}
