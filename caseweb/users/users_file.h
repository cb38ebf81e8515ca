// The users file: who may log in, with what password (a yescrypt hash, never the password) and
// at which desk. One user a line, fields separated by tabs:
//   NAME <tab> HASH <tab> DESK_DIRECTORY [<tab> L=DRIVE_DIRECTORY]...
// Lines that are empty or start with '#' are kept as they are. The file holds the hashes, so it
// is refused unless only its owner can read or write it.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace caseweb {

struct User {
    std::string name;
    std::string hash;
    std::string package;                 // the user's desk: an absolute directory
    std::map<char, std::string> drives;  // CASEDESK_DRIVE_<letter> for the user's program
};

struct UsersFile {
    std::vector<User> users;
    std::vector<std::string> otherLines;  // comments and blank lines, kept at the top

    const User* find(const std::string& name) const;
};

// A name one can log in with: 1 to 32 of letters, digits, '.', '_' and '-', not starting with '-'.
bool validUserName(const std::string& name);

// Parses the file's text; false with the line and reason in error when a line is not a user.
bool parseUsers(const std::string& text, UsersFile& out, std::string& error);
std::string formatUsers(const UsersFile& file);

// Reads the file, refusing one that is not a regular file or that group or others may use.
// A missing file reads as no users when missingIsEmpty.
bool loadUsersFile(const std::string& path, UsersFile& out, std::string& error,
                   bool missingIsEmpty = false);
// Writes the file whole beside itself with mode 0600 and renames it over the old one.
bool saveUsersFile(const std::string& path, const UsersFile& file, std::string& error);

// The changes --add-user and --remove-user make; false with a reason, the file unchanged.
bool addUser(UsersFile& file, User user, std::string& error);
bool removeUser(UsersFile& file, const std::string& name, std::string& error);

}  // namespace caseweb
