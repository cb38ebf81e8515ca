/*
 * Turns a test's key text into console key inputs in one pass from left to right. Names in braces
 * are looked up in a table, and other characters become ordinary keys as they stand. An unknown
 * name fails the test and adds no key, but the rest of the script is still read.
 */
#include "key_script.h"

#include <gtest/gtest.h>

#include <string>

#include "scan_codes.h"

namespace shell::testkit {
namespace {

struct NamedKey {
    std::string_view name;
    KeyInput key;
};

// Built on the first call and kept until the program ends, so the reference stays valid. Names
// match exactly, case included, and each may stand here only once, because keyScript adds a key
// for every match.
const std::vector<NamedKey>& namedKeys() {
    static const std::vector<NamedKey> kKeys = {
        {"F1", extendedKey(scan::F1)},
        {"F2", extendedKey(scan::F2)},
        {"F3", extendedKey(scan::F3)},
        {"F4", extendedKey(scan::F4)},
        {"F5", extendedKey(scan::F5)},
        {"F6", extendedKey(scan::F6)},
        {"F7", extendedKey(scan::F7)},
        {"F8", extendedKey(scan::F8)},
        {"F9", extendedKey(scan::F9)},
        {"F10", extendedKey(scan::F10)},
        {"Home", extendedKey(scan::Home)},
        {"Up", extendedKey(scan::Up)},
        {"PageUp", extendedKey(scan::PageUp)},
        {"Left", extendedKey(scan::Left)},
        {"Right", extendedKey(scan::Right)},
        {"End", extendedKey(scan::End)},
        {"Down", extendedKey(scan::Down)},
        {"PageDown", extendedKey(scan::PageDown)},
        {"Insert", extendedKey(scan::Insert)},
        {"Delete", extendedKey(scan::Delete)},
        {"CtrlF7", extendedKey(scan::CtrlF7)},
        {"AltF7", extendedKey(scan::AltF7)},
        {"CtrlPageDown", extendedKey(scan::CtrlPageDown)},
        {"CtrlPageUp", extendedKey(scan::CtrlPageUp)},
        {"CtrlD", ordinaryKey(key::CtrlD)},
        {"Backspace", ordinaryKey(key::Backspace)},
        {"Tab", ordinaryKey(key::Tab)},
        {"Enter", ordinaryKey(key::Enter)},
        {"CtrlP", ordinaryKey(key::CtrlP)},
        {"Esc", ordinaryKey(key::Esc)},
    };
    return kKeys;
}

}  // namespace

std::vector<KeyInput> keyScript(std::string_view script) {
    std::vector<KeyInput> keys;
    for (size_t i = 0; i < script.size(); ++i) {
        // A brace with no closing one after it is an ordinary key. In "5{Up}" the brace at 1 finds
        // its end at 4, the name is the 2 characters from 2, and reading goes on at 5.
        const size_t end = script[i] == '{' ? script.find('}', i) : std::string_view::npos;
        if (end == std::string_view::npos) {
            keys.push_back(ordinaryKey(static_cast<unsigned char>(script[i])));
            continue;
        }
        const std::string_view name = script.substr(i + 1, end - i - 1);
        bool found = false;
        for (const NamedKey& named : namedKeys()) {
            if (named.name != name) continue;
            keys.push_back(named.key);
            found = true;
        }
        if (!found) ADD_FAILURE() << "no key is named {" << name << "}";
        i = end;
    }
    return keys;
}

}  // namespace shell::testkit
