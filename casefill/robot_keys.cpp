#include "robot_keys.h"

#include "scan_codes.h"

namespace casefill {
namespace {

using shell::FormDefinition;
using shell::FormPage;
using shell::KeyInput;

int16_t pageOf(const FormDefinition& definition, int16_t field) {
    for (size_t i = 0; i < definition.pages.size(); ++i)
        if (field >= definition.pages[i].firstField && field <= definition.pages[i].lastField)
            return static_cast<int16_t>(i + 1);
    return 0;  // typedFields gives only fields the cursor visits
}

// Where the user stands, and the keys typed so far.
class Robot {
public:
    explicit Robot(const FormDefinition& definition)
        : definition_(definition), page_(definition.startPage), field_(definition.startField) {}

    void goTo(int16_t field) {
        const int16_t target = pageOf(definition_, field);
        const auto count = static_cast<int16_t>(definition_.pages.size());
        while (page_ != target) {
            keys_.push_back(shell::extendedKey(shell::scan::PageDown));
            page_ = static_cast<int16_t>(page_ % count + 1);
            const FormPage& page = currentPage();
            field_ = definition_.onPageDown == shell::PageEntryField::First ? page.firstField
                                                                            : page.lastField;
        }
        const FormPage& page = currentPage();
        const int size = page.lastField - page.firstField + 1;
        const int forward = ((field - field_) % size + size) % size;
        // Enter and Down both end an edit with the next field; the wrap makes Up the shorter way
        // to a field near the page's end.
        if (forward <= size - forward) {
            for (int step = 0; step < forward; ++step)
                keys_.push_back(shell::ordinaryKey(shell::key::Enter));
        } else {
            for (int step = 0; step < size - forward; ++step)
                keys_.push_back(shell::extendedKey(shell::scan::Up));
        }
        field_ = field;
    }

    void type(const TypedField& typed) {
        const shell::FieldRow& row = shell::fieldRow(definition_.fields, typed.field);
        if (row.kind == shell::FieldKind::Text) {
            // Delete pulls the rest of the text left and puts a blank at its end: once per cell
            // from the first, it leaves only blanks, zero bytes included.
            keys_.push_back(shell::extendedKey(shell::scan::Home));
            for (int cell = 0; cell < row.place.width; ++cell)
                keys_.push_back(shell::extendedKey(shell::scan::Delete));
        }
        for (const char c : typed.characters)
            keys_.push_back(shell::ordinaryKey(static_cast<unsigned char>(c)));
    }

    std::vector<KeyInput> quit() {
        keys_.push_back(shell::ordinaryKey(shell::key::Esc));
        return std::move(keys_);
    }

private:
    const FormPage& currentPage() const {
        return definition_.pages[static_cast<size_t>(page_ - 1)];
    }

    const FormDefinition& definition_;
    int16_t page_;
    int16_t field_;
    std::vector<KeyInput> keys_;
};

}  // namespace

std::vector<shell::KeyInput> robotKeys(const shell::FormDefinition& definition,
                                       std::span<const TypedField> fields) {
    Robot robot(definition);
    for (const TypedField& typed : fields) {
        robot.goTo(typed.field);
        robot.type(typed);
    }
    return robot.quit();
}

}  // namespace casefill
