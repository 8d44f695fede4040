/*
 * Finds the children of this process by reading the stat line of each numeric /proc entry and
 * comparing its parent id with getpid. An empty list comes back when /proc cannot be opened.
 */
#include "tests/support/child_processes.h"

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace testsupport {

std::vector<pid_t> ChildProcesses() {
    std::vector<pid_t> children;
    DIR* list = opendir("/proc");
    if (!list) return children;
    const pid_t self = getpid();
    while (dirent* entry = readdir(list)) {
        // Non-numeric entries such as "self" give 0 from atoi and are skipped.
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        std::ifstream file("/proc/" + std::string(entry->d_name) + "/stat");
        std::string stat;
        // A process can end between readdir and the open; its unreadable stat is skipped.
        if (!std::getline(file, stat)) continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const auto close = stat.rfind(')');
        if (close == std::string::npos) continue;
        // Parsing starts after the last ')': for "42 (a) b) S 7 ..." rfind finds the second ')',
        // leaving state S and parent 7.
        std::istringstream rest(stat.substr(close + 1));
        char state = 0;
        long parent = 0;
        if (rest >> state >> parent && parent == self) children.push_back(pid);
    }
    closedir(list);
    return children;
}

} // namespace testsupport
