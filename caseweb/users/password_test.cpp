/*
 * Checks hashing and verification against real libxcrypt results, and feeds readNewPassword
 * through a pipe, where it neither prompts nor changes terminal settings. Hashes are salted, so
 * the tests look at prefixes and at what verifies, not at fixed strings.
 */
#include "password.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace caseweb {
namespace {

TEST(Password, YescryptHashVerifiesOnlyItsPassword) {
    const std::string hash = hashPassword("correct horse");
    ASSERT_EQ(hash.rfind("$y$", 0), 0u) << hash;
    EXPECT_EQ(hash.find("correct"), std::string::npos);
    EXPECT_TRUE(verifyPassword("correct horse", hash));
    for (const char* wrong : {"", "correct horsE", "correct horse ", "correct"}) {
        EXPECT_FALSE(verifyPassword(wrong, hash)) << wrong;
    }
    // A fresh salt each time: two hashes of one password differ, and both verify.
    const std::string other = hashPassword("correct horse");
    EXPECT_NE(other, hash);
    EXPECT_TRUE(verifyPassword("correct horse", other));
}

TEST(Password, MalformedHashesNeverMatch) {
    // Most of these fail the check of the first character; those starting with '$' get as far as
    // crypt_rn, which has to reject them.
    for (const std::string bad : {"", "x", "$", "$y$", "correct horse", "*", "$1$"}) {
        EXPECT_FALSE(verifyPassword("correct horse", bad)) << bad;
        EXPECT_FALSE(verifyPassword("", bad)) << bad;
    }
    // The length 3 keeps the zero byte in the string. Cut at that byte the password would be "a"
    // and match.
    EXPECT_FALSE(verifyPassword(std::string("a\0b", 3), hashPassword("a")));
    EXPECT_FALSE(decoyHash().empty());
}

TEST(Password, ReadTwiceFromAPipe) {
    struct Case {
        std::string input;
        bool ok;
        std::string reason;
    };
    const Case cases[] = {
        {"s3cret\ns3cret\n", true, ""}, {"s3cret\r\ns3cret\r\n", true, ""},
        {"s3cret\ns3cret", true, ""},   {"s3cret\nother\n", false, "differ"},
        {"\n\n", false, "empty"},       {"s3cret\n", false, "no password"},
        {"", false, "no password"},
    };
    for (const Case& c : cases) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // The inputs are short enough for the pipe's buffer, so one thread can write everything
        // before reading.
        ASSERT_EQ(write(fds[1], c.input.data(), c.input.size()), (ssize_t)c.input.size());
        // With the writing end closed, a last line without a newline ends at end of input; left
        // open, the read would block.
        close(fds[1]);
        std::string error;
        const auto password = readNewPassword(fds[0], error);
        close(fds[0]);
        EXPECT_EQ(password.has_value(), c.ok) << c.input;
        if (c.ok) {
            EXPECT_EQ(*password, "s3cret");
        } else {
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.input << ": " << error;
        }
    }
}

}  // namespace
}  // namespace caseweb
