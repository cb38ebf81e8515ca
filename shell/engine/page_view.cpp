#include "page_view.h"

#include "form_engine.h"
#include "memory_backend.h"

namespace shell {

void paintFrame(Console& console, const FormDefinition& definition) {
    writeHeaderLine(console, 2, definition.titleColumn, definition.title);
    writePageLabel(console, definition.pages.front().label);
    if (definition.frameBlanksPageArea) blankRows(console, 4, 24);  // still in 10 on 0
    console.setColors(11, 0);
}

void paintPage(FormState& form, int16_t page) {
    if (form.definition.paintPage)
        form.definition.paintPage(form, page);
    else
        paintFormPage(form, page);
}

FormView viewForm(const FormDefinition& definition, std::string_view record, long long fileSize) {
    requireRunnable(definition);
    FormView view;
    const auto count = static_cast<int16_t>(definition.pages.size());
    for (int16_t page = 1; page <= count; ++page) {
        // Each page on a console of its own, as if the user had just opened the form and gone
        // there: whatever a hook draws once at the start stays, as it does on the screen.
        MemoryBackend backend;
        Console console(backend);
        console.setColors(colors::Normal);
        console.clearScreen();
        paintFrame(console, definition);
        FormState form{console, definition, splitRecord(definition, record), fileSize};
        if (definition.afterLoad) definition.afterLoad(form);
        paintPage(form, definition.startPage);
        if (definition.afterOpen) definition.afterOpen(form);
        if (page != definition.startPage) paintPage(form, page);
        if (page == 1) view.fieldTexts = form.fieldTexts;
        view.pages.push_back(console.screen());
    }
    return view;
}

}  // namespace shell
