/*
 * Exercises the users file both as text and on disk. Parsing cases work on strings alone; the
 * others load and save a real file in a directory the fixture makes for each test. Permission
 * cases depend on the exact mode bits, so the fixture sets them after writing.
 */
#include "users_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace caseweb {
namespace {

namespace fs = std::filesystem;

class UsersFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // directories. SetUp clears leftovers but creates no users file.
        dir_ = fs::temp_directory_path() /
               ("caseweb-users-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "CASEWEB.USR").string();
    }
    void TearDown() override { fs::remove_all(dir_); }
    void write(const std::string& text, mode_t mode) {
        std::ofstream(path_) << text;
        // The stream creates the file under the umask, so chmod sets the mode the test asks for.
        // The stream is a temporary, already closed here with its text flushed.
        chmod(path_.c_str(), mode);
    }
    fs::path dir_;
    std::string path_;
};

TEST_F(UsersFileTest, ParsesUsersDrivesAndComments) {
    UsersFile f;
    std::string error;
    ASSERT_TRUE(
        parseUsers("# the office\n\nanna\t$y$j9T$abc$def\t/srv/desks/anna\tC=/srv/cases\n"
                   "bob\t$y$j9T$x$y\t/srv/desks/bob\n",
                   f, error))
        << error;
    ASSERT_EQ(f.users.size(), 2u);
    EXPECT_EQ(f.users[0].package, "/srv/desks/anna");
    EXPECT_EQ(f.users[0].drives.at('C'), "/srv/cases");
    EXPECT_TRUE(f.users[1].drives.empty());
    // The comment and the blank line both count.
    EXPECT_EQ(f.otherLines.size(), 2u);
    ASSERT_NE(f.find("bob"), nullptr);
    EXPECT_EQ(f.find("carol"), nullptr);
    // Written out and read back, it is the same.
    UsersFile again;
    ASSERT_TRUE(parseUsers(formatUsers(f), again, error)) << error;
    // The structs have no comparison, so their texts are compared instead. These also cover the
    // order of the lines and drives.
    EXPECT_EQ(formatUsers(again), formatUsers(f));
}

TEST_F(UsersFileTest, RefusesMalformedLines) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // clang-format off
    const Case cases[] = {
        {"anna $y$a$b /d\n",                       "line 1"},          // spaces, not tabs
        {"ok\t$y$a$b\t/d\nan na\t$y$a$b\t/d\n",    "line 2"},          // a name with a blank
        {"anna\tsecret\t/d\n",                     "not a hash"},      // a password in the clear
        {"anna\t$y$a$b\trelative/desk\n",          "absolute"},
        {"anna\t$y$a$b\t/d\tc=/x\n",               "no drive"},
        {"anna\t$y$a$b\t/d\tC=x\n",                "no drive"},
        {"anna\t$y$a$b\t/d\nanna\t$y$c$d\t/e\n",   "twice"},
        {"-x\t$y$a$b\t/d\n",                       "not a user name"},
    };
    // clang-format on
    for (const Case& c : cases) {
        UsersFile f;
        std::string error;
        EXPECT_FALSE(parseUsers(c.text, f, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
    }
}

TEST_F(UsersFileTest, RefusedUnlessOnlyItsOwnerMayUseIt) {
    // Each mode gives group or others at least one bit; 0610 shows that even execute permission
    // alone is refused.
    for (mode_t mode : {0640, 0604, 0620, 0602, 0660, 0644, 0610}) {
        write("anna\t$y$a$b\t/d\n", mode);
        UsersFile f;
        std::string error;
        EXPECT_FALSE(loadUsersFile(path_, f, error)) << std::oct << mode;
        EXPECT_NE(error.find("chmod 600"), std::string::npos) << error;
    }
    // 0400 comes last because the owner could not normally reopen a read-only file to write the
    // next case.
    for (mode_t mode : {0600, 0400}) {
        write("anna\t$y$a$b\t/d\n", mode);
        UsersFile f;
        std::string error;
        EXPECT_TRUE(loadUsersFile(path_, f, error)) << std::oct << mode << ": " << error;
        EXPECT_EQ(f.users.size(), 1u);
    }
    // Nor through a link or at a directory.
    fs::create_symlink(path_, dir_ / "link");
    // The target is the file the loop just loaded successfully, so only the link itself can be the
    // reason for refusal. The directory opens for reading but fails the check for a regular file.
    UsersFile f;
    std::string error;
    EXPECT_FALSE(loadUsersFile((dir_ / "link").string(), f, error));
    EXPECT_FALSE(loadUsersFile(dir_.string(), f, error));
}

TEST_F(UsersFileTest, MissingFileIsNoUsersOnlyWhenAdding) {
    UsersFile f;
    std::string error;
    // Both calls use the same missing path, so only the missingIsEmpty argument makes the
    // difference.
    EXPECT_FALSE(loadUsersFile(path_, f, error));
    EXPECT_TRUE(loadUsersFile(path_, f, error, true)) << error;
    EXPECT_TRUE(f.users.empty());
}

TEST_F(UsersFileTest, AddAndRemoveAreSavedWithOwnerOnlyMode) {
    UsersFile f;
    std::string error;
    ASSERT_TRUE(addUser(f, {"anna", "$y$a$b", "/srv/desks/anna", {{'C', "/srv/cases"}}}, error));
    ASSERT_TRUE(addUser(f, {"bob", "$y$c$d", "/srv/desks/bob", {}}, error));
    EXPECT_FALSE(addUser(f, {"anna", "$y$e$f", "/x", {}}, error));
    EXPECT_NE(error.find("already"), std::string::npos);
    EXPECT_FALSE(addUser(f, {"bad name", "$y$e$f", "/x", {}}, error));
    EXPECT_FALSE(addUser(f, {"carol", "$y$e$f", "relative", {}}, error));
    // Saved as it is, this desk would break the user's line in two.
    EXPECT_FALSE(addUser(f, {"carol", "$y$e$f", "/x\n/y", {}}, error));
    EXPECT_FALSE(addUser(f, {"carol", "$y$e$f", "/x", {{'C', "cases"}}}, error));
    // The five refused calls added nothing; anna and bob remain.
    EXPECT_EQ(f.users.size(), 2u);

    // The umask belongs to the whole process, so the old one is put back right after the save.
    const mode_t old = umask(0);  // a careless umask still gives 0600
    ASSERT_TRUE(saveUsersFile(path_, f, error)) << error;
    umask(old);
    struct stat st {};
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The rename took the temporary file's name away, so none may be left beside the saved file.
    EXPECT_FALSE(fs::exists(path_ + ".new"));

    UsersFile back;
    ASSERT_TRUE(loadUsersFile(path_, back, error)) << error;
    ASSERT_TRUE(removeUser(back, "anna", error));
    // The first removal took the only anna, so the second finds no such user.
    EXPECT_FALSE(removeUser(back, "anna", error));
    // This save replaces an existing file, where the first one created it. The last load shows
    // that the new contents took over.
    ASSERT_TRUE(saveUsersFile(path_, back, error)) << error;
    UsersFile last;
    ASSERT_TRUE(loadUsersFile(path_, last, error)) << error;
    ASSERT_EQ(last.users.size(), 1u);
    EXPECT_EQ(last.users[0].name, "bob");
}

}  // namespace
}  // namespace caseweb
