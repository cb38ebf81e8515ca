#include "unsaved_copies.h"

#include <cstring>
#include <optional>

#include "fatal_error.h"
#include "form_list.h"
#include "local_time.h"
#include "message_row.h"
#include "record_file.h"

namespace casedesk {
namespace {

using shell::RecordFile;

int recordLengthOf(std::string_view program) {
    for (const forms::FormProgram& form : forms::kFormPrograms)
        if (form.program == program) return form.recordLength;
    return 0;
}

// The file's name in the message when the row has room for it beside the reason, else the reason
// alone (the lock's words are long, and the menu shows the case already).
std::string notOpened(const shell::FatalError& error) {
    const std::string withName = "Not opened: " + error.dosName() + ": " + error.reason();
    return withName.size() <= kMessageWidth ? withName : "Not opened: " + error.reason();
}

std::string stepFailed(const RecordFile::SaveResult& saved, size_t length) {
    if (saved.error != 0) return std::string(saved.step) + ": " + std::strerror(saved.error);
    return std::string(saved.step) + ": only " + std::to_string(saved.written) + " of " +
           std::to_string(length) + " bytes were written";
}

// A save that did not end with the copy in the data file, said as the forms say it.
std::string whyNotSaved(const RecordFile::SaveResult& saved, size_t length) {
    using Holds = RecordFile::SaveResult::Holds;
    switch (saved.holds) {
        case Holds::NewRecord:
            return {};
        case Holds::Unconfirmed:
            return "In the data file, but the disk did not confirm it (" +
                   stepFailed(saved, length) + ").";
        case Holds::OldRecord:
            return "Not opened, the data file is as it was (" + stepFailed(saved, length) + ").";
        case Holds::Mixture:
            return "Not opened, and the data file's first " + std::to_string(saved.written) +
                   " bytes may be new: restore it from a copy.";
        case Holds::NotTheFile:
            return "Not opened: the data file was replaced meanwhile.";
    }
    return {};
}

}  // namespace

std::vector<UnsavedCopy> findUnsavedCopies(const CaseSelection& selection) {
    std::vector<UnsavedCopy> copies;
    if (selection.driveLetter.empty() || selection.caseName.empty()) return copies;
    const std::string casePath = casePathOf(selection);
    try {
        for (const forms::FormProgram& form : forms::kFormPrograms) {
            const std::string dataFile = casePath + std::string(form.extension);
            for (shell::KeptBeside& kept : shell::findKeptBeside(dataFile, shell::kUnsavedSuffix))
                copies.push_back(
                    {form.program, dataFile, std::move(kept.dosName), localTime(kept.modified)});
        }
    } catch (const shell::FatalError&) {
        // A case no form could open (a control character in its name) has no copies either.
        copies.clear();
    }
    return copies;
}

std::string restoreUnsavedCopy(const UnsavedCopy& copy) {
    const int length = recordLengthOf(copy.program);
    try {
        // The lock first, as a form takes it: while a form has the case open, the copy waits.
        RecordFile data = RecordFile::open(copy.dataFile, length, RecordFile::Use::Edit);
        std::optional<RecordFile> kept = RecordFile::openExisting(copy.dosName, length);
        if (!kept) return "The copy is no longer there.";
        if (kept->size() != length)
            return fittedMessage("Not opened: ", copy.dosName, " is not one record of the form.");
        const std::string record = kept->read(1);
        const std::string loaded = data.read(1);
        const long long loadedSize = data.size();
        const RecordFile::SaveResult saved = data.save(1, record, loaded, loadedSize);
        if (saved.holds != RecordFile::SaveResult::Holds::NewRecord)
            return whyNotSaved(saved, record.size());
        try {
            kept->removeName();
        } catch (const shell::FatalError& error) {
            return fittedMessage("In the data file, but the copy stays (", error.reason(),
                                 "): discard it.");
        }
    } catch (const shell::FatalError& error) {
        return notOpened(error);
    }
    return {};
}

std::string discardUnsavedCopy(const UnsavedCopy& copy) {
    try {
        if (std::optional<RecordFile> kept = RecordFile::openExisting(copy.dosName, 1))
            kept->removeName();
    } catch (const shell::FatalError& error) {
        return fittedMessage("Not discarded: ", error.dosName(), ": " + error.reason());
    }
    return {};
}

}  // namespace casedesk
