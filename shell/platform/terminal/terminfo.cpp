// One look-up of terminfo strings for the session and the key bindings alike, and the current
// description written out again in the compiled terminfo format.
#include "terminfo.h"

#include <curses.h>
#include <term.h>

#include <vector>

namespace shell {
namespace {

// ncurses reads no compiled description longer than this (the format with 32-bit numbers).
constexpr size_t kMaxCompiledSize = 32768;
constexpr int kMagicWith32BitNumbers = 01036;
constexpr int kAbsent = -1;

void put16(std::string& out, int value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, int value) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The format aligns its arrays of numbers to even offsets.
void evenUp(std::string& out) {
    if (out.size() % 2 != 0) out += '\0';
}

struct CapabilityNames {
    std::vector<const char*> flags, numbers, strings;
};

// The values come through tigetflag/tigetnum/tigetstr, which read the description that the
// library itself uses (numbers above 32767 included); the names of the standard capabilities in
// their fixed order, then the description's own extended ones.
void putValues(std::string& out, const CapabilityNames& names, std::string_view leftOut,
               std::string& table) {
    for (const char* name : names.flags) out += static_cast<char>(tigetflag(name) > 0 ? 1 : 0);
    evenUp(out);
    for (const char* name : names.numbers) {
        int value = tigetnum(name);
        put32(out, value >= 0 ? value : kAbsent);
    }
    for (const char* name : names.strings) {
        const char* value = tigetstr(name);
        if (value == nullptr || value == reinterpret_cast<const char*>(-1) || name == leftOut) {
            put16(out, kAbsent);
            continue;
        }
        put16(out, static_cast<int>(table.size()));
        table += value;
        table += '\0';
    }
}

}  // namespace

// tigetstr gives NULL for a capability the description lacks and (char*)-1 for a name that is
// not a string capability at all.
const char* terminfoString(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1) || *value == '\0') {
        return nullptr;
    }
    return value;
}

// The layout of term(5): a header of six counts, the names, the flags, the numbers, the string
// offsets and their table; then the extended capabilities the same way, their names last.
std::string compiledDescriptionWithout(std::string_view leftOut) {
    if (cur_term == nullptr) return {};
    const TERMTYPE& type = cur_term->type;
    int standardFlags = type.num_Booleans - type.ext_Booleans;
    int standardNumbers = type.num_Numbers - type.ext_Numbers;
    int standardStrings = type.num_Strings - type.ext_Strings;
    CapabilityNames standard, extended;
    for (int i = 0; i < standardFlags; ++i) standard.flags.push_back(boolnames[i]);
    for (int i = 0; i < standardNumbers; ++i) standard.numbers.push_back(numnames[i]);
    for (int i = 0; i < standardStrings; ++i) standard.strings.push_back(strnames[i]);
    const char* const* extendedName = type.ext_Names;
    for (int i = 0; i < type.ext_Booleans; ++i) extended.flags.push_back(*extendedName++);
    for (int i = 0; i < type.ext_Numbers; ++i) extended.numbers.push_back(*extendedName++);
    for (int i = 0; i < type.ext_Strings; ++i) extended.strings.push_back(*extendedName++);

    std::string names = type.term_names;
    std::string body = names;
    body += '\0';
    std::string table;
    putValues(body, standard, leftOut, table);

    std::string out;
    put16(out, kMagicWith32BitNumbers);
    put16(out, static_cast<int>(names.size() + 1));
    put16(out, standardFlags);
    put16(out, standardNumbers);
    put16(out, standardStrings);
    put16(out, static_cast<int>(table.size()));
    out += body;
    out += table;

    size_t extendedCount =
        extended.flags.size() + extended.numbers.size() + extended.strings.size();
    if (extendedCount > 0) {
        evenUp(out);
        std::string extendedBody;
        std::string values;
        putValues(extendedBody, extended, leftOut, values);
        // The names follow the values in one table, each found by its offset from the first.
        std::string nameTable;
        for (const auto* group : {&extended.flags, &extended.numbers, &extended.strings}) {
            for (const char* name : *group) {
                put16(extendedBody, static_cast<int>(nameTable.size()));
                nameTable += name;
                nameTable += '\0';
            }
        }
        int valueCount = 0;
        for (char c : values) valueCount += c == '\0' ? 1 : 0;
        put16(out, static_cast<int>(extended.flags.size()));
        put16(out, static_cast<int>(extended.numbers.size()));
        put16(out, static_cast<int>(extended.strings.size()));
        put16(out, valueCount + static_cast<int>(extendedCount));
        put16(out, static_cast<int>(values.size() + nameTable.size()));
        out += extendedBody;
        out += values;
        out += nameTable;
    }
    if (out.size() > kMaxCompiledSize) return {};
    return out;
}

// ncurses takes a TERMINFO beginning with "hex:" as the compiled description itself.
std::string terminfoValueFor(const std::string& compiled) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string value = "hex:";
    for (unsigned char byte : compiled) {
        value += kDigits[byte >> 4];
        value += kDigits[byte & 15];
    }
    return value;
}

}  // namespace shell
