#include "form_engine.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "computations.h"
#include "fatal_error.h"
#include "form_opening.h"
#include "form_record.h"
#include "number_text.h"
#include "page_painter.h"
#include "record_file.h"

namespace shell {

namespace {

// Rounds to the nearest whole number, ties to the even one, and keeps it in 64 bits: a ten-digit
// amount above 2147483647 must still move its totals by its true change.
int64_t roundHalfEven(double value) {
    constexpr double kLimit = 9.0e18;  // well inside int64_t, far beyond any field's value
    if (!(std::fabs(value) < kLimit))
        return value < 0 ? static_cast<int64_t>(-kLimit) : static_cast<int64_t>(kLimit);
    const double whole = std::floor(value);
    const double fraction = value - whole;
    auto rounded = static_cast<int64_t>(whole);
    if (fraction > 0.5 || (fraction == 0.5 && rounded % 2 != 0)) ++rounded;
    return rounded;
}

// One field's edit while its editor runs: what the editor was handed and what the keys have made
// of it so far (the editors change their text in place as keys arrive).
struct FieldEdit {
    int16_t field = 0;
    std::string textBefore;  // the field's stored text
    std::string handed;      // what the editor was given: re-formatted where the form asks for it
    std::string text;        // the editor's working text
    double oldValue = 0;     // as afterEdit gets it
};

// An ended edit as the loop keeps it: the text stored, the computations kept (each output shown
// again on `shownOn`, when given), then the afterEdit hook.
void keepEdit(FormState& form, FieldEdit edit, std::optional<int16_t> shownOn) {
    form.text(edit.field) = std::move(edit.text);
    for (const int16_t output : runComputations(form, edit.field, edit.oldValue))
        if (shownOn) showOnPage(form, *shownOn, output);
    if (form.definition.afterEdit)
        form.definition.afterEdit(form, edit.field, edit.oldValue, edit.textBefore);
}

// The loop state of one run: where the user is and what the last editor returned.
class EditLoop {
public:
    explicit EditLoop(FormState& form)
        : form_(form),
          definition_(form.definition),
          console_(form.console),
          page_(definition_.startPage),
          field_(definition_.startField) {}

    // Edits field after field until Esc, from the start field of the page the opening painted.
    void run() {
        highlight();
        for (;;) {
            editCurrentField();
            if (code_ == Help && definition_.help) {
                HelpMenu(console_, *definition_.help, page_, field_);
                paintPageWithTotalsLine(form_, page_);
            }
            if (code_ == NextField) {
                ++field_;
                code_ = NoAction;
            } else if (code_ == PreviousField) {
                --field_;
                code_ = NoAction;
            }
            if (code_ == Quit) return;
            const FormPage& page = currentPage();
            if (field_ < page.firstField) field_ = page.lastField;
            if (field_ > page.lastField) field_ = page.firstField;
            if (code_ == NextPage || code_ == PreviousPage) changePage();
            code_ = NoAction;
            highlight();
        }
    }

    // The record as a save would write it at this moment, for a run that ends here: the field
    // being edited as its editor holds it once keys have changed it, its edit kept as Esc would
    // keep it (the outputs are computed but not shown, since nothing is shown any more).
    std::string recordAsTyped() const {
        if (!edit_ || edit_->text == edit_->handed)
            return joinRecord(definition_, form_.fieldTexts);
        FormState typed = form_;
        keepEdit(typed, *edit_, std::nullopt);
        return joinRecord(definition_, typed.fieldTexts);
    }

private:
    const FormPage& currentPage() const {
        return definition_.pages[static_cast<size_t>(page_ - 1)];
    }

    void highlight() {
        console_.setColors(0, 15);
        form_.showField(field_);
        console_.setColors(15, 0);
    }

    // The first half of a pass: the editor, then its edit kept and the field shown again.
    void editCurrentField() {
        const FieldSpec& place = form_.fieldSpec(field_);
        FieldEdit& edit = edit_.emplace();
        edit.field = field_;
        edit.textBefore = form_.text(field_);
        edit.text = edit.textBefore;
        const bool numeric = form_.kind(field_) != FieldKind::Text;
        if (!numeric) {
            edit.oldValue = numberValue(edit.textBefore);
        } else {
            if (definition_.reformatNumeric)
                edit.text = rightAligned(numberValue(edit.text), place.width);
            edit.oldValue = numberValue(edit.text);
            if (definition_.roundOldValue)
                edit.oldValue = static_cast<double>(roundHalfEven(edit.oldValue));
        }
        edit.handed = edit.text;
        console_.setColors(0, 15);
        code_ = numeric ? NumericFieldEditor(console_, definition_.dialect, place.row, place.column,
                                             place.width, edit.text)
                        : TextFieldEditor(console_, definition_.dialect, place.row, place.column,
                                          place.width, edit.text, 0);
        console_.setColors(15, 0);
        FieldEdit ended = std::move(edit);
        edit_.reset();
        keepEdit(form_, std::move(ended), page_);
        console_.setColors(15, 0);  // whatever colours the outputs and the hook were drawn in
        form_.showField(field_);
    }

    void changePage() {
        const auto count = static_cast<int16_t>(definition_.pages.size());
        const bool down = code_ == NextPage;
        page_ = static_cast<int16_t>(page_ + (down ? 1 : -1));
        if (page_ < 1) page_ = count;
        if (page_ > count) page_ = 1;
        const PageEntryField entry = down ? definition_.onPageDown : definition_.onPageUp;
        field_ =
            entry == PageEntryField::First ? currentPage().firstField : currentPage().lastField;
        paintFormPage(form_, page_);
    }

    FormState& form_;
    const FormDefinition& definition_;
    Console& console_;
    int16_t page_;
    int16_t field_;
    ActionCode code_ = NoAction;
    // The edit under way, held here rather than on the stack so that what was typed into the
    // field can still be had when an exception passes out of its editor.
    std::optional<FieldEdit> edit_;
};

// For a run the edit loop did not finish: the typed record beside the data file, unless it is the
// record as opened (`opened`). Never throws in place of the exception that ended the loop.
UnsavedTyping keepUnsaved(const RecordFile& file, const EditLoop& loop, const std::string& opened) {
    UnsavedTyping unsaved;
    try {
        const std::string typed = loop.recordAsTyped();
        if (typed != opened) unsaved.keptIn = file.keepBeside(kUnsavedSuffix, typed);
    } catch (const FatalError& error) {
        unsaved.notKept = error.hostPath() + ": " + error.reason();
    } catch (...) {
        unsaved.notKept = file.hostPath() + ": the typed record could not be made";
    }
    return unsaved;
}

// A save that did not end with the new record on disk: what the data file holds now.
[[noreturn]] void saveFailed(const RecordFile& file, const std::string& holds) {
    throw FatalError("cannot save", file.dosName(), file.hostPath(), holds);
}

std::string stepFailed(const char* step, int error) {
    return std::string(step) + ": " + std::strerror(error);
}

// The file at the data file's name is not the one that was loaded: nothing is written over it,
// and what was typed goes to a new file beside it.
[[noreturn]] void keepTypedBeside(const RecordFile& file, const std::string& record,
                                  RecordFile::Place place) {
    std::string kept;
    try {
        kept = "what was typed is in " + file.keepBeside(kUnsavedSuffix, record);
    } catch (const FatalError& error) {
        kept = "what was typed could not be kept either (" + error.hostPath() + ": " +
               error.reason() + ")";
    }
    saveFailed(file,
               place == RecordFile::Place::Replaced
                   ? "not saved over the file that took its place while the form was open; " + kept
                   : "not saved: the file was removed while the form was open; " + kept);
}

// Record 1 is rewritten in place, never through a renamed copy, so links, owner and mode stay and
// the bytes after it are untouched; the file ends with the new record or with the one it held
// (`loaded`, from a file of `loadedSize` bytes), and the message says which.
void saveRecord(RecordFile& file, const std::string& record, const std::string& loaded,
                long long loadedSize) {
    using Holds = RecordFile::SaveResult::Holds;
    const RecordFile::SaveResult saved = file.save(1, record, loaded, loadedSize);
    const std::string why =
        saved.error != 0 ? stepFailed(saved.step, saved.error)
                         : std::string(saved.step) + ": only " + std::to_string(saved.written) +
                               " of " + std::to_string(record.size()) + " bytes were written";
    switch (saved.holds) {
        case Holds::NewRecord:
            return;
        case Holds::NotTheFile:
            keepTypedBeside(file, record, saved.place);
        case Holds::OldRecord:
            saveFailed(file, "not saved, the file is as it was (" + why + ")");
        case Holds::Mixture:
            saveFailed(file, "not saved, and its first " + std::to_string(saved.written) +
                                 " bytes may be new: they could not be put back (" + why + "; " +
                                 stepFailed("put back", saved.undoError) + ")");
        case Holds::Unconfirmed:
            // The message must not read as "not saved", or the user types everything again.
            throw FatalError("check", file.dosName(), file.hostPath(),
                             "saved, but the disk did not confirm it (" + why + ")");
    }
}

}  // namespace

std::string editRecord(Console& console, const FormDefinition& definition, std::string_view record,
                       long long fileSize) {
    const FormOpening opening(console, definition);
    FormState form = opening.open(record, fileSize);
    EditLoop loop(form);
    loop.run();
    return joinRecord(definition, form.fieldTexts);
}

void FormEngine(Console& console, const FormDefinition& definition, const std::string& casePath,
                UnsavedTyping& unsaved) {
    const FormOpening opening(console, definition);

    // The file stays open from load to save, so the save writes the very file that was read,
    // and no other program edits it meanwhile.
    RecordFile file = RecordFile::open(casePath + std::string(definition.extension),
                                       definition.recordLength, RecordFile::Use::Edit,
                                       /*requireRegular=*/true);
    const std::string loaded = file.read(1);
    const long long loadedSize = file.size();
    FormState form = opening.open(loaded, loadedSize);
    // What the save would write had nothing been typed: a new record's defaults are no typing.
    const std::string opened = joinRecord(definition, form.fieldTexts);

    EditLoop loop(form);
    try {
        loop.run();
    } catch (...) {
        // The form ends without its save, whatever ended it (a stop signal or a terminal gone,
        // which only the terminal can name, or a fatal error): the data file stays as it was.
        unsaved = keepUnsaved(file, loop, opened);
        throw;
    }

    if (definition.hideCursorBeforeSave) {
        console.hideCursor();
        console.flush();
    }
    saveRecord(file, joinRecord(definition, form.fieldTexts), loaded, loadedSize);
}

void FormEngine(Console& console, const FormDefinition& definition, const std::string& casePath) {
    UnsavedTyping unsaved;
    FormEngine(console, definition, casePath, unsaved);
}

}  // namespace shell
