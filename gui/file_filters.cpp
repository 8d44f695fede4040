/*
 * Builds the chooser filters, each a description looked up by string id in the active language
 * pack plus a semicolon-separated list of name patterns.
 */
#include "gui/file_filters.h"

#include "gui/language_pack.h"
#include "ids/strings.h"

namespace gui {

platform::FileFilter AllFilesFilter() {
    return {LangText(ids::text::kAllFilesFilter), "*"};
}

platform::FileFilter DjvuFilesFilter() {
    return {LangText(ids::text::kDjvuFilesFilter), "*.djvu;*.djv"};
}

platform::FileFilter TextFilesFilter() {
    return {LangText(ids::text::kTextFilesFilter), "*.txt"};
}

platform::FileFilter PdfFilesFilter() {
    return {LangText(ids::text::kPdfFilesFilter), "*.pdf"};
}

platform::FileFilter DecoderProjectsFilter() {
    return {LangText(ids::text::kDecoderProjectsFilter), "*.dprj"};
}

// The pattern matches every file, as AllFilesFilter does; only the description differs.
platform::FileFilter ProgramsFilter() {
    return {LangText(ids::text::kProgramsFilter), "*"};
}

} // namespace gui
