/*
 * Supplies the tool windows' shell services on Qt. Texts come from a built-in string table, read
 * once from a Qt resource into a map that ToolText looks up. Message pumping runs the Qt event
 * loop on the calling thread. The archiver path and extension are two strings that live for the
 * whole process.
 */
#include "shell_services.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <map>

namespace tools {
namespace {

// The built-in string table ("<id>\t<text>" lines with C-like escapes).
const std::map<int, std::string>& BuiltInTexts() {
    // The table is built on the first call only, and initializing a static local is thread-safe. A
    // file that cannot be opened leaves the table empty, so no id is found.
    static const std::map<int, std::string> texts = [] {
        std::map<int, std::string> table;
        QFile file(":/strings/string_table.txt");
        if (!file.open(QIODevice::ReadOnly)) return table;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            std::string line = raw.toStdString();
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::size_t tab = line.find('\t');
            // The CR was stripped first, so CRLF lines parse like LF lines. Empty lines, lines
            // starting with '#' and lines without a tab are skipped.
            if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
            std::string text;
            for (std::size_t i = tab + 1; i < line.size(); ++i) {
                // A backslash that ends the line is kept as it is. Otherwise the backslash and the
                // next character become one character: n, r and t give control characters, and any
                // other character stands for itself, so "a\tb" becomes a, tab, b.
                if (line[i] != '\\' || i + 1 >= line.size()) {
                    text += line[i];
                    continue;
                }
                char c = line[++i];
                text += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
            }
            // atoi reads the digits before the tab as the id. A later line with the same id
            // replaces the earlier one.
            table[std::atoi(line.c_str())] = text;
        }
        return table;
    }();
    return texts;
}

std::string archiverPath, archiverExtension;

} // namespace

std::string ToolText(int id) {
    auto found = BuiltInTexts().find(id);
    return found == BuiltInTexts().end() ? std::string() : found->second;
}

void ApplyDialogTexts(platform::Dialog&, const char*) {}

void PumpToolMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void PumpToolMessagesFor(int milliseconds) {
    QEventLoop loop;
    // The single-shot timer quits the nested loop, so the call returns after about the given time
    // even when no event arrives.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

std::string& ArchiverPath() {
    return archiverPath;
}
std::string& ArchiverExtension() {
    return archiverExtension;
}
void SaveArchiverSettings() {}

} // namespace tools
