/*
 * Works out what has to be typed into a form so that its fields hold the given values. Each given
 * entry is resolved to a field, or to a choice made by marking boxes, and its value becomes a
 * Wish: nothing to do, characters to type, or a problem. Wishes are gathered by field number, so
 * that a value, a text and a box choice aimed at one field meet and can be compared. What remains
 * is one entry for each field to type, in ascending field order, beside the list of problems.
 * Nothing is changed here; the stored texts are only read.
 */
#include "typed_fields.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "cp437.h"
#include "field_editors.h"
#include "json_export.h"
#include "number_text.h"

namespace casefill {
namespace {

using shell::FieldKind;
using shell::FieldRow;
using shell::FormDefinition;

// What one value asks of its field: nothing (it is what the field holds), the characters to
// type, or why it cannot be had.
struct Wish {
    std::string source;  // "value 400", "text \"500\"", for a message about two that disagree
    bool unchanged = false;
    // Empty is a real request when `unchanged` is false and there is no problem: the field is to
    // be cleared.
    std::string characters;
    std::string problem;
};

Wish unchanged() { return {{}, true, {}, {}}; }
Wish refused(std::string why) { return {{}, false, {}, std::move(why)}; }
Wish typed(std::string characters) { return {{}, false, std::move(characters), {}}; }

// False for an empty text, so a blank amount is not taken for a number.
bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// An empty string does not count as zero bytes, which lets an empty given value differ from a
// field never typed into.
bool onlyZeroBytes(const std::string& text) {
    return !text.empty() && text.find_first_not_of('\0') == std::string::npos;
}

// Takes off blanks only; zero bytes stay, and a text of nothing but blanks becomes empty.
std::string trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// A UTF-8 text as code page 437 bytes, U+0000 as byte 0 (as the export writes it); or the
// character that has no byte there.
struct Encoded {
    // Holds just the part before the offending character when `missing` is set, so callers test
    // `missing` first.
    std::string bytes;
    std::string missing;  // the first character that is no glyph of code page 437
};

Encoded encoded(const std::string& utf8) {
    Encoded result;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length of the sequence, and the mask below keeps its payload
        // bits. For the bytes C3 A9 the length is 2, the mask 0x1F leaves 3, and 3 << 6 with 0x29
        // added gives U+00E9.
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // The second bound keeps a sequence cut off at the end of the string from being read past
        // it.
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        // Zero is mapped here and not looked up as a glyph, so the zero bytes of a field never
        // typed into survive the way from the export and back.
        const std::optional<unsigned char> byte =
            code == 0 ? std::optional<unsigned char>(0) : shell::cp437::byteForGlyph(code);
        if (!byte) {
            result.missing = utf8.substr(i, length);
            return result;
        }
        result.bytes += static_cast<char>(*byte);
        i += length;
    }
    return result;
}

// A byte as the message shows it: its glyph, quoted.
std::string shownByte(unsigned char byte) {
    if (byte == 0) return "U+0000 (a zero byte)";
    std::string shown = shell::cp437::utf8(shell::cp437::glyph(byte));
    shown.insert(shown.begin(), '\'');
    shown.push_back('\'');
    return shown;
}

// A text given for a text field: its "value", compared with what the field shows, or its "text",
// compared byte for byte (a shorter one padded with blanks, as typing pads it).
Wish textWish(const FormDefinition& definition, const FieldRow& row, const std::string& stored,
              const std::string& given, bool exact) {
    const Encoded text = encoded(given);
    if (!text.missing.empty())
        return refused("\"" + text.missing + "\" is no character of code page 437, the forms' own");
    const auto width = static_cast<size_t>(row.place.width);
    if (text.bytes.size() > width)
        return refused("longer than the field's width of " + std::to_string(width));
    // Padding comes after the width check, because resize would otherwise cut a longer text
    // silently.
    std::string padded = text.bytes;
    padded.resize(width, ' ');
    // A match is looked for before the kind of field is, so a field that nobody can type into
    // still accepts its own content. Compared as shown, "" equals a field of blanks but not one of
    // zero bytes; there it becomes a request to clear the field.
    if (exact ? padded == stored : shownText(text.bytes) == shownText(stored)) return unchanged();
    if (row.kind != FieldKind::Text) return refused("not typed");
    // Blanks at the end need no keys, since the field is cleared before typing. For a text of
    // blanks only, npos + 1 is 0 and nothing is left to type. Leading blanks are kept.
    const std::string characters = text.bytes.substr(0, text.bytes.find_last_not_of(' ') + 1);
    const std::string_view accepted = shell::charSetFor(0, definition.dialect);
    // Zero bytes can match what is stored, but no key is sent for them, so they are refused once
    // the text differs.
    for (const char c : characters)
        if (c == '\0' || accepted.find(c) == std::string_view::npos)
            return refused(shownByte(static_cast<unsigned char>(c)) +
                           " is not a character the form's text editor takes");
    return typed(characters);
}

std::string amountRule(const FieldRow& row) {
    return "an amount is a whole number of at most " + std::to_string(row.place.width) +
           " digits (the form's numeric editor takes digits only)";
}

// A figure given for an amount: a number, or a text of digits.
Wish amountWish(const FieldRow& row, const std::string& stored, double value, bool whole,
                const std::string& digits) {
    // An overflow mark stands for no number, so a number given for such a field is never taken as
    // already there.
    if (value == shell::numberValue(stored) && !shell::isOverflowMark(stored)) return unchanged();
    if (row.kind != FieldKind::Numeric) return refused("not typed");
    if (!whole || value < 0 || digits.size() > static_cast<size_t>(row.place.width))
        return refused(amountRule(row));
    return typed(digits);
}

// Reduces the JSON forms of an amount to a number and its digits, then leaves the decision to the
// overload above. Null matches only a figure that shows the overflow mark.
Wish amountWish(const FieldRow& row, const std::string& stored, const Json& given, bool isText) {
    if (given.is_null()) {
        if (shell::isOverflowMark(stored)) return unchanged();
        return refused(amountRule(row));
    }
    if (given.is_number()) {
        if (isText) return refused("a field's \"text\" is a string");
        const double value = given.get<double>();
        // A floating value such as 400.0 counts as whole; the bound of 1e15 keeps the cast to long
        // long below in range. For 12.5 or a negative floating value the digits stay empty, yet
        // the value is still passed on, because it may equal a figure the form computed.
        const bool whole = given.is_number_integer() ||
                           (std::isfinite(value) && value == std::floor(value) && value < 1e15);
        std::string digits;
        // Unsigned has to be asked first: the library's is_number_integer is true for unsigned
        // numbers as well, and the largest of them do not fit long long.
        if (given.is_number_unsigned())
            digits = std::to_string(given.get<unsigned long long>());
        else if (given.is_number_integer())
            digits = std::to_string(given.get<long long>());
        else if (whole && value >= 0)
            digits = std::to_string(static_cast<long long>(value));
        return amountWish(row, stored, value, whole, digits);
    }
    if (!given.is_string()) return refused(amountRule(row));
    const std::string& text = given.get_ref<const std::string&>();
    // Comparing the stored bytes first accepts contents that are no number at all, such as zero
    // bytes or an overflow mark, when an export is read back unaltered.
    if (const Encoded exact = encoded(text); exact.missing.empty() && exact.bytes == stored)
        return unchanged();
    std::string digits = trimmed(text);
    // A figure written as the field shows it, "-12.5" for "     -12.5" say.
    if (digits == trimmed(stored) && !digits.empty()) return unchanged();
    if (!allDigits(digits)) return refused(amountRule(row));
    // Leading zeros are typed too, and change nothing.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (digits.size() > static_cast<size_t>(row.place.width)) return refused(amountRule(row));
    return amountWish(row, stored, shell::numberValue(digits), true, digits);
}

// Fields the cursor never visits count as figures unless their row is 0; those are header fields,
// and are compared as texts.
bool isFigure(const FieldRow& row) {
    return row.kind == FieldKind::Numeric ||
           (row.kind == FieldKind::NeverCurrent && row.place.row != 0);
}

// What one value (a "value" when `isText` is false, else a "text") asks of the field.
Wish wishFor(const FormDefinition& definition, const FieldRow& row, const std::string& stored,
             const Json& given, bool isText) {
    Wish wish;
    if (isFigure(row)) {
        wish = amountWish(row, stored, given, isText);
    } else if (given.is_null() && !isText) {
        wish = onlyZeroBytes(stored) ? unchanged()
                                     : refused("null is a field never typed; \"\" makes it blank");
    } else if (given.is_string()) {
        wish = textWish(definition, row, stored, given.get<std::string>(), isText);
    } else if (given.is_number_integer() && !isText) {
        // A whole number is accepted for a text field as its decimal digits, so 14 and "14" ask
        // for the same thing. Numbers with a fraction are refused below.
        wish = textWish(definition, row, stored, given.dump(), false);
    } else {
        wish = refused(isText ? "a field's \"text\" is a string" : "a text field takes a string");
    }
    // The fields the form keeps itself take only what they hold.
    if (row.kind == FieldKind::NeverCurrent && !wish.unchanged)
        wish = refused(row.place.row == 0 ? "a header field, which nothing types"
                                          : "the form computes this field itself");
    // Set last, since each branch above replaces the whole Wish and would lose it.
    wish.source = (isText ? "text " : "value ") + shownValue(given);
    return wish;
}

// Position of the field in the definition and in the list of field texts; it relies on the fields
// being numbered without gaps from the first.
size_t indexOf(const FormDefinition& definition, const FieldRow& row) {
    return static_cast<size_t>(row.field - definition.firstField());
}

// Only a bare name can mean a choice. A key with a number or an index goes on to be resolved as a
// field.
const caseprint::BoxChoice* choiceNamed(const FormDefinition& definition, const FieldKey& key) {
    if (key.number || key.index) return nullptr;
    for (const caseprint::BoxChoice* choice : caseprint::boxChoicesOf(definition.program))
        if (choice->key == key.name) return choice;
    return nullptr;
}

const FieldRow* rowNamed(const FormDefinition& definition, std::string_view name) {
    for (const FieldRow& row : definition.fields)
        if (row.name == name) return &row;
    return nullptr;
}

// The field a key names, or why there is none.
const FieldRow* resolve(const FormDefinition& definition, const FieldKey& key, std::string& why) {
    // A number decides the field by itself. A name or index given beside it must agree with that
    // field, so an entry whose parts contradict each other is refused instead of filling one of
    // the two.
    if (key.number) {
        const FieldRow* row = shell::findRow(definition.fields, *key.number);
        if (row == nullptr) {
            why = "the form has no field " + std::to_string(*key.number);
        } else if ((!key.name.empty() && key.name != row->name) ||
                   (key.index && *key.index != row->index)) {
            why = "field " + std::to_string(*key.number) + " is " + fieldName(*row) + ", not " +
                  indexedName(key.name.empty() ? row->name : key.name, key.index.value_or(0));
            row = nullptr;
        }
        return row;
    }
    std::vector<const FieldRow*> named;
    for (const FieldRow& row : definition.fields)
        if (row.name == key.name) named.push_back(&row);
    if (named.empty()) {
        why = "the form has no such field";
        return nullptr;
    }
    // A name without an index means index 0 only. If the form has no field of that name at that
    // index, the message gives the name, or the range of names, that would work.
    for (const FieldRow* row : named)
        if (row->index == key.index.value_or(0)) return row;
    why = named.size() == 1 ? "the field's name is " + fieldName(*named.front())
                            : "several fields have this name: " + fieldName(*named.front()) +
                                  " to " + fieldName(*named.back());
    return nullptr;
}

// A choice named (FIRMLEDG's accountingMethod) as a user makes it: the mark typed into the box of
// the option, which the form takes from the other box; where that box holds the mark already
// (beside another), the other box blanked, which the form leaves to it. Nothing when the choice
// is made; one wish with its problem when the value names no option.
struct BoxWish {
    // 0 in a refusal, where no box was picked; the caller then reads only the problem.
    int16_t field;
    Wish wish;
};

std::vector<BoxWish> boxWishes(const FormDefinition& definition, const caseprint::BoxChoice& choice,
                               std::span<const std::string> fieldTexts, const Json& value) {
    const std::optional<std::string_view> chosen =
        caseprint::chosenOption(choice, definition, fieldTexts);
    // Null agrees with a form where no option is chosen. Once one is chosen, null falls through to
    // the refusal, so a choice cannot be taken back this way.
    if (value.is_null() && !chosen) return {};
    if (value.is_string() && chosen && value.get<std::string>() == *chosen) return {};
    const auto marked = [&](const FieldRow& box) {
        return fieldTexts[indexOf(definition, box)] == "X";
    };
    const std::string source = std::string(choice.key) + " " + shownValue(value);
    // Grows by one option per round and is complete only if the loop ends without a match, as in:
    // takes "A" or "B". A match returns earlier and drops it.
    std::string options;
    for (const caseprint::BoxChoice::Option& option : choice.options) {
        options += options.empty() ? "takes \"" : " or \"";
        options += option.value;
        options += '"';
        // An option whose box the form does not have is listed but cannot be chosen.
        const FieldRow* box = rowNamed(definition, option.field);
        if (box == nullptr || !value.is_string() || value.get<std::string>() != option.value)
            continue;
        std::vector<BoxWish> wishes;
        // Either the mark is typed or other boxes are blanked, not both. With the wanted box
        // empty, one "X" is enough. With both boxes marked, typing it again would change nothing,
        // so the other box gets an empty text, which clears it.
        if (!marked(*box)) wishes.push_back({box->field, typed("X")});
        for (const caseprint::BoxChoice::Option& other : choice.options) {
            const FieldRow* otherBox = rowNamed(definition, other.field);
            if (marked(*box) && otherBox != nullptr && otherBox != box && marked(*otherBox))
                wishes.push_back({otherBox->field, typed("")});
        }
        for (BoxWish& each : wishes) each.wish.source = source;
        return wishes;
    }
    return {{0, refused(options)}};
}

}  // namespace

// The explicit length 2 keeps the zero byte in the set; a plain literal would end before it. "AB"
// followed by a blank and a zero byte gives "AB", a field of blanks gives an empty text, and one
// of only zero bytes gives no text at all.
std::optional<std::string> shownText(const std::string& bytes) {
    if (onlyZeroBytes(bytes)) return std::nullopt;
    return bytes.substr(0, bytes.find_last_not_of(std::string_view(" \0", 2)) + 1);
}

std::string fieldName(const FieldRow& row) { return indexedName(row.name, row.index); }

// `fieldTexts` must hold one text for each field, in the definition's order. A problem does not
// stop the work: the remaining entries are still examined, so the result can hold fields and
// problems together and a caller has to look at the problems before typing.
TypedFields typedFields(const FormDefinition& definition, std::span<const std::string> fieldTexts,
                        std::span<const GivenField> given) {
    TypedFields result;
    const std::string program(definition.program);
    std::map<int16_t, std::vector<Wish>> wishes;  // by field, in field order
    const auto problem = [&](const std::string& name, const Json& value, const std::string& why) {
        result.problems.push_back(program + " " + name + ": " + shownValue(value) + ": " + why);
    };

    for (const GivenField& each : given) {
        // Choices are tried before fields, so a bare name that is both is taken as the choice. An
        // entry without a value counts as null.
        if (const caseprint::BoxChoice* choice = choiceNamed(definition, each.key)) {
            const Json value = each.value ? *each.value : Json();
            for (BoxWish& box : boxWishes(definition, *choice, fieldTexts, value)) {
                if (!box.wish.problem.empty())
                    problem(each.label, value, box.wish.problem);
                else
                    wishes[box.field].push_back(std::move(box.wish));
            }
            continue;
        }
        std::string why;
        const FieldRow* row = resolve(definition, each.key, why);
        if (row == nullptr) {
            problem(each.label, each.value ? *each.value : each.text.value_or(Json()), why);
            continue;
        }
        const std::string& stored = fieldTexts[indexOf(definition, *row)];
        // The value and the text of one entry are judged separately, each against the stored
        // content; the loop further down brings them together.
        for (const bool isText : {false, true}) {
            const std::optional<Json>& value = isText ? each.text : each.value;
            if (!value) continue;
            Wish wish = wishFor(definition, *row, stored, *value, isText);
            if (!wish.problem.empty())
                problem(fieldName(*row), *value, wish.problem);
            else
                wishes[row->field].push_back(std::move(wish));
        }
    }

    for (const auto& [field, all] : wishes) {
        const Wish* first = nullptr;
        bool agree = true;
        for (const Wish& wish : all) {
            // Wishes that match the stored content have no say, so it is enough to edit one of an
            // export's pair. With "400" stored, value 400 and text "500" type 500, while value 450
            // and text "500" are reported as disagreeing.
            if (wish.unchanged) continue;
            if (first == nullptr) first = &wish;
            if (wish.characters != first->characters) {
                const FieldRow& row = shell::fieldRow(definition.fields, field);
                result.problems.push_back(program + " " + fieldName(row) + ": " + first->source +
                                          " and " + wish.source + " disagree");
                agree = false;
                break;
            }
        }
        // A field whose wishes all match what is stored gets no entry, and so no keys of its own.
        if (first != nullptr && agree) result.fields.push_back({field, first->characters});
    }
    return result;
}

}  // namespace casefill
