// Passwords: hashed with yescrypt (libxcrypt) on a fresh random salt, verified in constant time,
// and read from the person at the terminal without echo.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace caseweb {

// The hash of password, or "" when the library cannot make one.
std::string hashPassword(const std::string& password);
// Whether password matches hash; a malformed hash never matches.
bool verifyPassword(const std::string& password, const std::string& hash);
// A hash of no one's password, to verify against for an unknown name so that its answer takes
// the time a real user's does.
const std::string& decoyHash();

// Reads a new password twice from fd (without echo on a terminal, one line each otherwise) and
// returns it, or nothing with a reason in error.
std::optional<std::string> readNewPassword(int fd, std::string& error);

}  // namespace caseweb
