/*
 * Turns the users file into a UsersFile and back, and edits it in memory. loadUsersFile checks the
 * opened file before parseUsers sees its text, and saveUsersFile writes what formatUsers returns
 * to a temporary file that then replaces the old one. A change is thus a load, addUser or
 * removeUser, and a save. parseUsers and addUser both check names and directories, because tabs
 * and newlines are the format's separators.
 */
#include "users_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

namespace caseweb {

namespace {

bool hasControl(const std::string& s) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be -61 and count as a
    // control character.
    return std::any_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        // On the last field tab is npos, and substr clamps the huge count to the end of the line.
        // "a<tab>b" gives "a" from 0, then "b" from 2; two tabs in a row give an empty field.
        parts.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return parts;
}

std::string errnoText() { return std::strerror(errno); }

}  // namespace

// The pointer leads into the users vector, so adding or removing a user can invalidate it.
const User* UsersFile::find(const std::string& name) const {
    for (const User& u : users) {
        if (u.name == name) return &u;
    }
    return nullptr;
}

bool validUserName(const std::string& name) {
    if (name.empty() || name.size() > 32 || name[0] == '-') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
    });
}

// Everything is gathered in a local UsersFile and moved to out at the end, so a bad line leaves
// out as it was.
bool parseUsers(const std::string& text, UsersFile& out, std::string& error) {
    UsersFile file;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Returns false so that a check can set the message and leave parseUsers in one statement.
        auto bad = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (line.empty() || line[0] == '#') {
            file.otherLines.push_back(line);
            continue;
        }
        const std::vector<std::string> parts = splitTabs(line);
        if (parts.size() < 3) return bad("needs a name, a hash and a desk, separated by tabs");
        User user{parts[0], parts[1], parts[2], {}};
        if (!validUserName(user.name)) return bad("\"" + user.name + "\" is not a user name");
        // At least one character must follow a prefix such as "$y$". Only the shape is checked
        // here; crypt judges the rest when the user logs in.
        if (user.hash.size() < 4 || user.hash[0] != '$' || hasControl(user.hash)) {
            return bad("the password of " + user.name + " is not a hash");
        }
        if (user.package.empty() || user.package[0] != '/' || hasControl(user.package)) {
            return bad("the desk of " + user.name + " is not an absolute directory");
        }
        for (size_t i = 3; i < parts.size(); ++i) {
            const std::string& d = parts[i];
            // The size test comes first because d[1] and d[2] are read after it. "C=/srv" passes
            // and is stored as 'C' with "/srv"; "C=/" is the shortest drive accepted.
            if (d.size() < 3 || d[1] != '=' || !std::isupper(static_cast<unsigned char>(d[0])) ||
                d[2] != '/' || hasControl(d)) {
                return bad("\"" + d + "\" is no drive (LETTER=/DIRECTORY)");
            }
            user.drives[d[0]] = d.substr(2);
        }
        // Only the users of earlier lines are in file yet, so the error names the line of the
        // second entry.
        if (file.find(user.name)) return bad(user.name + " is named twice");
        file.users.push_back(std::move(user));
    }
    out = std::move(file);
    return true;
}

std::string formatUsers(const UsersFile& file) {
    std::string text;
    // Other lines come first whatever their place was, so a comment between two users moves to the
    // top on the next save. Drives come out in letter order, as the map keeps them.
    for (const std::string& line : file.otherLines) text += line + "\n";
    for (const User& u : file.users) {
        text += u.name + "\t" + u.hash + "\t" + u.package;
        for (const auto& [letter, dir] : u.drives) text += std::string("\t") + letter + "=" + dir;
        text += "\n";
    }
    return text;
}

bool loadUsersFile(const std::string& path, UsersFile& out, std::string& error,
                   bool missingIsEmpty) {
    // O_NOFOLLOW makes open fail when the last part of the path is a symbolic link. O_NONBLOCK
    // keeps open from waiting for a writer on a FIFO, which the check for a regular file then
    // refuses.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        // Only a file that does not exist counts as empty. Any other failure, such as denied
        // permission, stays an error, or a later save could replace users that were never read.
        if (errno == ENOENT && missingIsEmpty) {
            out = UsersFile{};
            return true;
        }
        error = path + ": " + errnoText();
        return false;
    }
    struct stat st {};
    // fstat asks about the descriptor, not the path, so the file checked is the file read even if
    // the path is replaced meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        error = path + ": not a regular file";
        return false;
    }
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        close(fd);
        // Each group of three bits becomes one octal digit: 0640 gives 6, 4 and 0, shown as "640".
        error = path + ": group or others may read or change it (mode " +
                std::to_string((st.st_mode >> 6) & 7) + std::to_string((st.st_mode >> 3) & 7) +
                std::to_string(st.st_mode & 7) + "); chmod 600 " + path;
        return false;
    }
    std::string text;
    char buffer[8192];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, n);
    // close may change errno, so the value left by read is kept for the message.
    const int readErrno = errno;
    close(fd);
    if (n < 0) {
        error = path + ": " + std::strerror(readErrno);
        return false;
    }
    std::string why;
    if (!parseUsers(text, out, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

bool saveUsersFile(const std::string& path, const UsersFile& file, std::string& error) {
    const std::string temporary = path + ".new";
    // O_EXCL below refuses an existing file, so one left by an interrupted save has to go first.
    unlink(temporary.c_str());
    const int fd =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = temporary + ": " + errnoText();
        return false;
    }
    const std::string text = formatUsers(file);
    size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text; done counts what is written and the next round
        // continues there.
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = temporary + ": " + errnoText();
            close(fd);
            unlink(temporary.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The umask may have taken bits away, never added them; fchmod makes the mode exact.
    if (fchmod(fd, 0600) != 0 || fsync(fd) != 0 || close(fd) != 0) {
        error = temporary + ": " + errnoText();
        unlink(temporary.c_str());
        return false;
    }
    // Both names are in one directory, so rename replaces the file in one step: a reader opens
    // either the old list or the new one, and a failure leaves the old one in place.
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        error = path + ": " + errnoText();
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

// All checks come before the push_back, which is what leaves file unchanged on failure.
bool addUser(UsersFile& file, User user, std::string& error) {
    if (!validUserName(user.name)) {
        error =
            "\"" + user.name + "\" is not a user name (1 to 32 letters, digits, '.', '_' or '-')";
        return false;
    }
    if (file.find(user.name)) {
        error = user.name + " is a user already (--remove-user it first to change it)";
        return false;
    }
    // A newline in the directory would start a second line in the saved file, and a tab would
    // start a drive field.
    if (user.package.empty() || user.package[0] != '/' || hasControl(user.package)) {
        error = "the desk must be an absolute directory without control characters";
        return false;
    }
    for (const auto& [letter, dir] : user.drives) {
        if (!std::isupper(static_cast<unsigned char>(letter)) || dir.empty() || dir[0] != '/' ||
            hasControl(dir)) {
            error = std::string("drive ") + letter + ": must be an absolute directory";
            return false;
        }
    }
    file.users.push_back(std::move(user));
    return true;
}

bool removeUser(UsersFile& file, const std::string& name, std::string& error) {
    auto it = std::find_if(file.users.begin(), file.users.end(),
                           [&](const User& u) { return u.name == name; });
    if (it == file.users.end()) {
        error = name + " is no user";
        return false;
    }
    // Names are unique in a file built by parseUsers or addUser, so erasing the first match
    // removes the user entirely.
    file.users.erase(it);
    return true;
}

}  // namespace caseweb
