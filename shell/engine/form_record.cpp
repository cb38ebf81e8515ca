/*
 * Converts between a record's bytes and a form's field texts, which lie end to end in table order
 * without separators.
 */
#include "form_record.h"

namespace shell {

std::vector<std::string> splitRecord(const FormDefinition& definition, std::string_view record) {
    std::vector<std::string> texts;
    texts.reserve(definition.fields.size());
    size_t offset = 0;
    for (const FieldRow& row : definition.fields) {
        const size_t width = static_cast<size_t>(row.place.width);
        // Guards substr, which throws for a start beyond the end. With widths 8 and 10, a 12-byte
        // record gives the second field 4 bytes and 6 zero codes.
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

}  // namespace shell
