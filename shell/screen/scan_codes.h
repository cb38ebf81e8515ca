// Scan codes of the extended keys the programs test (the second character of an extended
// KeyInput).
#pragma once

namespace shell::scan {

constexpr unsigned char F1 = 59;
constexpr unsigned char F2 = 60;
constexpr unsigned char F3 = 61;
constexpr unsigned char F4 = 62;
constexpr unsigned char F5 = 63;
constexpr unsigned char F6 = 64;
constexpr unsigned char F7 = 65;
constexpr unsigned char F8 = 66;
constexpr unsigned char F9 = 67;
constexpr unsigned char F10 = 68;
constexpr unsigned char Home = 71;
constexpr unsigned char Up = 72;
constexpr unsigned char PageUp = 73;
constexpr unsigned char Left = 75;
constexpr unsigned char Right = 77;
constexpr unsigned char End = 79;
constexpr unsigned char Down = 80;
constexpr unsigned char PageDown = 81;
constexpr unsigned char Insert = 82;
constexpr unsigned char Delete = 83;
constexpr unsigned char CtrlF7 = 100;
constexpr unsigned char AltF7 = 110;
constexpr unsigned char CtrlPageDown = 118;
constexpr unsigned char CtrlPageUp = 132;

}  // namespace shell::scan

namespace shell::key {

// Ordinary key codes the programs test.
constexpr unsigned char CtrlD = 4;
constexpr unsigned char Backspace = 8;
constexpr unsigned char Tab = 9;
constexpr unsigned char Enter = 13;
constexpr unsigned char CtrlP = 16;
constexpr unsigned char Esc = 27;

}  // namespace shell::key
