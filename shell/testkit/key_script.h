// Keys for a scripted console, written as text: "250\r{PageDown}{F1}{Esc}". Every character is
// one ordinary key ("\r" is Enter); a name in braces is the key scan_codes.h names that way
// (extended keys: {Up}, {PageDown}, {F1}, {CtrlF7}, ...; ordinary ones: {Enter}, {Esc}, {Tab},
// {Backspace}, {CtrlP}, {CtrlD}). An unknown name fails the calling test.
#pragma once

#include <string_view>
#include <vector>

#include "console.h"

namespace shell::testkit {

std::vector<KeyInput> keyScript(std::string_view script);

}  // namespace shell::testkit
