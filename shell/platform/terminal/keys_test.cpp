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

// Hands over a fixed list of units, then nothing; records how long each read was allowed to wait.
class ScriptedSource : public TerminalInputSource {
public:
    explicit ScriptedSource(std::vector<TerminalInput> units)
        : units_(units.begin(), units.end()) {}
    TerminalInput next(int timeoutMs) override {
        timeouts.push_back(timeoutMs);
        if (units_.empty()) return {};
        TerminalInput unit = units_.front();
        units_.pop_front();
        return unit;
    }
    std::vector<int> timeouts;

private:
    std::deque<TerminalInput> units_;
};

constexpr int kF7Code = 600;
constexpr int kHomeCode = 601;
constexpr int kBackspaceCode = 602;
constexpr int kUnboundCode = 603;

TerminalInput ch(char32_t c) { return {TerminalInput::Kind::Character, int32_t(c)}; }
TerminalInput code(int keyCode) { return {TerminalInput::Kind::KeyCode, keyCode}; }

struct DecoderTest : ::testing::Test {
    void SetUp() override {
        decoder.bind(kF7Code, {true, scan::F7});
        decoder.bind(kHomeCode, {true, scan::Home});
        decoder.bind(kBackspaceCode, {false, key::Backspace});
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
    const TerminalInput esc = ch(27);
    struct Case {
        const char* what;
        std::vector<TerminalInput> units;
        std::vector<KeyInput> expected;
    } const cases[] = {
        // clang-format off
        {"lone Esc", {esc}, {ordinaryKey(key::Esc)}},
        {"two Escs", {esc, esc}, {ordinaryKey(key::Esc), ordinaryKey(key::Esc)}},
        {"unknown CSI then a digit", {esc, ch('['), ch('9'), ch('9'), ch('~'), ch('5')}, {"5"}},
        {"unknown CSI with intermediate",
         {esc, ch('['), ch('1'), ch(' '), ch('q'), ch('x')}, {"x"}},
        {"unknown SS3", {esc, ch('O'), ch('Z'), ch('1')}, {"1"}},
        {"CSI cut short by a key",
         {esc, ch('['), ch('1'), code(kHomeCode)}, {extendedKey(scan::Home)}},
        {"Esc prefix makes Alt+F7", {esc, code(kF7Code)}, {extendedKey(scan::AltF7)}},
        {"Esc prefix makes Alt+Home", {esc, code(kHomeCode)}, {extendedKey(151)}},
        {"Esc then a letter", {esc, ch('a')}, {ordinaryKey(key::Esc), "a"}},
        {"Esc then Backspace",
         {esc, code(kBackspaceCode)}, {ordinaryKey(key::Esc), ordinaryKey(key::Backspace)}},
        {"letter then Esc", {ch('x'), esc}, {"x", ordinaryKey(key::Esc)}},
        {"unbound key code dropped", {code(kUnboundCode), ch('2')}, {"2"}},
        {"Esc before unbound key code",
         {esc, code(kUnboundCode), ch('3')}, {ordinaryKey(key::Esc), "3"}},
        {"typed symbol", {ch(U'\u00FC')}, {ordinaryKey(0x81)}},
        // clang-format on
    };
    for (const Case& c : cases) {
        ScriptedSource source(c.units);
        EXPECT_EQ(describeAll(decodeAll(source)), describeAll(c.expected)) << c.what;
    }
}

TEST_F(DecoderTest, LoneEscWaitsForNothingAndSequencesWaitBriefly) {
    decoder.setSequenceTimeout(40);
    ScriptedSource lone({ch(27)});
    EXPECT_EQ(decoder.decode(lone), ordinaryKey(key::Esc));
    for (int timeout : lone.timeouts) EXPECT_EQ(timeout, 0);

    // A sequence split by a slow line: the rest may take up to the sequence timeout.
    ScriptedSource split({ch(27), ch('['), ch('4')});
    EXPECT_EQ(decoder.decode(split), KeyInput{});
    ASSERT_GE(split.timeouts.size(), 3u);
    EXPECT_EQ(split.timeouts[2], 40);
}

// However long an unknown sequence runs, none of its bytes arrive as typed digits, and decoding
// still ends: where its final byte is, where input ends, or where a key cuts it short.
TEST_F(DecoderTest, LongUnknownSequenceTypesNoDigitAndEnds) {
    std::vector<TerminalInput> parameters;
    for (int i = 0; i < 300; ++i) parameters.push_back(ch(i % 4 == 3 ? U';' : U'0' + i % 10));
    struct Case {
        const char* what;
        std::vector<TerminalInput> after;
        std::vector<KeyInput> expected;
    } const cases[] = {
        // clang-format off
        {"final byte, then a digit", {ch('~'), ch('5')},  {"5"}},
        {"input ends",               {},                  {}},
        {"cut short by a key",       {code(kHomeCode)},   {extendedKey(scan::Home)}},
        // clang-format on
    };
    for (const Case& c : cases) {
        std::vector<TerminalInput> units = {ch(27), ch('[')};
        units.insert(units.end(), parameters.begin(), parameters.end());
        units.insert(units.end(), c.after.begin(), c.after.end());
        ScriptedSource source(units);
        std::vector<KeyInput> keys;
        bool ended = false;
        // Each key takes at least one unit: more keys than units would mean decoding never ends.
        for (size_t guard = 0; guard <= units.size() && !ended; ++guard) {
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
