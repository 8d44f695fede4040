/*
 * Tries four wildcards in order, after adding a slash to the folder when it lacks one, and returns
 * the first that matches any file.
 */
#include "engine/project_pattern.h"

#include "engine/input_file_list.h"

namespace engine {

std::string ProjectPagePattern(const std::string& folder) {
    std::string base = folder;
    if (base.empty() || base.back() != '/') base += '/';
    for (const char* pattern : {"*.frf", "*.hocr", "*.html", "*.xml"}) {
        const InputFileList files(base + pattern, 0, 0);
        if (files.Ok() && files.Count() > 0) return pattern;
    }
    return "*.frf";
}

} // namespace engine
