/*
 * Plays a scripted session of a form in a temporary directory and reads back the file it leaves.
 * The calls go in order: store if a starting file is wanted, keys and check in the order they
 * should happen, then run, then saved. A field's table position is its number less the first
 * field's, so the table must list its fields in unbroken number order.
 */
#include "form_run.h"

#include <gtest/gtest.h>

#include "key_script.h"

namespace shell::testkit {
namespace {

const FieldSpec& placeOf(const FormDefinition& definition, int16_t field) {
    return definition.fields[static_cast<size_t>(field - definition.firstField())].place;
}

}  // namespace

std::string recordOf(const FormDefinition& definition, const FieldValues& values) {
    // Splitting an empty record gives the zero bytes of unset fields. A field listed twice keeps
    // the later text, and a number outside the table makes at() throw.
    std::vector<std::string> texts = splitRecord(definition, "");
    for (const auto& [field, text] : values)
        texts.at(static_cast<size_t>(field - definition.firstField())) = text;
    return joinRecord(definition, texts);
}

FormRun::FormRun(const FormDefinition& definition) : definition_(definition) {}

std::filesystem::path FormRun::dataFile() const {
    return dir() / ("CASE" + std::string(definition_.extension));
}

void FormRun::store(const FieldValues& values, std::string_view tail) {
    writeFile(dataFile(), recordOf(definition_, values) + std::string(tail));
}

void FormRun::keys(std::string_view script) {
    for (const KeyInput& key : keyScript(script)) backend_.pushKey(key);
}

void FormRun::check(std::function<void(const Screen&)> inspect) {
    backend_.pushCheck(std::move(inspect));
}

std::vector<std::string> FormRun::run() {
    FormEngine(console_, definition_, "C:\\CASE");
    EXPECT_TRUE(backend_.scriptDone()) << "the form ended before the script did";
    const std::string bytes = fileBytes();
    // At least, not exactly: the file may hold bytes after the record, such as the tail given to
    // store.
    EXPECT_GE(bytes.size(), static_cast<size_t>(definition_.recordLength));
    saved_ = splitRecord(definition_, bytes);
    return saved_;
}

const std::string& FormRun::saved(int16_t field) const {
    return saved_.at(static_cast<size_t>(field - definition_.firstField()));
}

std::string FormRun::fileBytes() const { return readFile(dataFile()); }

std::string shownField(const FormDefinition& definition, const Screen& screen, int16_t field) {
    const FieldSpec& place = placeOf(definition, field);
    return rowText(screen, place.row)
        .substr(static_cast<size_t>(place.column - 1), static_cast<size_t>(place.width));
}

bool isCurrent(const FormDefinition& definition, const Screen& screen, int16_t field) {
    const FieldSpec& place = placeOf(definition, field);
    for (int column = place.column; column < place.column + place.width; ++column) {
        const Cell& cell = screen.at(place.row, column);
        if (cell.foreground != 0 || cell.background != 7) return false;
    }
    // The cursor may stand on any cell of the field: with column 17 and width 10, on 17 to 26.
    return screen.cursorRow == place.row && screen.cursorColumn >= place.column &&
           screen.cursorColumn < place.column + place.width;
}

// Offset 67 is column 68, which leaves the last 13 columns, the length of "PAGE 02 OF 04".
std::string pageLabel(const Screen& screen) { return rowText(screen, 3).substr(67); }

}  // namespace shell::testkit
