// CASEWEB's command line: what it is asked to do, and the rules a setting must keep before the
// server starts (no login travels in the clear off this machine).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace caseweb {

enum class Mode { Serve, AddUser, RemoveUser, Help, Version };

struct Options {
    Mode mode = Mode::Serve;
    std::string usersFile;               // empty: CASEWEB.USR in the install directory
    std::string userName;                // --add-user, --remove-user
    std::string packageDir;              // --package
    std::map<char, std::string> drives;  // --drive L=DIR, for --add-user
    std::string listenHost = "127.0.0.1";
    uint16_t listenPort = 8025;
    std::string tlsCert, tlsKey;
    bool behindProxy = false;
    int graceSeconds = 600;
    int idleMinutes = 30;
};

struct ParsedOptions {
    std::optional<Options> options;
    std::string error;  // one line, when options is empty
};

ParsedOptions parseOptions(const std::vector<std::string>& args);

// Splits "ADDRESS:PORT" (an IPv6 address in brackets); false when it is not one.
bool parseListen(const std::string& text, std::string& host, uint16_t& port);

// A loopback address: 127.0.0.0/8, ::1, or the name localhost.
bool isLoopback(const std::string& host);

// Why the server must not start with these options, or "" when it may.
std::string listenRuleViolation(const Options& options);

extern const char* const kUsage;

}  // namespace caseweb
