/*
 * Turns the JSON text into a list of forms with the fields to set in them, and a list of the
 * problems found on the way. `readFillInput` parses once, with a callback that notices repeated
 * keys, then hands the document to `readExport` if it has a "forms" key, otherwise to `readShort`.
 * Both fill the same structures, so later steps need not know which shape came in. Problems are
 * collected rather than thrown, and whether a field exists or accepts its value is not judged
 * here.
 */
#include "fill_input.h"

#include <set>

#include "form_registry.h"
#include "json_export.h"
#include "process.h"

namespace casefill {
namespace {

constexpr size_t kShownCharacters = 60;
// By default `dump` throws on text that is not valid UTF-8; a message about bad input must not
// fail on that input.
constexpr auto kReplace = Json::error_handler_t::replace;

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A key of the short shape: "12", "otherInsuranceText[2]" or "food".
FieldKey keyOf(const std::string& written) {
    // The limit of five digits keeps `std::stoi` within range; "123456" is taken as a name
    // instead.
    if (allDigits(written) && written.size() <= 5) return {std::stoi(written), {}, {}};
    const size_t open = written.find('[');
    if (open != std::string::npos && open > 0 && written.back() == ']') {
        // In "otherInsuranceText[2]" the bracket is at 18 of 21 characters, which leaves 21 - 18 -
        // 2 = 1 character, "2". In "food[]" the index is empty, so the whole text becomes the
        // name.
        const std::string index = written.substr(open + 1, written.size() - open - 2);
        if (allDigits(index) && index.size() <= 5)
            return {std::nullopt, written.substr(0, open), std::stoi(index)};
    }
    return {std::nullopt, written, std::nullopt};
}

// An unsigned number too large for `long long` turns negative in the conversion and fails the
// first bound: 18446744073709551615 becomes -1. A number written 12.0 is stored as floating point
// and is refused as well.
bool isWholeNumber(const Json& value) {
    return value.is_number_integer() && value.get<long long>() >= 0 &&
           value.get<long long>() <= 99999;
}

// One entry of an export's "fields".
void readExportedField(const Json& entry, const std::string& where, GivenForm& form,
                       std::vector<std::string>& problems) {
    if (!entry.is_object()) {
        problems.push_back(where + ": not an object with \"field\" and \"value\" or \"text\"");
        return;
    }
    GivenField given;
    bool named = true;
    // Notes the problem but lets the remaining keys be checked, so one entry can report a bad
    // number, name and index together; `named` then drops the entry.
    const auto refuse = [&](const char* key, const Json& value, const char* why) {
        problems.push_back(where + ": \"" + key + "\" " + shownValue(value) + " is not " + why);
        named = false;
    };
    if (const auto number = entry.find("field"); number != entry.end()) {
        if (isWholeNumber(*number))
            given.key.number = number->get<int>();
        else
            refuse("field", *number, "a field number");
    }
    if (const auto name = entry.find("name"); name != entry.end()) {
        if (name->is_string())
            given.key.name = name->get<std::string>();
        else
            refuse("name", *name, "a name");
    }
    if (const auto index = entry.find("index"); index != entry.end()) {
        if (isWholeNumber(*index))
            given.key.index = index->get<int>();
        else
            refuse("index", *index, "an index");
    }
    if (!named) return;
    if (!given.key.number && given.key.name.empty()) {
        problems.push_back(where + ": names no field (\"field\" or \"name\")");
        return;
    }
    // Messages call the field by its name and index when it has a name, else by number, as in
    // "field 16".
    given.label = given.key.name.empty() ? "field " + std::to_string(*given.key.number)
                                         : indexedName(given.key.name, given.key.index.value_or(0));
    if (const auto value = entry.find("value"); value != entry.end()) given.value = *value;
    if (const auto text = entry.find("text"); text != entry.end()) given.text = *text;
    form.fields.push_back(std::move(given));
}

// The document CASEPRINT writes: "forms", each with its "program", "fields" and box choices.
void readExport(const Json& forms, FillInput& input) {
    if (!forms.is_array()) {
        input.problems.push_back("\"forms\" is not an array of forms");
        return;
    }
    for (size_t i = 0; i < forms.size(); ++i) {
        const Json& object = forms[i];
        const std::string where = "forms[" + std::to_string(i) + "]";
        // For anything but an object this is a default iterator, which cannot be compared with
        // `object.end()`; the condition below therefore tests `is_object` first.
        const auto program = object.is_object() ? object.find("program") : Json::const_iterator();
        if (!object.is_object() || program == object.end() || !program->is_string()) {
            input.problems.push_back(where + ": names no \"program\"");
            continue;
        }
        GivenForm& form = input.forms.emplace_back();
        form.program = program->get<std::string>();
        if (const auto fields = object.find("fields"); fields != object.end()) {
            if (!fields->is_array()) {
                input.problems.push_back(form.program + ": \"fields\" is not an array");
            } else {
                for (size_t j = 0; j < fields->size(); ++j)
                    readExportedField((*fields)[j],
                                      form.program + " fields[" + std::to_string(j) + "]", form,
                                      input.problems);
            }
        }
        // An export keeps box choices beside "fields", so they are picked up by their keys and
        // become named fields like the others. An unknown program is passed over silently, since
        // `planFills` reports it.
        if (const shell::FormDefinition* definition = forms::find(form.program)) {
            for (const caseprint::BoxChoice* choice : caseprint::boxChoicesOf(definition->program))
                if (const auto chosen = object.find(choice->key); chosen != object.end()) {
                    GivenField given;
                    given.label = choice->key;
                    given.key.name = choice->key;
                    given.value = *chosen;
                    form.fields.push_back(std::move(given));
                }
        }
    }
}

// The short shape: {"PROGRAM": {"field": value, ...}, ...}.
void readShort(const Json& document, FillInput& input) {
    for (const auto& [program, fields] : document.items()) {
        if (!fields.is_object()) {
            input.problems.push_back(program + ": " + shownValue(fields) +
                                     " is not an object of fields and their values");
            continue;
        }
        GivenForm& form = input.forms.emplace_back();
        form.program = program;
        for (const auto& [key, value] : fields.items()) {
            GivenField given;
            given.label = key;
            given.key = keyOf(key);
            given.value = value;
            form.fields.push_back(std::move(given));
        }
    }
}

// Where nlohmann's message puts the line and column: "... parse error at line 2, column 7: why".
std::string syntaxErrorLine(const Json::parse_error& error) {
    std::string message = error.what();
    if (const size_t at = message.find(" at line "); at != std::string::npos)
        message = message.substr(at + 4);
    // "last read" quotes the input's bytes, which need not be UTF-8.
    return "the input is not JSON: " + shell::escapeControlBytes(message);
}

}  // namespace

// Index 0 means no index: "food" stays "food", while index 1 gives "supportedPersonAge[1]".
std::string indexedName(std::string_view name, int index) {
    std::string written(name);
    if (index > 0) {
        written += '[';
        written += std::to_string(index);
        written += ']';
    }
    return written;
}

std::string shownValue(const Json& value) {
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    if (!value.is_string()) return value.dump();
    // Cut between characters, never inside one.
    const std::string& text = value.get_ref<const std::string&>();
    size_t characters = 0, end = 0;
    while (end < text.size() && characters < kShownCharacters) {
        // This step takes a character's first byte and the inner loop its continuation bytes, so
        // 60 two-byte letters end at byte 120. Stepping at least once also gets past a stray
        // continuation byte.
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        ++characters;
    }
    const std::string shown = Json(text.substr(0, end)).dump(-1, ' ', false, kReplace);
    return end == text.size() ? shown : shown + "...";
}

FillInput readFillInput(std::string_view text) {
    FillInput input;
    // A key given twice in one object would silently lose one of its values.
    std::vector<std::set<std::string>> keysSeen;
    // Grows and shrinks together with `keysSeen`, one entry per open object.
    std::vector<std::string> objectKeys;  // the key each open object is the value of, or ""
    std::string lastKey;
    bool afterKey = false;
    // A key event comes just before its value, so an object starting right after one belongs to
    // that key. In {"WAGEPLAN": {"food": 1, "food": 2}} the second "food" is reported with the
    // prefix "WAGEPLAN: "; an object inside an array has no key and gets no prefix. Returning true
    // keeps what was parsed in the document.
    const auto watchKeys = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            keysSeen.emplace_back();
            objectKeys.push_back(afterKey ? lastKey : "");
        } else if (event == Json::parse_event_t::object_end && !keysSeen.empty()) {
            keysSeen.pop_back();
            objectKeys.pop_back();
        } else if (event == Json::parse_event_t::key) {
            lastKey = parsed.get<std::string>();
            if (!keysSeen.empty() && !keysSeen.back().insert(lastKey).second)
                input.problems.push_back(
                    (objectKeys.back().empty() ? "" : objectKeys.back() + ": ") +
                    Json(lastKey).dump(-1, ' ', false, kReplace) + " is given twice");
        }
        // Set last, because the `object_start` branch needs the value left by the event before.
        afterKey = event == Json::parse_event_t::key;
        return true;
    };
    Json document;
    try {
        document = Json::parse(text.begin(), text.end(), watchKeys);
    } catch (const Json::parse_error& error) {
        // Built afresh, so repeated keys noticed before the error are dropped and the syntax error
        // stands alone.
        return {{}, {syntaxErrorLine(error)}};
    } catch (const Json::exception& error) {
        // A number too large for any type: what() then names it but gives no place.
        std::string message = error.what();
        if (const size_t id = message.find("] "); id != std::string::npos) message.erase(0, id + 2);
        return {{}, {"the input is not JSON that can be read: " + message}};
    }
    if (!document.is_object()) {
        input.problems.push_back(
            "the input is not an object of forms: CASEPRINT's JSON export, or "
            "{\"WAGEPLAN\": {\"food\": 400}}");
    } else if (const auto forms = document.find("forms"); forms != document.end()) {
        readExport(*forms, input);
    } else {
        readShort(document, input);
    }
    return input;
}

}  // namespace casefill
