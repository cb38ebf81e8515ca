#include "pdf_export.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "case_files.h"
#include "cp437.h"
#include "fatal_error.h"
#include "json_export.h"

namespace caseprint {
namespace {

constexpr const char* kFontFamily = "DejaVu Sans Mono";
// Where Debian's fonts-dejavu-core puts it.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
// The font's advance: 1233 of its 2048 units per em, the same for every glyph.
constexpr double kAdvancePerEm = 1233.0 / 2048.0;

constexpr double kMargin = 36;  // half an inch
constexpr double kFooterHeight = 24;
constexpr double kFooterSize = 8;

template <typename T, void (*Release)(T*)>
struct Releaser {
    void operator()(T* object) const { Release(object); }
};
using Surface = std::unique_ptr<cairo_surface_t, Releaser<cairo_surface_t, cairo_surface_destroy>>;
using Context = std::unique_ptr<cairo_t, Releaser<cairo_t, cairo_destroy>>;
using FontFace =
    std::unique_ptr<cairo_font_face_t, Releaser<cairo_font_face_t, cairo_font_face_destroy>>;
using Pattern = std::unique_ptr<FcPattern, Releaser<FcPattern, FcPatternDestroy>>;

struct Font {
    FontFace face;
    std::string file;
};

// Where fontconfig has DejaVu Sans Mono, or "" when it has not: a match of another family would
// not keep to the columns.
std::string fontconfigFile() {
    Pattern wanted(FcPatternCreate());
    FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(kFontFamily));
    FcPatternAddInteger(wanted.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(wanted.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    const Pattern found(FcFontMatch(nullptr, wanted.get(), &result));
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    if (!found || FcPatternGetString(found.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
        FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch ||
        std::string_view(reinterpret_cast<const char*>(family)) != kFontFamily)
        return {};
    return reinterpret_cast<const char*>(file);
}

// The font from the file Debian's fonts-dejavu-core installs, else from where fontconfig has it.
// The file is opened by FreeType directly: the program's one font needs no configuration, and
// fontconfig's loading of its own (which leaks a little) is only paid where the file is elsewhere.
Font monospaceFont() {
    std::error_code error;
    const std::string file =
        std::filesystem::is_regular_file(kFontFile, error) ? kFontFile : fontconfigFile();
    if (file.empty())
        throw shell::FatalError("cannot open", kFontFamily, kFontFile,
                                "the font is not installed (Debian: fonts-dejavu-core)");
    // One library for the program's life: a face of it may live on in cairo's caches.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    FT_Face face = nullptr;
    if (library == nullptr || FT_New_Face(library, file.c_str(), 0, &face) != 0)
        throw shell::FatalError("cannot open", kFontFamily, file, "FreeType cannot read the font");
    FontFace fontFace(cairo_ft_font_face_create_for_ft_face(face, 0));
    // The face goes with the last reference to cairo's font face.
    static const cairo_user_data_key_t kFaceKey{};
    if (cairo_font_face_set_user_data(fontFace.get(), &kFaceKey, face, [](void* owned) {
            FT_Done_Face(static_cast<FT_Face>(owned));
        }) != CAIRO_STATUS_SUCCESS) {
        FT_Done_Face(face);
        throw std::runtime_error("cairo: cannot keep the font");
    }
    return {std::move(fontFace), file};
}

void check(cairo_status_t status) {
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("cairo: ") + cairo_status_to_string(status));
}

// Each byte's glyph in the font, looked up once; a glyph the font lacks would print as a box.
std::array<unsigned long, 256> glyphIndexes(cairo_scaled_font_t* font, const std::string& file) {
    std::array<unsigned long, 256> indexes{};
    for (int byte = 0; byte < 256; ++byte) {
        const std::string text =
            shell::cp437::utf8(shell::cp437::glyph(static_cast<unsigned char>(byte)));
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        check(cairo_scaled_font_text_to_glyphs(font, 0, 0, text.c_str(),
                                               static_cast<int>(text.size()), &glyphs, &count,
                                               nullptr, nullptr, nullptr));
        const bool found = count == 1 && glyphs[0].index != 0;
        if (found) indexes[static_cast<size_t>(byte)] = glyphs[0].index;
        cairo_glyph_free(glyphs);
        if (!found)
            throw shell::FatalError("cannot use", kFontFamily, file,
                                    "the font lacks a code page 437 glyph");
    }
    return indexes;
}

// The font and its glyphs, loaded once for every document of a run.
struct SharedFont {
    Font font;
    std::optional<std::array<unsigned long, 256>> indexes;
};

SharedFont& sharedFont() {
    static std::optional<SharedFont> shared;
    if (!shared) shared.emplace(SharedFont{monospaceFont(), std::nullopt});
    return *shared;
}

class PdfWriter {
public:
    PdfWriter(const PrintHeading& heading, Paper paper) : heading_(heading), paper_(paper) {
        const PdfGeometry sheet = pdfGeometry(paper, 24);
        surface_.reset(
            cairo_pdf_surface_create_for_stream(append, &bytes_, sheet.width, sheet.height));
        check(cairo_surface_status(surface_.get()));
        cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_TITLE,
                                       decodedText(caseNameOf(heading.casePath)).c_str());
        cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR, "CASEPRINT");
        // Else cairo stamps the moment it runs, and two prints of one case on one day differ.
        if (!heading.date.moment.empty())
            cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATE_DATE,
                                           heading.date.moment.c_str());
        context_.reset(cairo_create(surface_.get()));
        check(cairo_status(context_.get()));
        SharedFont& shared = sharedFont();
        check(cairo_font_face_status(shared.font.face.get()));
        cairo_set_font_face(context_.get(), shared.font.face.get());
        // Outlines at their true size: no rounding of advances or snapping to a device grid.
        std::unique_ptr<cairo_font_options_t,
                        Releaser<cairo_font_options_t, cairo_font_options_destroy>>
            options(cairo_font_options_create());
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
        cairo_set_font_options(context_.get(), options.get());
        cairo_set_font_size(context_.get(), sheet.fontSize);
        if (!shared.indexes)
            shared.indexes = glyphIndexes(cairo_get_scaled_font(context_.get()), shared.font.file);
        indexes_ = *shared.indexes;
    }

    void page(const PrintedForm& form, size_t number) {
        const std::vector<std::string>& rows = form.pages[number - 1];
        cairo_t* cr = context_.get();
        const PdfGeometry sheet = pdfGeometry(paper_, static_cast<int>(rows.size()));
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_font_size(cr, sheet.fontSize);
        for (size_t row = 0; row < rows.size(); ++row) {
            // Centred in its row: the capitals' height is about 0.73 of the font size.
            const double baseline = sheet.top + static_cast<double>(row) * sheet.rowHeight +
                                    (sheet.rowHeight + 0.73 * sheet.fontSize) / 2;
            showRow(rows[row], sheet, baseline);
        }
        footer(form, number, sheet);
        cairo_show_page(cr);
        check(cairo_status(cr));
    }

    std::string finish() {
        context_.reset();
        cairo_surface_finish(surface_.get());
        check(cairo_surface_status(surface_.get()));
        return std::move(bytes_);
    }

private:
    static cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    }

    // Every glyph at its own column, with its character, so that text taken from the PDF reads
    // as the screen did; blanks are left out.
    void showRow(const std::string& row, const PdfGeometry& sheet, double baseline) {
        std::string text;
        std::vector<cairo_glyph_t> glyphs;
        std::vector<cairo_text_cluster_t> clusters;
        for (size_t column = 0; column < row.size(); ++column) {
            const auto byte = static_cast<unsigned char>(row[column]);
            if (byte == ' ' || byte == 0) continue;
            const std::string character = shell::cp437::utf8(shell::cp437::glyph(byte));
            text += character;
            glyphs.push_back(
                {indexes_[byte], sheet.left + static_cast<double>(column) * sheet.pitch, baseline});
            clusters.push_back({static_cast<int>(character.size()), 1});
        }
        if (glyphs.empty()) return;
        cairo_show_text_glyphs(context_.get(), text.c_str(), static_cast<int>(text.size()),
                               glyphs.data(), static_cast<int>(glyphs.size()), clusters.data(),
                               static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
    }

    // The heading line laid out in the footer's columns between the margins, in the grid's font,
    // so that the page's number ends at the right margin as the rows' column 80 does.
    void footer(const PrintedForm& form, size_t number, const PdfGeometry& sheet) {
        const double across = sheet.width - 2 * kMargin;
        const auto columns = static_cast<size_t>(across / (kFooterSize * kAdvancePerEm));
        const std::string line = headingLine(heading_, form, number, columns);
        // Every byte one glyph of one advance: a longer line is made smaller, never cut.
        const double size =
            std::min(kFooterSize, across / (static_cast<double>(line.size()) * kAdvancePerEm));
        cairo_set_font_size(context_.get(), size);
        cairo_set_source_rgb(context_.get(), 0.3, 0.3, 0.3);
        cairo_move_to(context_.get(), sheet.left, sheet.footerBaseline);
        cairo_show_text(context_.get(), glyphLine(line).c_str());
    }

    PrintHeading heading_;
    Paper paper_;
    std::string bytes_;
    Surface surface_;
    Context context_;
    std::array<unsigned long, 256> indexes_{};
};

}  // namespace

PdfGeometry pdfGeometry(Paper paper, int rows) {
    // Letter is 8.5 by 11 inches, A4 210 by 297 mm, at 72 points to the inch.
    const double width = paper == Paper::Letter ? 612 : 210 / 25.4 * 72;
    const double height = paper == Paper::Letter ? 792 : 297 / 25.4 * 72;
    const double pitch = (width - 2 * kMargin) / 80;
    const double gridHeight = height - 2 * kMargin - kFooterHeight;
    return PdfGeometry{
        width,           height, kMargin, kMargin, pitch, gridHeight / rows, pitch / kAdvancePerEm,
        height - kMargin};
}

void loadPdfFont() { PdfWriter writer({"", {}}, Paper::Letter); }

std::string pdfDocument(const PrintHeading& heading, std::span<const PrintedForm> forms,
                        Paper paper) {
    PdfWriter writer(heading, paper);
    for (const PrintedForm& form : forms)
        for (size_t number = 1; number <= form.pages.size(); ++number) writer.page(form, number);
    return writer.finish();
}

}  // namespace caseprint
