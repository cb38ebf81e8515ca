/*
 * Checks the command line rules in tables of inputs and expected answers, without starting a
 * server or touching a file. Address parsing and the loopback test are tried on their own first.
 * The listening rule is then tried through a full parse, so both stages are seen working together,
 * and the user commands and refused combinations come last.
 */
#include "options.h"

#include <gtest/gtest.h>

namespace caseweb {
namespace {

ParsedOptions parse(std::vector<std::string> args) { return parseOptions(args); }

TEST(Options, DefaultsServeOnLoopback) {
    const auto p = parse({});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->mode, Mode::Serve);
    EXPECT_EQ(p.options->listenHost, "127.0.0.1");
    EXPECT_EQ(p.options->listenPort, 8025);
    EXPECT_EQ(p.options->graceSeconds, 600);
    EXPECT_EQ(p.options->idleMinutes, 30);
    // The defaults have to pass the rule by themselves, or a start without options would be
    // refused.
    EXPECT_EQ(listenRuleViolation(*p.options), "");
}

// Covers both forms of address and both ends of the port range: 65536 is one too many, and -1 is a
// readable number below the minimum.
TEST(Options, ListenAddresses) {
    struct Case {
        std::string text;
        bool ok;
        std::string host;
        int port;
    };
    // clang-format off
    const Case cases[] = {
        {"127.0.0.1:8025", true,  "127.0.0.1", 8025},
        {"0.0.0.0:443",    true,  "0.0.0.0",   443},
        {"[::1]:9000",     true,  "::1",       9000},
        {"localhost:1",    true,  "localhost", 1},
        {"127.0.0.1",      false, "", 0},
        {"127.0.0.1:",     false, "", 0},
        {":8025",          false, "", 0},
        {"::1:8025",       false, "", 0},  // IPv6 needs its brackets
        {"[::1]8025",      false, "", 0},
        {"1.2.3.4:65536",  false, "", 0},
        {"1.2.3.4:-1",     false, "", 0},
        {"example.org:80", false, "", 0},  // an address, never a name looked up
        {"1.2.3.4:80x",    false, "", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::string host;
        uint16_t port = 0;
        EXPECT_EQ(parseListen(c.text, host, port), c.ok) << c.text;
        // On a refusal the outputs carry no meaning, so they are compared only for accepted text.
        if (c.ok) {
            EXPECT_EQ(host, c.host) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        }
    }
}

TEST(Options, LoopbackAddresses) {
    for (const char* yes : {"127.0.0.1", "127.1.2.3", "::1", "localhost", "::ffff:127.0.0.1"}) {
        EXPECT_TRUE(isLoopback(yes)) << yes;
    }
    for (const char* no : {"0.0.0.0", "::", "10.0.0.1", "128.0.0.1", "::2", "::ffff:10.0.0.1"}) {
        EXPECT_FALSE(isLoopback(no)) << no;
    }
}

// No password crosses the network in the clear: off loopback, TLS or a proxy on this machine.
TEST(Options, NoPlainHttpOffLoopback) {
    struct Case {
        std::vector<std::string> args;
        bool allowed;
    };
    const Case cases[] = {
        {{"--listen", "0.0.0.0:8025"}, false},
        {{"--listen", "192.168.1.5:80"}, false},
        {{"--listen", "[::]:8025"}, false},
        {{"--listen", "0.0.0.0:8443", "--tls-cert", "c.pem", "--tls-key", "k.pem"}, true},
        {{"--listen", "0.0.0.0:8443", "--tls-cert", "c.pem"}, false},  // a key too
        {{"--listen", "0.0.0.0:8443", "--tls-key", "k.pem"}, false},
        {{"--listen", "127.0.0.1:8025", "--behind-proxy"}, true},
        {{"--listen", "0.0.0.0:8025", "--behind-proxy"}, false},  // the proxy is on this machine
        {{"--behind-proxy", "--tls-cert", "c.pem", "--tls-key", "k.pem"}, false},
        {{"--listen", "[::1]:8025"}, true},
    };
    for (const Case& c : cases) {
        const auto p = parseOptions(c.args);
        // Parsing must succeed even for the cases that are not allowed, since the refusal belongs
        // to listenRuleViolation. The message reads args[1], so a new case needs at least two
        // arguments.
        ASSERT_TRUE(p.options) << c.args[1] << ": " << p.error;
        const std::string why = listenRuleViolation(*p.options);
        EXPECT_EQ(why.empty(), c.allowed) << c.args[1] << " " << c.args.size() << ": " << why;
        // The reason is printed after a prefix as one line, so it must not contain a line break.
        EXPECT_EQ(why.find('\n'), std::string::npos);
    }
}

TEST(Options, UserCommandsAndRefusals) {
    auto add = parse(
        {"--users", "/tmp/u", "--add-user", "anna", "--package", "/d", "--drive", "c=/srv/cases"});
    ASSERT_TRUE(add.options) << add.error;
    EXPECT_EQ(add.options->mode, Mode::AddUser);
    EXPECT_EQ(add.options->userName, "anna");
    // Given as a lower-case c, found under the capital letter.
    EXPECT_EQ(add.options->drives.at('C'), "/srv/cases");
    EXPECT_EQ(parse({"--remove-user", "anna"}).options->mode, Mode::RemoveUser);

    const std::vector<std::vector<std::string>> refused = {
        {"--add-user", "anna"},  // no desk
        {"--package", "/d"},     // a desk for no one
        {"--add-user", "a", "--package", "/d", "--remove-user", "a"},
        {"--remove-user", "a", "--listen", "0.0.0.0:1"},
        {"--grace"},
        {"--grace", "-1"},
        {"--grace", "ten"},
        {"--idle-minutes", "0"},
        {"--drive", "CC=/x"},
        {"--listen", "nowhere"},
        {"--frobnicate"},
    };
    // A refusal has two sides: no options, and a reason to print.
    for (const auto& args : refused) {
        const auto p = parseOptions(args);
        EXPECT_FALSE(p.options) << args[0];
        EXPECT_FALSE(p.error.empty()) << args[0];
    }
    // Zero is a valid grace time, whereas zero idle minutes is refused above.
    EXPECT_EQ(parse({"--grace", "0"}).options->graceSeconds, 0);
}

}  // namespace
}  // namespace caseweb
