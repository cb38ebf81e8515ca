// CASEWEB: the package in a web browser, one program per user; also adds and removes the users.
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <filesystem>
#include <iostream>

#include "options.h"
#include "password.h"
#include "pty_program.h"
#include "server.h"
#include "users_file.h"

namespace {

// The path comes from the running executable's own link, so it depends neither on the current
// directory nor on argv[0]: /opt/desk/CASEWEB gives /opt/desk. When the link cannot be read the
// result is ".", which ties the default users file to the current directory.
std::string installDirectory() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
}

// Returns the exit status 1 so that a caller can print and leave in one statement; a bad command
// line ends with 2 instead, in main.
int failWith(const std::string& line) {
    std::cerr << "CASEWEB: " << line << std::endl;
    return 1;
}

// Resolves links and relative parts against the current directory at this moment, so the stored
// path does not depend on where the server is started later. On failure out is left as it was.
bool absoluteDirectory(const std::string& given, std::string& out) {
    char resolved[PATH_MAX];
    struct stat st {};
    if (!realpath(given.c_str(), resolved) || stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode)) {
        return false;
    }
    out = resolved;
    return true;
}

int addUser(const caseweb::Options& o, const std::string& usersFile) {
    caseweb::User user{o.userName, "", "", {}};
    if (!caseweb::validUserName(user.name)) {
        return failWith("\"" + user.name +
                        "\" is not a user name (1 to 32 letters, digits, '.', '_' or '-')");
    }
    if (!absoluteDirectory(o.packageDir, user.package)) {
        return failWith(o.packageDir + " is not a directory");
    }
    // startProgram runs this same file name in the desk, so a desk it would refuse is turned away
    // before the user is stored.
    if (access((user.package + "/" + caseweb::kLauncher).c_str(), X_OK) != 0) {
        return failWith(user.package + " has no " + caseweb::kLauncher +
                        " (lay out a desk with scripts/make-desk.sh)");
    }
    for (const auto& [letter, dir] : o.drives) {
        std::string resolved;
        if (!absoluteDirectory(dir, resolved)) {
            return failWith(std::string("drive ") + letter + ": " + dir + " is not a directory");
        }
        user.drives[letter] = resolved;
    }
    caseweb::UsersFile file;
    std::string error;
    if (!caseweb::loadUsersFile(usersFile, file, error, true)) return failWith(error);
    // Checked before the password is asked for, so nobody types one for a name that is going to be
    // refused.
    if (file.find(user.name)) {
        return failWith(user.name + " is a user already (--remove-user it first to change it)");
    }
    auto password = caseweb::readNewPassword(STDIN_FILENO, error);
    if (!password) return failWith(error);
    user.hash = caseweb::hashPassword(*password);
    // An empty hash is how a failed hashing shows; it must not reach the users file.
    if (user.hash.empty()) return failWith("the password could not be hashed");
    // The order matters: the file is written only once the user has gone into the copy in memory.
    if (!caseweb::addUser(file, user, error) || !caseweb::saveUsersFile(usersFile, file, error)) {
        return failWith(error);
    }
    std::cout << "CASEWEB: " << user.name << " added, at the desk " << user.package << std::endl;
    return 0;
}

// The chain stops at the first step that fails, with that step's reason in error, and saves only
// after the name was removed.
int removeUser(const caseweb::Options& o, const std::string& usersFile) {
    caseweb::UsersFile file;
    std::string error;
    if (!caseweb::loadUsersFile(usersFile, file, error) ||
        !caseweb::removeUser(file, o.userName, error) ||
        !caseweb::saveUsersFile(usersFile, file, error)) {
        return failWith(error);
    }
    std::cout << "CASEWEB: " << o.userName << " removed" << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = caseweb::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::cerr << "CASEWEB: " << parsed.error << "\n" << caseweb::kUsage;
        return 2;
    }
    const caseweb::Options& o = *parsed.options;
    if (o.mode == caseweb::Mode::Help) {
        std::cout << caseweb::kUsage;
        return 0;
    }
    if (o.mode == caseweb::Mode::Version) {
        std::cout << "CASEWEB " << CASEDESK_VERSION << std::endl;
        return 0;
    }
    const std::string install = installDirectory();
    const std::string usersFile = o.usersFile.empty() ? install + "/CASEWEB.USR" : o.usersFile;
    // Set before either users command can create a file: a file asked for with mode 0666 comes out
    // as 0600. The mask also passes on through fork and exec.
    umask(077);
    if (o.mode == caseweb::Mode::AddUser) return addUser(o, usersFile);
    if (o.mode == caseweb::Mode::RemoveUser) return removeUser(o, usersFile);

    // Writing to a connection the browser has closed then fails with EPIPE instead of ending the
    // whole process. startProgram puts the default back for its child.
    signal(SIGPIPE, SIG_IGN);
    boost::asio::io_context io(1);
    caseweb::Server server(io, {o, usersFile, install});
    std::string error;
    if (!server.start(error)) return failWith(error);
    const bool tls = !o.tlsCert.empty();
    // parseListen took the brackets off an IPv6 address; a URL needs them again, so ::1 is shown
    // as [::1].
    const std::string host =
        o.listenHost.find(':') != std::string::npos ? "[" + o.listenHost + "]" : o.listenHost;
    std::cout << "CASEWEB: listening on " << (tls ? "https://" : "http://") << host << ":"
              << server.port() << "/" << std::endl;
    io.run();
    return 0;
}
