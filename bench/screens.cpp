// Writes the C header the benchmark's own programs paint from: for each form, the keys the
// benchmark types and every screen the form shows on the way (the first one, then one after each
// key), as the form engine draws them on the in-memory console from the sample case.
//
//   bench_screens OUT.h
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "case_settings.h"
#include "cell_style.h"
#include "form_engine.h"
#include "form_registry.h"
#include "memory_backend.h"
#include "scan_codes.h"
#include "startup.h"

namespace {

// The terminal the benchmark runs on: xterm-256color in a UTF-8 locale.
const shell::TerminalAbilities kTerminal{true, 256, true};

struct Step {
    std::string name;   // empty: a key that only leads to the measured ones
    std::string bytes;  // as the terminal sends them
    shell::KeyInput key;
};

// Enter until the cursor stands in the start page's first amount field, then the measured keys:
// a digit there, Enter, Page Down.
std::vector<Step> stepsFor(const shell::FormDefinition& definition) {
    std::vector<Step> steps;
    const shell::FormPage& page = definition.pages[definition.startPage - 1];
    int16_t field = definition.startField;
    for (; field <= page.lastField; ++field) {
        const shell::FieldKind kind = definition.fields[field - definition.firstField()].kind;
        if (kind == shell::FieldKind::Numeric) break;
        if (kind != shell::FieldKind::NeverCurrent) {
            steps.push_back({"", "\r", shell::ordinaryKey(shell::key::Enter)});
        }
    }
    if (field > page.lastField) throw std::runtime_error("no amount field on the start page");
    steps.push_back({"digit", "5", shell::ordinaryKey('5')});
    steps.push_back({"enter", "\r", shell::ordinaryKey(shell::key::Enter)});
    steps.push_back({"page_down", "\x1b[6~", shell::extendedKey(shell::scan::PageDown)});
    return steps;
}

// The sample package as the benchmark lays it out: drive C here, case C:\CASES\SAMPLE, new.
void enterSamplePackage() {
    char pattern[] = "/tmp/bench-screens.XXXXXX";
    if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0 || mkdir("CASES", 0755) != 0) {
        throw std::runtime_error("cannot lay out the sample package");
    }
    setenv("CASEDESK_DRIVE_C", pattern, 1);
    const std::string setup = shell::formatSetupRecord("C", "CASES\\", "SAMPLE");
    std::ofstream("SETUP.DAT", std::ios::binary) << setup;
}

std::vector<shell::Screen> screensOf(const shell::FormDefinition& form,
                                     const std::vector<Step>& steps) {
    std::vector<shell::Screen> screens;
    shell::MemoryBackend backend;
    auto keep = [&screens](const shell::Screen& screen) { screens.push_back(screen); };
    for (const Step& step : steps) {
        backend.pushCheck(keep);
        backend.pushKey(step.key);
    }
    backend.pushCheck(keep);
    shell::Console console(backend);
    try {
        shell::runForm(console, [&form](shell::Console& c, const std::string& casePath) {
            shell::FormEngine(c, form, casePath);
        });
    } catch (const shell::ScriptExhausted&) {
        // The keys are all typed: the form is left unsaved, as the benchmark leaves it.
    }
    std::string dataFile = std::string("CASES/SAMPLE") + std::string(form.extension);
    std::remove(dataFile.c_str());
    if (screens.size() != steps.size() + 1) {
        throw std::runtime_error(std::string(form.program) + ": the form did not take every key");
    }
    return screens;
}

std::string quoted(const std::string& bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, c < 32 || c > 126 ? "\\%03o" : "%c", c);
        out += escaped;
    }
    return out + "\"";
}

void writeScreen(std::ostream& out, const shell::Screen& screen) {
    out << "  {{";
    for (int row = 0; row < shell::kRows; ++row) {
        out << (row == 0 ? "{" : ",\n    {");
        for (int column = 0; column < shell::kColumns; ++column) {
            shell::CellStyle style = shell::cellStyle(screen.cells[row][column], kTerminal);
            out << (column == 0 ? "{" : ",{") << uint32_t(style.glyph) << ',' << style.foreground
                << ',' << style.background << '}';
        }
        out << '}';
    }
    out << "}, " << screen.cursorRow << ", " << screen.cursorColumn << ", "
        << int(screen.cursorVisible) << ", " << int(screen.cursorShape == shell::CursorShape::Block)
        << "}";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: bench_screens OUT.h\n";
        return 2;
    }
    const std::string outPath = std::filesystem::absolute(argv[1]).string();
    try {
        enterSamplePackage();
        std::ofstream out(outPath);
        out << "/* Written by bench_screens: each form's screens on the sample case, from the\n"
               "   first one through one after each key. */\n"
               "#include \"bench_screen.h\"\n\n";
        const auto forms = forms::all();
        out << "#define BENCH_FORM_COUNT " << forms.size() << "\n\n";
        for (size_t f = 0; f < forms.size(); ++f) {
            const shell::FormDefinition& form = *forms[f];
            std::vector<Step> steps = stepsFor(form);
            std::vector<shell::Screen> screens = screensOf(form, steps);
            out << "static const struct bench_screen bench_screens_" << f << "[] = {\n";
            for (size_t s = 0; s < screens.size(); ++s) {
                writeScreen(out, screens[s]);
                out << (s + 1 < screens.size() ? ",\n" : "\n");
            }
            out << "};\nstatic const struct bench_step bench_steps_" << f << "[] = {\n";
            for (const Step& step : steps) {
                out << "  {" << quoted(step.name) << ", " << quoted(step.bytes) << "},\n";
            }
            out << "};\n\n";
        }
        out << "static const struct bench_form bench_forms[BENCH_FORM_COUNT] = {\n";
        for (size_t f = 0; f < forms.size(); ++f) {
            out << "  {\"" << forms[f]->program << "\", " << stepsFor(*forms[f]).size()
                << ", bench_steps_" << f << ", bench_screens_" << f << "},\n";
        }
        out << "};\n";
        if (!out) throw std::runtime_error("cannot write " + outPath);
        const std::filesystem::path package = std::filesystem::current_path();
        std::filesystem::current_path("/");
        std::filesystem::remove_all(package);
    } catch (const std::exception& error) {
        std::cerr << "bench_screens: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
