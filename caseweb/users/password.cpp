/*
 * Hashes and checks passwords through libxcrypt and reads a new one from a descriptor.
 * verifyPassword hands the stored hash back to crypt as its setting, so method, cost and salt
 * travel inside the string hashPassword made. A new password takes two passes through ask, which
 * reads a line with readLine, before readNewPassword compares and limits it.
 */
#include "password.h"

#include <crypt.h>
#include <openssl/crypto.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace caseweb {

std::string hashPassword(const std::string& password) {
    // crypt_rn takes a C string, so a password with a zero byte would be hashed only up to that
    // byte.
    if (password.find('\0') != std::string::npos) return "";
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    // No random bytes given: libxcrypt takes them from the system's generator.
    if (!crypt_gensalt_rn("$y$", 0, nullptr, 0, salt, sizeof salt)) return "";
    auto data = std::make_unique<crypt_data>();
    const char* result = crypt_rn(password.c_str(), salt, data.get(), sizeof *data);
    // The result points into data, so it is copied before the cleanse. Failure tokens of crypt
    // start with '*', hence the test for '$'.
    std::string hash = (result && result[0] == '$') ? result : "";
    OPENSSL_cleanse(data.get(), sizeof *data);
    return hash;
}

bool verifyPassword(const std::string& password, const std::string& hash) {
    if (hash.empty() || hash[0] != '$' || password.find('\0') != std::string::npos) return false;
    auto data = std::make_unique<crypt_data>();
    const char* result = crypt_rn(password.c_str(), hash.c_str(), data.get(), sizeof *data);
    bool same = false;
    // CRYPTO_memcmp reads hash.size() bytes of both strings, so the lengths must agree first.
    if (result && result[0] == '$' && std::strlen(result) == hash.size()) {
        same = CRYPTO_memcmp(result, hash.data(), hash.size()) == 0;
    }
    OPENSSL_cleanse(data.get(), sizeof *data);
    return same;
}

const std::string& decoyHash() {
    static const std::string hash = hashPassword("no one's password, to take the time");
    return hash;
}

namespace {

bool readLine(int fd, std::string& line) {
    line.clear();
    char c;
    while (true) {
        const ssize_t n = read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        // End of input after some bytes still ends a line; with none it is a failure, unlike an
        // empty line, which returns true.
        if (n <= 0) return !line.empty();
        if (c == '\n') return true;
        // Bytes past 4096 are dropped but still consumed up to the newline. What is kept exceeds
        // the 1024 readNewPassword allows, so a cut password is refused.
        if (line.size() < 4096) line += c;
    }
}

std::optional<std::string> ask(int fd, bool terminal, const char* prompt, std::string& error) {
    struct termios saved {};
    if (terminal) {
        if (write(STDERR_FILENO, prompt, std::strlen(prompt)) < 0) {
        }
        tcgetattr(fd, &saved);
        struct termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    std::string line;
    const bool got = readLine(fd, line);
    // Restored before got is looked at, so a failed read leaves the terminal echoing too.
    if (terminal) tcsetattr(fd, TCSAFLUSH, &saved);
    if (!got) {
        error = "no password given";
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

std::optional<std::string> readNewPassword(int fd, std::string& error) {
    const bool terminal = isatty(fd);
    auto first = ask(fd, terminal, "Password: ", error);
    if (!first) return std::nullopt;
    auto second = ask(fd, terminal, "Password again: ", error);
    if (!second) return std::nullopt;
    if (*first != *second) {
        error = "the two passwords differ";
        return std::nullopt;
    }
    if (first->empty()) {
        error = "the password is empty";
        return std::nullopt;
    }
    if (first->size() > 1024) {
        error = "the password is longer than 1024 characters";
        return std::nullopt;
    }
    return first;
}

}  // namespace caseweb
