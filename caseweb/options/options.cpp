/*
 * Turns the command line into one Options value and judges whether its listening settings are
 * acceptable. parseOptions walks the arguments once from left to right, hands addresses to
 * parseListen and numbers to parseNumber, and checks combinations only after the last argument, so
 * the order of options does not matter to those checks. listenRuleViolation is a separate step
 * that parseOptions does not call: a command line can parse well and still describe a server that
 * must not start. Nothing is kept between calls.
 */
#include "options.h"

#include <arpa/inet.h>

#include <charconv>

namespace caseweb {

const char* const kUsage =
    "usage: CASEWEB [--users FILE] [--listen ADDRESS:PORT] [--tls-cert FILE --tls-key FILE]\n"
    "               [--behind-proxy] [--grace SECONDS] [--idle-minutes MINUTES]\n"
    "       CASEWEB [--users FILE] --add-user NAME --package DIR [--drive L=DIR]...\n"
    "       CASEWEB [--users FILE] --remove-user NAME\n"
    "Serves the package to a browser, one program per user, at http://127.0.0.1:8025/ unless\n"
    "--listen says otherwise; any address but a loopback one needs TLS or --behind-proxy.\n";

namespace {

// Accepts the text only when all of it is one decimal number within min and max, both included.
// Empty text, a leading space or plus sign, and a value too large for long all fail in from_chars;
// out is then untouched.
bool parseNumber(const std::string& text, long min, long max, long& out) {
    long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The comparison of end catches trailing characters: for 80x from_chars stops happily at the
    // x.
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace

// Only a numeric address or the word localhost passes; no name is looked up. Port 0 is accepted.
// host and port are written at the very end, so a refusal leaves both as they were.
bool parseListen(const std::string& text, std::string& host, uint16_t& port) {
    std::string h, p;
    if (!text.empty() && text[0] == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':') {
            return false;
        }
        // For [::1]:9000 the closing bracket is at index 4, so the host is the 3 characters from
        // index 1 and the port starts at index 6.
        h = text.substr(1, close - 1);
        p = text.substr(close + 2);
    } else {
        const size_t colon = text.rfind(':');
        // First and last colon must be the same one. This turns away a bare IPv6 address such as
        // ::1:8025, where the port could not be told from the address.
        if (colon == std::string::npos || text.find(':') != colon) return false;
        h = text.substr(0, colon);
        p = text.substr(colon + 1);
    }
    long number = 0;
    if (h.empty() || !parseNumber(p, 0, 65535, number)) return false;
    unsigned char buffer[16];
    if (h != "localhost" && inet_pton(AF_INET, h.c_str(), buffer) != 1 &&
        inet_pton(AF_INET6, h.c_str(), buffer) != 1) {
        return false;
    }
    host = h;
    port = static_cast<uint16_t>(number);
    return true;
}

bool isLoopback(const std::string& host) {
    if (host == "localhost") return true;
    unsigned char a[16];
    if (inet_pton(AF_INET, host.c_str(), a) == 1) return a[0] == 127;
    if (inet_pton(AF_INET6, host.c_str(), a) == 1) {
        static const unsigned char one[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
        if (std::equal(a, a + 16, one)) return true;
        return std::equal(a, a + 12, mapped) && a[12] == 127;
    }
    return false;
}

std::string listenRuleViolation(const Options& o) {
    // True when exactly one of the two is empty; past this point the certificate alone tells
    // whether TLS is on.
    if (o.tlsCert.empty() != o.tlsKey.empty()) {
        return "--tls-cert and --tls-key go together";
    }
    const bool tls = !o.tlsCert.empty();
    if (tls && o.behindProxy) {
        return "--behind-proxy is for a proxy that does the TLS; give it or --tls-cert, not both";
    }
    if (o.behindProxy && !isLoopback(o.listenHost)) {
        return "--behind-proxy listens on a loopback address only, where the proxy reaches it";
    }
    if (!tls && !o.behindProxy && !isLoopback(o.listenHost)) {
        return "refusing to listen on " + o.listenHost +
               " without TLS: give --tls-cert and --tls-key, or --behind-proxy";
    }
    return "";
}

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    Options o;
    bool add = false, remove = false, listenGiven = false;
    auto fail = [](std::string why) { return ParsedOptions{std::nullopt, std::move(why)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves i past it, so the loop does not read it as
        // an option. At the end of the list it returns false and leaves out alone. A following
        // word that begins with dashes is taken as the value too.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.mode = Mode::Help;
            // Returns at once: arguments after this one are not even looked at, but a mistake
            // before it has already been reported.
            return {o, ""};
        } else if (a == "--version") {
            o.mode = Mode::Version;
            return {o, ""};
        } else if (a == "--users") {
            if (!value(o.usersFile) || o.usersFile.empty()) return fail("--users needs a file");
        } else if (a == "--add-user") {
            if (!value(o.userName)) return fail("--add-user needs a name");
            add = true;
        } else if (a == "--remove-user") {
            if (!value(o.userName)) return fail("--remove-user needs a name");
            remove = true;
        } else if (a == "--package") {
            if (!value(o.packageDir) || o.packageDir.empty()) {
                return fail("--package needs a directory");
            }
        } else if (a == "--drive") {
            if (!value(v) || v.size() < 3 || v[1] != '=' || !std::isalpha((unsigned char)v[0])) {
                return fail("--drive needs LETTER=DIRECTORY, e.g. C=/srv/cases");
            }
            // Letters are stored in upper case, so c=/a and C=/b name the same drive and the later
            // one wins.
            o.drives[static_cast<char>(std::toupper((unsigned char)v[0]))] = v.substr(2);
        } else if (a == "--listen") {
            if (!value(v) || !parseListen(v, o.listenHost, o.listenPort)) {
                return fail("--listen needs ADDRESS:PORT, e.g. 127.0.0.1:8025 or [::1]:8025");
            }
            listenGiven = true;
        } else if (a == "--tls-cert") {
            if (!value(o.tlsCert) || o.tlsCert.empty()) return fail("--tls-cert needs a file");
        } else if (a == "--tls-key") {
            if (!value(o.tlsKey) || o.tlsKey.empty()) return fail("--tls-key needs a file");
        } else if (a == "--behind-proxy") {
            o.behindProxy = true;
        } else if (a == "--grace") {
            long n = 0;
            if (!value(v) || !parseNumber(v, 0, 7 * 24 * 3600, n)) {
                return fail("--grace needs a number of seconds from 0 to 604800");
            }
            o.graceSeconds = static_cast<int>(n);
        } else if (a == "--idle-minutes") {
            long n = 0;
            if (!value(v) || !parseNumber(v, 1, 24 * 60, n)) {
                return fail("--idle-minutes needs a number of minutes from 1 to 1440");
            }
            o.idleMinutes = static_cast<int>(n);
        } else {
            return fail("unknown option " + a + " (--help lists them)");
        }
    }
    if (add && remove) return fail("--add-user and --remove-user go alone");
    if (add) {
        if (o.packageDir.empty()) return fail("--add-user needs --package DIR, the user's desk");
        o.mode = Mode::AddUser;
    } else if (remove) {
        o.mode = Mode::RemoveUser;
    } else if (!o.packageDir.empty() || !o.drives.empty()) {
        return fail("--package and --drive go with --add-user");
    }
    // listenGiven is needed because --listen may repeat the default address, which the value in o
    // could not show.
    if (o.mode != Mode::Serve && (listenGiven || o.behindProxy || !o.tlsCert.empty())) {
        return fail("the server's options do not go with --add-user or --remove-user");
    }
    return {o, ""};
}

}  // namespace caseweb
