/*
 * Reads the cases of a DOS directory from the host's file system, tells which forms one case has,
 * and sets a form's data file aside. A listing resolves the directory to a host path, splits each
 * file name into a case name and a form, groups the files by upper-cased name and turns each group
 * into one entry. Nothing is kept between calls, so each answer shows the disk as it is then.
 * Failures come back as text for the message row or as an empty result.
 */
#include "case_list.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include "dos_path.h"
#include "editor_lock.h"
#include "fatal_error.h"
#include "line_editor.h"
#include "local_time.h"
#include "lock_notice.h"
#include "message_row.h"
#include "record_file.h"
#include "start_check.h"

namespace casedesk {
namespace {

namespace fs = std::filesystem;

// Folds the ASCII letters only, whatever the locale; other bytes pass unchanged, so names that
// differ in the case of an accented letter stay two cases.
char folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string foldedName(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) c = folded(c);
    return upper;
}

// The case a file of the directory belongs to, and the form: "", kFormCount where it is none.
std::pair<std::string, size_t> caseOfFile(const std::string& fileName) {
    // A name no longer than the extension is passed over first, which keeps the subtraction in
    // substr from wrapping and the stem from being empty. A ten-character name with a
    // four-character extension leaves a stem of six.
    for (size_t form = 0; form < kFormCount; ++form) {
        const std::string_view extension = forms::kFormPrograms[form].extension;
        if (fileName.size() <= extension.size() ||
            foldedName(fileName.substr(fileName.size() - extension.size())) !=
                foldedName(extension))
            continue;
        const std::string stem = fileName.substr(0, fileName.size() - extension.size());
        // A stem that is too long or has a character the name field refuses is no case, since the
        // user could not type it.
        const bool typeable = stem.size() <= static_cast<size_t>(kCaseNameWidth) &&
                              std::all_of(stem.begin(), stem.end(), [](char c) {
                                  return isFileNameCharacter(static_cast<unsigned char>(c));
                              });
        if (typeable) return {stem, form};
    }
    return {"", kFormCount};
}

long long secondsOf(fs::file_time_type time) {
    const auto system = std::chrono::file_clock::to_sys(time);
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

// The files of one case as found: the same name in other letters is the same case.
struct FoundFile {
    std::string stem;
    size_t form;
    long long modified;
};

// Needs at least one file, as front() is read unchecked; listCases creates a group only by adding
// a file to it. The smallest spelling in byte order gives the name, so of "Sample" and "SAMPLE"
// the second is shown, whatever order the directory yields.
CaseEntry entryOf(const std::vector<FoundFile>& files) {
    CaseEntry entry;
    entry.name = files.front().stem;
    for (const FoundFile& file : files) entry.name = std::min(entry.name, file.stem);
    // Where a form has files in several spellings, the one of the name shown is the one the form
    // opens for it (an exact match wins).
    for (size_t form = 0; form < kFormCount; ++form) {
        std::optional<long long> modified;
        for (const FoundFile& file : files) {
            if (file.form != form) continue;
            // The first file of the form is taken for want of a better one, and only a file
            // spelled exactly like the name shown replaces it.
            if (!modified || file.stem == entry.name) modified = file.modified;
        }
        if (modified) entry.changed[form] = localTime(*modified);
    }
    return entry;
}

// A symbolic link on the case directory's way that leaves the drive would keep every form out.
bool beneathDrive(const shell::ResolvedPath& resolved, const fs::path& directory) {
    // Both paths are made canonical so that links are followed before they are compared. With the
    // root at /d/c, /d/c/CASES gives "CASES" and passes, while /d/other gives "../other" and is
    // refused.
    if (!resolved.withinDrive) return true;
    std::error_code error;
    const fs::path root = fs::canonical(resolved.root, error);
    const fs::path found = fs::canonical(directory, error);
    if (error) return false;
    const fs::path inside = found.lexically_relative(root);
    return !inside.empty() && *inside.begin() != "..";
}

}  // namespace

CaseListing listCases(const CaseSelection& selection) {
    CaseListing listing;
    const CaseSelection closed = withClosedDirectory(selection);
    listing.directory = casePathOf({closed.driveLetter, closed.caseDirectory, ""});
    try {
        // Tested on the selection already closed, so it stops only what withClosedDirectory left
        // glued.
        if (directoryGluedToName(closed)) {
            listing.problem = "End the case directory with \\ to list its cases.";
            return listing;
        }
        if (listing.problem = whyNoCaseDirectory(listing.directory); !listing.problem.empty())
            return listing;
        // The X stands in for a case name, because a file name is resolved here, not a directory;
        // parent_path() takes it off again.
        const shell::ResolvedPath resolved = shell::resolveDosName(listing.directory + "X");
        const fs::path host = fs::path(resolved.path()).parent_path();
        std::error_code error;
        fs::directory_iterator entries(host, error);
        if (error || !beneathDrive(resolved, host)) {
            listing.problem = fittedMessage(
                "Not listed: ", listing.directory,
                ": " + (error ? error.message()
                              : std::string("a symbolic link on the way leads out of the drive")));
            return listing;
        }
        std::map<std::string, std::vector<FoundFile>> byName;
        for (; entries != fs::directory_iterator(); entries.increment(error)) {
            auto [stem, form] = caseOfFile(entries->path().filename().string());
            // The name is tested before the file system is asked, so foreign files cost no further
            // call. Directories and entries whose type cannot be read are left out.
            if (form == kFormCount || !entries->is_regular_file(error)) continue;
            const fs::file_time_type modified = entries->last_write_time(error);
            // A file whose time cannot be read, such as one deleted meanwhile, is skipped without
            // failing the whole listing.
            if (error) continue;
            byName[foldedName(stem)].push_back({stem, form, secondsOf(modified)});
        }
        // The map is ordered by the folded name, which gives the listing its order without regard
        // to case.
        for (const auto& [folded, files] : byName) listing.cases.push_back(entryOf(files));
    } catch (const shell::FatalError&) {
        listing.problem = "The case cannot be opened: check the drive letter and the directory.";
    }
    return listing;
}

std::vector<std::string_view> formsOfCase(const CaseSelection& selection) {
    std::vector<std::string_view> found;
    const std::string casePath = casePathOf(selection);
    for (const forms::FormProgram& form : forms::kFormPrograms) {
        const std::string dataFile = casePath + std::string(form.extension);
        try {
            if (shell::RecordFile::openExisting(dataFile, form.recordLength))
                found.push_back(form.program);
        } catch (const shell::FatalError&) {
            // The open failed, either because the file is unreadable or because the name itself is
            // impossible. Resolving the name alone tells the two apart: if that succeeds the form
            // counts as present.
            try {
                shell::resolveDosName(dataFile);
            } catch (const shell::FatalError&) {
                return {};  // a name no form can open
            }
            found.push_back(form.program);
        }
    }
    return found;
}

std::string removeForm(const CaseSelection& selection, std::string_view program) {
    const std::string casePath = casePathOf(selection);
    for (const forms::FormProgram& form : forms::kFormPrograms) {
        if (form.program != program) continue;
        try {
            const shell::SetAside aside =
                shell::setAsideDataFile(casePath + std::string(form.extension));
            // A form elsewhere has the file open: the message names the holder and nothing is
            // reported as removed.
            if (aside.heldBy)
                return openElsewhere("Not removed: ", program, casePath, *aside.heldBy);
            // Keeps what follows the last separator or drive colon. Without either, find_last_of
            // returns npos, and adding 1 wraps to 0, so the whole name is kept.
            const std::string leaf = aside.dosName.substr(aside.dosName.find_last_of("\\/:") + 1);
            return fittedMessage(std::string(program) + " is removed from ", casePath,
                                 ": its file is now " + leaf + ".");
        } catch (const shell::FatalError& error) {
            return fittedMessage("Not removed: ", error.dosName(), ": " + error.reason());
        }
    }
    return std::string(program) + " is not a form of the package.";
}

}  // namespace casedesk
