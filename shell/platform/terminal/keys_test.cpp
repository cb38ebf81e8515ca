// The key decoder against scripted input: sequences, Esc prefixes, unknown sequences, timeouts.
#include "keys.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "scan_codes.h"

namespace shell {
namespace {

std::string describe(const KeyInput& key) {
    if (key.empty()) return "none";
    if (isExtended(key)) return "ext " + std::to_string(keyCode(key));
    return "key " + std::to_string(keyCode(key));
}

std::vector<std::string> describeAll(const std::vector<KeyInput>& keys) {
    std::vector<std::string> out;
    for (const KeyInput& key : keys) out.push_back(describe(key));
    return out;
}

TEST(CharacterKeyTest, TypedCharacters) {
    struct Case {
        char32_t typed;
        KeyInput expected;
    } const cases[] = {
        // clang-format off
        {U'a',      "a"},
        {U'7',      "7"},
        {127,       ordinaryKey(key::Backspace)},
        {8,         ordinaryKey(key::Backspace)},
        {13,        ordinaryKey(key::Enter)},
        {10,        ordinaryKey(key::Enter)},
        {9,         ordinaryKey(key::Tab)},
        {3,         ordinaryKey(3)},   // Ctrl+C arrives as a key in raw mode
        {19,        ordinaryKey(19)},  // Ctrl+S
        {0,         {}},               // never a lone 0: that starts an extended key
        {U'\u00E9', ordinaryKey(0x82)},
        {U'\u2591', ordinaryKey(0xB0)},
        {U'\u263A', {}},               // byte 1: would act as a control key
        {U'\u2302', {}},               // byte 127: would act as Backspace
        {U'\u20AC', {}},               // no such glyph
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describe(characterKey(c.typed)), describe(c.expected))
            << "typed U+" << std::hex << uint32_t(c.typed);
    }
}

// Hands over a fixed list of characters, then nothing; records how long each read was allowed to
// wait.
class ScriptedSource : public TerminalInputSource {
public:
    explicit ScriptedSource(std::u32string_view typed) : typed_(typed) {}
    TerminalInput next(int timeoutMs) override {
        timeouts.push_back(timeoutMs);
        if (typed_.empty()) return {};
        TerminalInput unit{TerminalInput::Kind::Character, int32_t(typed_.front())};
        typed_.remove_prefix(1);
        return unit;
    }
    std::vector<int> timeouts;

private:
    std::u32string_view typed_;
};

struct DecoderTest : ::testing::Test {
    void SetUp() override {
        decoder.bind("\x1b[18~", {true, scan::F7});
        decoder.bind("\x1bOH", {true, scan::Home});
        decoder.bind("\x1bOq", {false, '1'});
        decoder.bind("\x7f", {false, key::Backspace});
    }
    std::vector<KeyInput> decodeAll(ScriptedSource& source) {
        std::vector<KeyInput> keys;
        for (int guard = 0; guard < 50; ++guard) {
            KeyInput key = decoder.decode(source);
            if (key.empty()) break;
            keys.push_back(key);
        }
        return keys;
    }
    KeyDecoder decoder;
};

TEST_F(DecoderTest, EscapeSequencesAndPrefixes) {
    struct Case {
        const char* what;
        std::u32string_view typed;
        std::vector<KeyInput> expected;
    } const cases[] = {
        // clang-format off
        {"lone Esc", U"\x1b", {ordinaryKey(key::Esc)}},
        {"two Escs", U"\x1b\x1b", {ordinaryKey(key::Esc), ordinaryKey(key::Esc)}},
        {"a key's sequence", U"\x1b[18~\x1bOH", {extendedKey(scan::F7), extendedKey(scan::Home)}},
        {"unknown CSI then a digit", U"\x1b[99~5", {"5"}},
        {"unknown CSI with intermediate", U"\x1b[1 qx", {"x"}},
        {"a bound sequence's start, then more", U"\x1b[18;5~4", {"4"}},
        {"unknown SS3", U"\x1bOZ1", {"1"}},
        {"CSI cut short by a key", U"\x1b[1\x1bOH", {extendedKey(scan::Home)}},
        {"Esc prefix makes Alt+F7", U"\x1b\x1b[18~", {extendedKey(scan::AltF7)}},
        {"Esc prefix makes Alt+Home", U"\x1b\x1bOH", {extendedKey(151)}},
        {"Esc before an ordinary key's sequence",
         U"\x1b\x1bOq", {ordinaryKey(key::Esc), "1"}},
        {"Esc then a letter", U"\x1b" "a", {ordinaryKey(key::Esc), "a"}},
        {"Esc then Backspace", U"\x1b\x7f", {ordinaryKey(key::Esc), ordinaryKey(key::Backspace)}},
        {"letter then Esc", U"x\x1b", {"x", ordinaryKey(key::Esc)}},
        {"Esc before an unknown sequence", U"\x1b\x1b[1;5A3", {ordinaryKey(key::Esc), "3"}},
        {"typed symbol", U"\u00FC", {ordinaryKey(0x81)}},
        // clang-format on
    };
    for (const Case& c : cases) {
        ScriptedSource source(c.typed);
        EXPECT_EQ(describeAll(decodeAll(source)), describeAll(c.expected)) << c.what;
    }
}

// The first binding of a sequence wins, and no sequence is bound that is the start of one bound
// before; only sequences that begin with Esc, or single characters, can be keys.
TEST(KeyDecoderBindingTest, FirstBindingWinsAndNoneBreaksAnother) {
    KeyDecoder decoder;
    struct Case {
        std::string_view sequence;
        KeyMeaning meaning;
        bool bound;
    } const cases[] = {
        // clang-format off
        {"\x1bOq",    {false, '1'},         true},
        {"\x1bOq",    {true, scan::End},    false},  // already bound: stays a digit
        {"\x1b[5;5~", {true, scan::CtrlPageUp}, true},
        {"\x1b[5",    {true, scan::PageUp}, false},  // the start of the one above
        {"\x1b[5~",   {true, scan::PageUp}, true},
        {"\x08",      {true, scan::Left},   true},
        {"ab",        {true, scan::F1},     false},
        {"",          {true, scan::F1},     false},
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decoder.bind(c.sequence, c.meaning), c.bound) << c.sequence.substr(1);
    }
    EXPECT_EQ(decoder.meaningOf("\x1bOq"), (KeyMeaning{false, '1'}));
    EXPECT_EQ(decoder.meaningOf("\x1b[5"), std::nullopt);
    ScriptedSource source(U"\x1b[5;5~\x1b[5~\x08");
    std::vector<KeyInput> keys;
    for (KeyInput key = decoder.decode(source); !key.empty(); key = decoder.decode(source)) {
        keys.push_back(key);
    }
    EXPECT_EQ(describeAll(keys), describeAll({extendedKey(scan::CtrlPageUp),
                                              extendedKey(scan::PageUp), extendedKey(scan::Left)}));
}

// After an Esc, each byte of a key's sequence may take the escape delay, and no more: that is
// what tells a lone Esc. The rest of an unknown sequence may take the sequence timeout.
TEST_F(DecoderTest, LoneEscWaitsTheEscapeDelayAndSequencesWaitBriefly) {
    decoder.setEscapeDelay(15);
    decoder.setSequenceTimeout(40);
    ScriptedSource lone(U"\x1b");
    EXPECT_EQ(decoder.decode(lone), ordinaryKey(key::Esc));
    EXPECT_EQ(lone.timeouts, (std::vector<int>{0, 15, 0}));

    // A key's sequence cut off by a slow line: what came of it is dropped, after the timeouts.
    ScriptedSource split(U"\x1b[4");
    EXPECT_EQ(decoder.decode(split), KeyInput{});
    EXPECT_EQ(split.timeouts, (std::vector<int>{0, 15, 15, 40, 0}));
}

// However long an unknown sequence runs, none of its bytes arrive as typed digits, and decoding
// still ends: where its final byte is, where input ends, or where a key cuts it short.
TEST_F(DecoderTest, LongUnknownSequenceTypesNoDigitAndEnds) {
    std::u32string parameters;
    for (int i = 0; i < 300; ++i) parameters.push_back(i % 4 == 3 ? U';' : U'0' + i % 10);
    struct Case {
        const char* what;
        std::u32string_view after;
        std::vector<KeyInput> expected;
    } const cases[] = {
        // clang-format off
        {"final byte, then a digit", U"~5",     {"5"}},
        {"input ends",               U"",       {}},
        {"cut short by a key",       U"\x1bOH", {extendedKey(scan::Home)}},
        // clang-format on
    };
    for (const Case& c : cases) {
        const std::u32string typed = U"\x1b[" + parameters + std::u32string(c.after);
        ScriptedSource source(typed);
        std::vector<KeyInput> keys;
        bool ended = false;
        // Each key takes at least one unit: more keys than units would mean decoding never ends.
        for (size_t guard = 0; guard <= typed.size() && !ended; ++guard) {
            KeyInput key = decoder.decode(source);
            ended = key.empty();
            if (!ended) keys.push_back(key);
        }
        EXPECT_TRUE(ended) << c.what;
        EXPECT_EQ(describeAll(keys), describeAll(c.expected)) << c.what;
    }
}

TEST(KeyTablesTest, EveryScanCodeHasTerminfoNameAndFallbackSequence) {
    const unsigned char scanCodes[] = {
        scan::F1,     scan::F2,     scan::F3,     scan::F4,    scan::F5,           scan::F6,
        scan::F7,     scan::F8,     scan::F9,     scan::F10,   scan::Home,         scan::Up,
        scan::PageUp, scan::Left,   scan::Right,  scan::End,   scan::Down,         scan::PageDown,
        scan::Insert, scan::Delete, scan::CtrlF7, scan::AltF7, scan::CtrlPageDown, scan::CtrlPageUp,
    };
    for (unsigned char scanCode : scanCodes) {
        bool named = false, sequence = false;
        for (const NamedKey& k : namedKeys()) named |= k.meaning == KeyMeaning{true, scanCode};
        for (const SequenceKey& k : fallbackSequences()) {
            sequence |= k.meaning == KeyMeaning{true, scanCode};
        }
        EXPECT_TRUE(named) << "scan code " << int(scanCode);
        EXPECT_TRUE(sequence) << "scan code " << int(scanCode);
    }
    // A sequence in both tables would carry whichever meaning was bound first.
    std::set<std::string_view> sequences;
    for (const SequenceKey& k : keypadSequences()) {
        EXPECT_EQ(k.bytes.substr(0, 2), "\x1bO") << "keypad key not SS3: " << k.bytes.substr(1);
        EXPECT_TRUE(sequences.insert(k.bytes).second) << "bound twice: " << k.bytes.substr(1);
    }
    for (const SequenceKey& k : fallbackSequences()) {
        EXPECT_EQ(k.bytes.substr(0, 1), "\x1b");
        EXPECT_TRUE(sequences.insert(k.bytes).second) << "bound twice: " << k.bytes.substr(1);
    }
}

}  // namespace
}  // namespace shell
