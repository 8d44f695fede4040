/*
 * Parses the built-in string resource once into a map from id to text, which LoadBuiltinString
 * then searches.
 */
#include "gui/string_table.h"

#include <QFile>

#include <map>

namespace gui {

namespace {

// "id<TAB>name<TAB>text" lines; "#" starts a comment line. The name is the id's
// constant in the code (resources/make_ids.py). Escapes: \n \r \t \" \\.
std::map<int, std::string> ParseTable(const std::string& data) {
    std::map<int, std::string> table;
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t end = data.find('\n', start);
        if (end == std::string::npos) end = data.size();
        std::string line = data.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t tab = line.find('\t');
        // A line needs two tabs, and the name between them is not used.
        if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
        const std::size_t textTab = line.find('\t', tab + 1);
        if (textTab == std::string::npos) continue;
        int id = 0;
        try {
            // stoi takes the leading digits, so "12x" gives 12; a line whose id is no number, or
            // is out of range, is skipped.
            id = std::stoi(line.substr(0, tab));
        } catch (...) {
            continue;
        }
        std::string text;
        for (std::size_t i = textTab + 1; i < line.size(); ++i) {
            char c = line[i];
            // A backslash at the end of the line stays literal, and an unknown escape keeps its
            // letter, so \q gives q.
            if (c == '\\' && i + 1 < line.size()) {
                const char e = line[++i];
                c = e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
            }
            text += c;
        }
        // A repeated id keeps its first text.
        table.emplace(id, std::move(text));
    }
    return table;
}

const std::map<int, std::string>& Table() {
    static const std::map<int, std::string> table = [] {
        QFile file(QStringLiteral(":/strings/string_table.txt"));
        // A missing resource leaves the table empty for the whole run, so every lookup fails.
        if (!file.open(QIODevice::ReadOnly)) return std::map<int, std::string>();
        return ParseTable(file.readAll().toStdString());
    }();
    return table;
}

} // namespace

bool LoadBuiltinString(int id, std::string& text) {
    const auto it = Table().find(id);
    if (it == Table().end()) return false;
    text = it->second;
    return true;
}

} // namespace gui
