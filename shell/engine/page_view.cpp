#include "page_view.h"

#include "form_opening.h"
#include "memory_backend.h"
#include "page_painter.h"

namespace shell {

FormView viewForm(const FormDefinition& definition, std::string_view record, long long fileSize) {
    FormView view;
    const auto count = static_cast<int16_t>(definition.pages.size());
    for (int16_t page = 1; page <= count; ++page) {
        // Each page on a console of its own, as if the user had just opened the form and gone
        // there: whatever the opening draws outside the page area stays, as it does on the screen.
        MemoryBackend backend;
        Console console(backend);
        console.setColors(colors::Normal);
        console.clearScreen();
        const FormOpening opening(console, definition);
        FormState form = opening.open(record, fileSize);
        if (page != definition.startPage) paintFormPage(form, page);
        if (page == 1) view.fieldTexts = form.fieldTexts;
        view.pages.push_back(console.screen());
    }
    return view;
}

}  // namespace shell
