// One run of a form on the in-memory console, for a form's tests: a temporary package with drive C
// in it, a stored record, scripted keys and screen checks, the run to the scripted Esc, and the
// record it saved. Make one FormRun per run (per case of a table).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "form_engine.h"
#include "memory_backend.h"
#include "test_package.h"

namespace shell::testkit {

using FieldValues = std::vector<std::pair<int16_t, std::string>>;

// Field texts as tests write them: zero bytes (a new record), blanks, and a text blank-padded (or
// cut) to a field's width.
inline std::string zeros(size_t width) { return std::string(width, '\0'); }
inline std::string blanks(size_t width) { return std::string(width, ' '); }
inline std::string padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// The form's record with the given fields set and every other field zero bytes, as in a file that
// was never written.
std::string recordOf(const FormDefinition& definition, const FieldValues& values);

class FormRun {
public:
    // The data file is "CASE" plus the form's extension, in the package directory (drive C).
    explicit FormRun(const FormDefinition& definition);

    const std::filesystem::path& dir() const { return package_.path(); }
    std::filesystem::path dataFile() const;

    // The data file as recordOf gives it, followed by `tail`.
    void store(const FieldValues& values, std::string_view tail = {});
    // Keys as keyScript reads them.
    void keys(std::string_view script);
    // Runs `inspect` on the screen as presented when the form asks for the key after those
    // scripted so far.
    void check(std::function<void(const Screen&)> inspect);

    // Runs the form until the scripted Esc; the saved record split into field texts. Fails the
    // test when keys were left over or the file is not a whole record.
    std::vector<std::string> run();
    // After run(): the saved text of one field, and the data file as it is now.
    const std::string& saved(int16_t field) const;
    std::string fileBytes() const;

    MemoryBackend& backend() { return backend_; }
    Console& console() { return console_; }
    const FormDefinition& definition() const { return definition_; }

private:
    const FormDefinition& definition_;
    TempPackage package_{TempPackage::DriveC::Here};
    MemoryBackend backend_;
    Console console_{backend_};
    std::vector<std::string> saved_;
};

// What the screen shows of one field: its cells as text.
std::string shownField(const FormDefinition& definition, const Screen& screen, int16_t field);
// The field is drawn in the highlight colours and the cursor stands in it.
bool isCurrent(const FormDefinition& definition, const Screen& screen, int16_t field);
// The page label at row 3, column 68 ("PAGE 02 OF 04").
std::string pageLabel(const Screen& screen);

}  // namespace shell::testkit
