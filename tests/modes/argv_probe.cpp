// Stands in for an outside program (djvused, pdpg, djvudecode) in the odd-name
// tests: appends the folder it was started in and the arguments it received to
// the file named by ARGV_PROBE_LOG, then runs the real program, named by
// ARGV_PROBE_<its own name> ("-" read as "_"), with the same arguments.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    std::string name = argv[0];
    name = name.substr(name.rfind('/') + 1);
    std::string key = "ARGV_PROBE_" + name;
    for (char& c : key)
        if (c == '-') c = '_';
    if (const char* log = std::getenv("ARGV_PROBE_LOG")) {
        // One record: fields separated by 0x1F, ended by 0x1E (no file name holds them).
        char folder[4096] = "";
        if (getcwd(folder, sizeof folder) == nullptr) folder[0] = '\0';
        std::string record = name + '\x1f' + folder;
        for (int i = 1; i < argc; ++i) record += '\x1f' + std::string(argv[i]);
        record += '\x1e';
        if (std::FILE* file = std::fopen(log, "ab")) {
            std::fwrite(record.data(), 1, record.size(), file);
            std::fclose(file);
        }
    }
    const char* real = std::getenv(key.c_str());
    if (real == nullptr) {
        std::fprintf(stderr, "argv_probe: %s is not set\n", key.c_str());
        return 127;
    }
    argv[0] = const_cast<char*>(real);
    execv(real, argv);
    std::perror("argv_probe");
    return 127;
}
