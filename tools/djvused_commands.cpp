#include "djvused_commands.h"

namespace tools {

std::string DjvusedPageCountArguments(const std::string& book) {
    return "-e n " + QuoteArgument(book);
}

std::string DjvusedScriptArguments(const std::string& script, const std::string& book) {
    return "-f " + QuoteArgument(script) + " " + QuoteArgument(book);
}

std::string DjvusedPageTextArguments(int page, const std::string& book) {
    return "-e \"select " + std::to_string(page) + ";output-txt;\" " + QuoteArgument(book);
}

std::string DjvusedPageRangeTextArguments(int firstPage, int lastPage, const std::string& book) {
    std::string commands = "n;";
    for (int page = firstPage; page <= lastPage; ++page)
        commands += "select " + std::to_string(page) + ";output-txt;n;";
    return "-e " + QuoteArgument(commands) + " " + QuoteArgument(book);
}

std::string DjvusedBookTextArguments(const std::string& book) {
    return "-e output-txt " + QuoteArgument(book);
}

std::string DjvusedRemoveTextArguments(const std::string& book) {
    return "-e \"select;remove-txt;save\" " + QuoteArgument(book);
}

} // namespace tools
