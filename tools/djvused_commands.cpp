/*
 * Builds the argument vectors for each kind of djvused run, leaving the program path to the
 * caller.
 */
#include "tools/djvused_commands.h"

namespace tools {

std::vector<std::string> DjvusedPageCountArguments(const std::string& book) {
    return {"-e", "n", book};
}

std::vector<std::string> DjvusedScriptArguments(const std::string& script, const std::string& book) {
    return {"-f", script, book};
}

std::vector<std::string> DjvusedPageTextArguments(int page, const std::string& book) {
    return {"-e", "select " + std::to_string(page) + ";output-txt;", book};
}

std::vector<std::string> DjvusedPageRangeTextArguments(int firstPage, int lastPage, const std::string& book) {
    // The page count is printed before the first page and after every page, so each page's text
    // lies between two count lines.
    std::string commands = "n;";
    for (int page = firstPage; page <= lastPage; ++page)
        commands += "select " + std::to_string(page) + ";output-txt;n;";
    return {"-e", commands, book};
}

std::vector<std::string> DjvusedBookTextArguments(const std::string& book) {
    return {"-e", "output-txt", book};
}

std::vector<std::string> DjvusedRemoveTextArguments(const std::string& book) {
    return {"-e", "select;remove-txt;save", book};
}

} // namespace tools
