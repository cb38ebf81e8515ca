/*
 * Reads and writes record 1 of the setup file, opening and closing it anew for each access, so no
 * selection is cached here. recordCase compares what the file holds now with the wanted case and
 * calls writeSetup only on a difference; a failed read returns its reason before any write is
 * tried.
 */
#include "setup_file.h"

#include "case_settings.h"
#include "fatal_error.h"
#include "record_file.h"

namespace casedesk {
namespace {

// What a form makes of `record`: the case path it opens, and the fields the launcher shows.
bool namesCase(const std::string& record, const CaseSelection& selection) {
    // Both tests are needed: "CASES\GA" with "RCIA" gives the same path as "CASES\" with "GARCIA",
    // yet the launcher would show different fields.
    return shell::buildCasePath(shell::parseSetupRecord(record)) == casePathOf(selection) &&
           caseSelectionOf(record) == selection;
}

std::string readRecord() {
    shell::RecordFile setup = shell::RecordFile::open(shell::kSetupFile, shell::kSetupRecordLength,
                                                      shell::RecordFile::Use::ReadOnly);
    std::string record = setup.read(1);
    setup.close();
    return record;
}

}  // namespace

CaseSelection readSetup() { return caseSelectionOf(readRecord()); }

void writeSetup(const CaseSelection& selection) {
    shell::RecordFile setup = shell::RecordFile::open(shell::kSetupFile, shell::kSetupRecordLength);
    setup.write(1, setupRecordOf(selection));
    setup.sync();
    setup.close();
}

std::string recordCase(const CaseSelection& selection) {
    try {
        if (namesCase(readRecord(), selection)) return {};
    } catch (const shell::FatalError& error) {
        return "SETUP.DAT cannot be read: " + error.reason();
    }
    try {
        writeSetup(selection);
    } catch (const shell::FatalError& error) {
        return "SETUP.DAT names another case and cannot be changed: " + error.reason();
    }
    return {};
}

}  // namespace casedesk
