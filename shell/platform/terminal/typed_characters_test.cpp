#include "typed_characters.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <string_view>

namespace shell {
namespace {

// The characters `bytes` make, fed one byte at a time, each as U+XXXX; a character begun and left
// unfinished at the end is dropped as the input does after a pause.
std::string charactersOf(std::string_view bytes) {
    TypedCharacters typed;
    std::string out;
    for (const char byte : bytes) {
        char32_t character = 0;
        if (typed.feed(static_cast<unsigned char>(byte), character) ==
            TypedCharacters::Step::Character) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X ", static_cast<unsigned>(character));
            out += code;
        }
    }
    typed.reset();
    return out;
}

class LocaleScope {
public:
    explicit LocaleScope(const char* name) : previous_(std::setlocale(LC_CTYPE, nullptr)) {
        std::setlocale(LC_CTYPE, name);
    }
    ~LocaleScope() { std::setlocale(LC_CTYPE, previous_.c_str()); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    std::string previous_;
};

TEST(TypedCharactersTest, InvalidBytesAreDroppedOneByOneAndTheRestStillComes) {
    struct Case {
        const char* locale;
        std::string_view bytes;
        std::string characters;
    } const cases[] = {
        // clang-format off
        {"C.UTF-8", "a7",                   "U+0061 U+0037 "},
        {"C.UTF-8", "\xc3\xa9\xe2\x96\x91", "U+00E9 U+2591 "},       // é, the light shade
        {"C.UTF-8", "\xc3(",                "U+0028 "},              // a lead byte, then ASCII
        {"C.UTF-8", "\xff\xfe" "1",         "U+0031 "},              // never in UTF-8
        {"C.UTF-8", "\x88\x88\x88" "2",     "U+0032 "},              // continuations alone
        {"C.UTF-8", "\xf6\x88\x88\x88" "3", "U+0033 "},              // beyond U+10FFFF
        {"C.UTF-8", "\xe2\x96" "4",         "U+0034 "},              // cut short
        {"C.UTF-8", "\xed\xa0\x80" "5",     "U+0035 "},              // a surrogate
        {"C.UTF-8", "\xe2\xe2\x96\x91",     "U+2591 "},              // a new lead byte
        {"C",       "a\xe9" "b",            "U+0061 U+0062 "},       // ASCII only
        // clang-format on
    };
    for (const Case& c : cases) {
        LocaleScope locale(c.locale);
        std::string shown;
        for (char byte : c.bytes) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%02X ", static_cast<unsigned char>(byte));
            shown += hex;
        }
        EXPECT_EQ(charactersOf(c.bytes), c.characters) << c.locale << ": " << shown;
    }
}

}  // namespace
}  // namespace shell
