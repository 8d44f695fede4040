#include "decoder/batch_folder.h"

#include "decoder/batch_folder_templates.h"
#include "engine/ascii_case.h"
#include "engine/codepage.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <span>

namespace decoder {
namespace {

// The probe file whose creation shows that the folder can be written.
constexpr char kProbeName[] = "~~~~~~~~.~~~";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Writes (replacing) a whole file; a file that cannot be created is passed over.
void WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (file && !bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file.get());
}

bool CanWriteIn(const std::string& folder) {
    const std::string probe = folder + "/" + kProbeName;
    std::FILE* file = std::fopen(probe.c_str(), "wb");
    if (!file) return false;
    std::fclose(file);
    std::remove(probe.c_str());
    return true;
}

// A page image: a "." after the last "/", and ".tif" from the last "." on.
bool IsTifImage(const std::string& path) {
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    const std::string_view extension = std::string_view(path).substr(dot);
    return extension.size() == 4 && engine::StartsWithIgnoringCase(extension, ".tif");
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(engine::FoldAsciiCase(x)) <
               static_cast<unsigned char>(engine::FoldAsciiCase(y));
    });
}

// The image's folder with its trailing "/" (empty for a bare name).
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string PageName(const std::string& folder, int page, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "%04d.%s", page, extension);
    return folder + name;
}

// The stub's fixed bytes: the header up to the image section, and the tail.
constexpr std::uint8_t kStubHeader7[] = {'F', 'R', '5', 'S', 10, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0};
constexpr std::uint8_t kStubHeader8[] = {'F', 'R', '5', 'S', 15, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::uint8_t kStubTail[30] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,   0,   0,   0,
                                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'F', 'R', '5', 'S'};

} // namespace

std::vector<std::uint8_t> StubWorkFile(int version, const std::string& imagePath) {
    std::vector<std::uint8_t> stub;
    if (version == 7)
        stub.assign(std::begin(kStubHeader7), std::end(kStubHeader7));
    else
        stub.assign(std::begin(kStubHeader8), std::end(kStubHeader8));
    std::u16string text = engine::Utf8ToUtf16(imagePath);
    if (text.size() > 255) {
        std::size_t cut = text.size() - 255;
        if (text[cut] >= 0xDC00 && text[cut] <= 0xDFFF) ++cut; // keep surrogate pairs whole
        text.erase(0, cut);
    }
    stub.push_back(static_cast<std::uint8_t>(text.size()));
    for (char16_t unit : text) {
        stub.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        stub.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    stub.insert(stub.end(), std::begin(kStubTail), std::end(kStubTail));
    return stub;
}

BatchFolderResult CreateBatchFolder(std::string folder, int version, const FolderWalk& walk) {
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // An empty field names no folder (here it would mean the file system's root).
    if (folder.empty() || !CanWriteIn(folder)) return BatchFolderResult::InvalidOutputFolder;

    std::vector<std::string> images;
    walk(folder, [&images](const std::string& path) {
        if (IsTifImage(path)) images.push_back(path);
    });
    std::stable_sort(images.begin(), images.end(), LessIgnoringCase);

    std::vector<std::string> targets;
    for (std::size_t j = 0; j < images.size(); ++j) {
        targets.push_back(PageName(FolderOf(images[j]), static_cast<int>(j + 1), "tif"));
        for (const auto& image : images)
            if (engine::StartsWithIgnoringCase(image, targets.back()))
                return BatchFolderResult::BadNameConvention;
    }

    for (std::size_t j = 0; j < images.size(); ++j) {
        std::rename(images[j].c_str(), targets[j].c_str());
        WriteWholeFile(PageName(FolderOf(images[j]), static_cast<int>(j + 1), "frf"),
                       StubWorkFile(version, images[j]));
    }

    // Windows hides these files by their attribute; here a file is hidden only by
    // a name starting with ".", which FineReader would not find, so they are
    // written under their own names and stay visible.
    const std::string top = folder == "/" ? folder : folder + "/";
    const std::string_view desktopIni = DesktopIniText(version);
    WriteWholeFile(top + "FRBatch.opt", BatchOptionsTemplate(version));
    WriteWholeFile(top + "textlang.dat", {});
    WriteWholeFile(top + "desktop.ini",
                   std::span(reinterpret_cast<const std::uint8_t*>(desktopIni.data()), desktopIni.size()));
    WriteWholeFile(top + "packet.ico", FolderIconTemplate(version));
    return BatchFolderResult::Done;
}

} // namespace decoder
