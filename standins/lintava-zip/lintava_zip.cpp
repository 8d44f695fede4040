// lintava-zip -a <archive> <file>
// Adds a file to a zip archive under its own name (without folders), creating the
// archive when it is missing and replacing an entry of the same name. The archive
// is written anew and renamed into place, so a failure leaves it as it was.
// Exit code 0 on success; 1 with a one-line message on failure; 2 for any other
// command line.
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int Fail(const std::string& what, const char* reason) {
    std::fprintf(stderr, "lintava-zip: %s: %s\n", what.c_str(), reason);
    return 1;
}

std::string EntryName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::strcmp(argv[1], "-a") != 0) {
        std::fprintf(stderr, "usage: lintava-zip -a <archive> <file>\n");
        return 2;
    }
    const std::string archivePath = argv[2], filePath = argv[3];
    const std::string name = EntryName(filePath);
    if (name.empty()) return Fail(filePath, "not a file name");

    int error = 0;
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_CREATE, &error);
    if (!archive) {
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        int result = Fail(archivePath, zip_error_strerror(&details));
        zip_error_fini(&details);
        return result;
    }
    // The file is opened now, so that a missing file is reported before anything is written.
    zip_source_t* source = zip_source_file(archive, filePath.c_str(), 0, -1);
    if (!source) {
        int result = Fail(filePath, zip_strerror(archive));
        zip_discard(archive);
        return result;
    }
    if (zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(source);
        int result = Fail(filePath, zip_strerror(archive));
        zip_discard(archive);
        return result;
    }
    if (zip_close(archive) != 0) {
        int result = Fail(archivePath, zip_strerror(archive));
        zip_discard(archive);
        return result;
    }
    std::printf("added %s to %s\n", name.c_str(), archivePath.c_str());
    return 0;
}
