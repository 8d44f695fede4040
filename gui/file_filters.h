// The file kinds the choosers offer, named in the interface's language.
#pragma once

#include "gui/platform/prompter.h"

namespace gui {

platform::FileFilter AllFilesFilter();        // every file: "*"
platform::FileFilter DjvuFilesFilter();       // *.djvu, *.djv
platform::FileFilter TextFilesFilter();       // *.txt
platform::FileFilter PdfFilesFilter();        // *.pdf
platform::FileFilter DecoderProjectsFilter(); // *.dprj
platform::FileFilter ProgramsFilter();        // every file, for choosers that show executables only

} // namespace gui
