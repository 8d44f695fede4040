// The archiver's command line and the rule that decides when HTML files can be
// compressed. The archiver is whatever program the user configured (we ship
// lintava-zip); it is started as "-a <archive> <html file>".
#pragma once

#include <string>
#include <vector>

namespace tools {

// True when the path and the extension are set and a file exists at the path.
bool CompressionAvailable(const std::string& archiverPath, const std::string& extension);

// The HTML path without a final ".html" in any letter case (kept when the path is
// not longer than the ending).
std::string ArchiveBaseName(const std::string& htmlPath);

// -a <base>.<extension> <html>
std::vector<std::string> ArchiverArguments(const std::string& htmlPath, const std::string& extension);

// The archiver's folder (with "/") and file name. A path without any "/" names a
// program in lintava's own folder, where lintava-zip is installed.
struct ProgramLocation {
    std::string directory, file;
};
ProgramLocation LocateArchiver(const std::string& archiverPath);

// The extension as the configuration dialog stores it: one leading "." dropped.
std::string StoredExtension(const std::string& typed);

} // namespace tools
