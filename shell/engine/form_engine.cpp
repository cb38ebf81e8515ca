#include "form_engine.h"

#include <cmath>
#include <stdexcept>

#include "number_text.h"
#include "page_view.h"
#include "record_file.h"

namespace shell {

std::vector<std::string> splitRecord(const FormDefinition& definition, std::string_view record) {
    std::vector<std::string> texts;
    texts.reserve(definition.fields.size());
    size_t offset = 0;
    for (const FieldRow& row : definition.fields) {
        const size_t width = static_cast<size_t>(row.place.width);
        std::string text(offset < record.size() ? record.substr(offset, width) : "");
        text.resize(width, '\0');  // bytes the file never held read as code 0
        texts.push_back(std::move(text));
        offset += width;
    }
    return texts;
}

std::string joinRecord(const FormDefinition& definition, const std::vector<std::string>& texts) {
    std::string record;
    record.reserve(static_cast<size_t>(definition.recordLength));
    for (const std::string& text : texts) record += text;
    record.resize(static_cast<size_t>(definition.recordLength), ' ');
    return record;
}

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

// The loop state of one run: where the user is and what the last editor returned.
class EditLoop {
public:
    explicit EditLoop(FormState& form)
        : form_(form),
          definition_(form.definition),
          console_(form.console),
          page_(definition_.startPage),
          field_(definition_.startField) {}

    void open() {
        paintPage();
        if (definition_.afterOpen) definition_.afterOpen(form_);
        highlight();
    }

    // Edits field after field until Esc.
    void run() {
        for (;;) {
            editCurrentField();
            if (code_ == Help && definition_.help) {
                HelpMenu(console_, *definition_.help, page_, field_);
                paintPage();
                if (definition_.afterHelp) definition_.afterHelp(form_);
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

private:
    const FormPage& currentPage() const {
        return definition_.pages[static_cast<size_t>(page_ - 1)];
    }

    void paintPage() { shell::paintPage(form_, page_); }

    void highlight() {
        console_.setColors(0, 15);
        form_.showField(field_);
        console_.setColors(15, 0);
    }

    // Steps 1 to 4 of a pass: the editor, then the edited text stored and shown again.
    void editCurrentField() {
        const FieldSpec& place = form_.fieldSpec(field_);
        const std::string textBefore = form_.text(field_);
        std::string editText = textBefore;
        double oldValue = 0;
        console_.setColors(0, 15);
        if (form_.kind(field_) == FieldKind::Text) {
            oldValue = numberValue(textBefore);
            code_ = TextFieldEditor(console_, definition_.dialect, place.row, place.column,
                                    place.width, editText, 0);
        } else {
            if (definition_.reformatNumeric)
                editText = rightAligned(numberValue(editText), place.width);
            oldValue = numberValue(editText);
            if (definition_.roundOldValue) oldValue = static_cast<double>(roundHalfEven(oldValue));
            code_ = NumericFieldEditor(console_, definition_.dialect, place.row, place.column,
                                       place.width, editText);
        }
        console_.setColors(15, 0);
        form_.text(field_) = std::move(editText);
        if (definition_.afterEdit) definition_.afterEdit(form_, field_, oldValue, textBefore);
        console_.setColors(15, 0);  // whatever colours the hook drew its totals in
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
        paintPage();
    }

    FormState& form_;
    const FormDefinition& definition_;
    Console& console_;
    int16_t page_;
    int16_t field_;
    ActionCode code_ = NoAction;
};

}  // namespace

void FormEngine(Console& console, const FormDefinition& definition, const std::string& casePath) {
    if (const std::string_view fault = definitionFault(definition); !fault.empty())
        throw std::logic_error("form " + std::string(definition.title) +
                               " cannot run: " + std::string(fault));
    paintFrame(console, definition);

    // The file stays open from load to save, so the save writes the very file that was read.
    RecordFile file = RecordFile::open(casePath + std::string(definition.extension),
                                       definition.recordLength, RecordFile::Use::ReadWrite,
                                       /*requireRegular=*/true);
    FormState form{console, definition, splitRecord(definition, file.read(1)), file.size()};
    if (definition.afterLoad) definition.afterLoad(form);

    EditLoop loop(form);
    loop.open();
    loop.run();

    if (definition.hideCursorBeforeSave) {
        console.hideCursor();
        console.flush();
    }
    // Record 1 is rewritten in place with one write: never truncated, never replaced by a copy,
    // so links, owner and mode stay and the bytes after it are untouched.
    file.write(1, joinRecord(definition, form.fieldTexts));
    file.sync();
    file.close();
}

}  // namespace shell
