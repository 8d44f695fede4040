/*
 * Tests the batch-folder builder for versions 7 and 8. The builder numbers the .tif images under a
 * folder and renames each in place to a four-digit name. It writes a work-file stub beside each
 * image and four control files at the root. Each test builds a folder in a fresh temporary
 * directory and runs CreateBatchFolder with the breadth-first Walk as its walker. It then compares
 * the whole resulting tree, byte for byte, with what it expects, reading stubs back through the
 * engine's header reader, or checks that a refused run left the tree unchanged.
 */
#include "decoder/batch_folder.h"

#include "engine/conversion_sink.h"
#include "engine/frf_header.h"
#include "engine/frf_result.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>

namespace decoder {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::RunCommand;
using testsupport::TempDir;
using testsupport::WriteFile;

// Breadth first, in byte order of the names, as the desktop's walker goes.
void Walk(const std::string& root, const std::function<void(const std::string&)>& onFile) {
    // Only the front folder is listed before it is dropped, so a folder's own files are reported
    // before anything inside its subfolders, whatever the names.
    std::deque<fs::path> folders = {root};
    while (!folders.empty()) {
        std::vector<fs::path> entries;
        for (const auto& entry : fs::directory_iterator(folders.front())) entries.push_back(entry.path());
        folders.pop_front();
        // fs::path ordering compares names bytewise, so uppercase sorts first and B.tif comes
        // before a.TIF.
        std::sort(entries.begin(), entries.end());
        for (const auto& entry : entries) {
            if (fs::is_directory(entry))
                folders.push_back(entry);
            else
                onFile(entry.string());
        }
    }
}

// Every file under the folder (relative path) with its contents.
std::map<std::string, std::string> Tree(const fs::path& root) {
    // Keys are relative paths such as sub/0003.tif, and only regular files are kept, so two trees
    // compare equal only when every name and content matches.
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) tree[fs::relative(entry.path(), root).string()] = ReadFile(entry.path());
    return tree;
}

// The string table's text of a named string, as the desktop program shows it
// (lines of id, name and text separated by tabs).
std::string StringTableText(const std::string& name) {
    std::ifstream table(std::string(SOURCE_DIR) + "/resources/strings/string_table.txt");
    for (std::string line; std::getline(table, line);) {
        // With no tab in a line, first is npos and first + 1 wraps to 0, so second is also npos
        // and the line is skipped; otherwise the name lies between the first two tabs.
        const auto first = line.find('\t'), second = line.find('\t', first + 1);
        if (second != std::string::npos && line.substr(first + 1, second - first - 1) == name)
            return line.substr(second + 1);
    }
    // A missing name yields a text no test expects, so the failure shows which name was looked up.
    return "(no string " + name + ")";
}

// The engine's work-file reader on a stub: the result and its message.
std::pair<int, std::string> ReadWithEngine(const std::string& path, std::string* imageName = nullptr) {
    // The sink writes into an anonymous temporary file, which is rewound after the header read and
    // copied out so the message can be compared exactly.
    std::FILE* messages = std::tmpfile();
    engine::StreamSink sink(messages);
    engine::FrfContext context;
    context.options.sink = &sink;
    context.workPath = path;
    EXPECT_TRUE(context.stream.Open(path));
    int step = 0;
    int result = engine::ReadFrfHeader(context, step);
    std::rewind(messages);
    std::string text;
    for (int c; (c = std::fgetc(messages)) != EOF;) text += static_cast<char>(c);
    std::fclose(messages);
    if (imageName) *imageName = context.info.imageFileName;
    return {result, text};
}

// Every test here runs once per version, named Version7 and Version8 by the instantiation below.
class BatchFolder : public ::testing::TestWithParam<int> {
  protected:
    int Version() const { return GetParam(); }
    // The builder gets its files in Walk's order and has to do any further ordering itself.
    BatchFolderResult Create(const std::string& folder) { return CreateBatchFolder(folder, Version(), Walk); }
    TempDir dir_;
};

TEST_P(BatchFolder, NumbersImagesInSortedOrderEachInItsFolder) {
    const fs::path root = dir_.Path() / "book";
    fs::create_directories(root / "sub");
    const std::map<std::string, std::string> images = {
        {"a.TIF", "image a"}, {"B.tif", "image B"}, {"z.tif", "image z"}, {"sub/c.tif", "image c"}};
    for (const auto& [name, bytes] : images) WriteFile((root / name).string(), bytes);
    // These three are not images: only names ending in .tif, in any case, are renamed, and these
    // must come through untouched.
    WriteFile((root / "x.tiff").string(), "four-letter extension");
    WriteFile((root / "notes.txt").string(), "notes");
    WriteFile((root / "tif").string(), "no extension");

    // The trailing slash must not change the paths recorded in the stubs, which are compared below
    // with root / source, written without it.
    ASSERT_EQ(Create(root.string() + "/"), BatchFolderResult::Done);

    // a.TIF, B.tif, sub/c.tif, z.tif: the paths in order without regard to case.
    const std::map<std::string, std::string> renamed = {
        {"0001.tif", "a.TIF"}, {"0002.tif", "B.tif"}, {"sub/0003.tif", "sub/c.tif"}, {"0004.tif", "z.tif"}};
    std::map<std::string, std::string> expected = {
        {"x.tiff", "four-letter extension"}, {"notes.txt", "notes"}, {"tif", "no extension"}};
    // Walk delivers B.tif before a.TIF and sub/c.tif last, yet the numbers follow the case-folded
    // full paths, so the builder reorders what it is given; each image stays in its own folder.
    for (const auto& [target, source] : renamed) {
        expected[target] = images.at(source);
        // The stub takes its image's new name with tif swapped for frf, so sub/0003.tif gives
        // sub/0003.frf.
        const std::string stub = target.substr(0, target.size() - 3) + "frf";
        auto bytes = StubWorkFile(Version(), (root / source).string());
        expected[stub] = std::string(bytes.begin(), bytes.end());
    }
    // The two versions differ only in the InfoTip line; lines end in CR LF.
    const std::string desktopIni =
        Version() == 7
            ? "[.ShellClassInfo]\r\nConfirmFileOp = 0\r\nInfoTip = FineReader batch folder\r\n"
              "IconFile = packet.ico\r\nIconIndex = 0\r\n"
            : "[.ShellClassInfo]\r\nConfirmFileOp = 0\r\nInfoTip = ABBYY FineReader batch folder\r\n"
              "IconFile = packet.ico\r\nIconIndex = 0\r\n";
    expected["FRBatch.opt"] = ReadFile(std::string(SOURCE_DIR) + "/resources/batch_folder/FRBatch" +
                                       std::to_string(Version()) + ".opt");
    expected["textlang.dat"] = "";
    expected["desktop.ini"] = desktopIni;
    expected["packet.ico"] = ReadFile(std::string(SOURCE_DIR) + "/resources/batch_folder/packet" +
                                      std::to_string(Version()) + ".ico");
    // Comparing the whole tree also shows the old image names are gone, so images are renamed
    // rather than copied, and no control file lands in sub.
    EXPECT_EQ(Tree(root), expected);

    // Each stub names its image's former path and is a page FineReader has yet to read.
    for (const auto& [target, source] : renamed) {
        const std::string stub =
            (root / target).string().substr(0, (root / target).string().size() - 3) + "frf";
        std::string imageName;
        auto [result, message] = ReadWithEngine(stub, &imageName);
        // For a stub, FRF_BAD_FORMAT with the empty-file message is the expected outcome.
        EXPECT_EQ(result, engine::FRF_BAD_FORMAT) << stub;
        EXPECT_EQ(message, "\nEmpty file, not processed by FineReader, \"" + stub + "\" ");
        EXPECT_EQ(imageName, (root / source).string());
    }
}

TEST_P(BatchFolder, SecondRunIsRefusedAndChangesNothing) {
    for (const char* name : {"p1.tif", "p2.tif", "p3.tif"}) WriteFile(dir_ / name, name);
    ASSERT_EQ(Create(dir_.Path().string()), BatchFolderResult::Done);
    const auto before = Tree(dir_.Path());
    // After the first run the images are already 0001.tif to 0003.tif with stubs beside them, and
    // a second run must refuse without touching anything.
    EXPECT_EQ(Create(dir_.Path().string()), BatchFolderResult::BadNameConvention);
    EXPECT_EQ(Tree(dir_.Path()), before);
    EXPECT_EQ(StringTableText("kBadNameConvention"), "Bad name convention in this folder!");
    EXPECT_EQ(StringTableText("kProblemCaption"), "Problem");
}

TEST_P(BatchFolder, ATakenPageNameRefusesBeforeRenaming) {
    // "0002.TIF" sorts first and becomes 0001; the second image's target 0002.tif
    // is the name of the first, without regard to case.
    for (const char* name : {"0002.TIF", "a.tif", "b.tif"}) WriteFile(dir_ / name, name);
    const auto before = Tree(dir_.Path());
    // The refusal comes before anything is written: the unchanged tree holds no renamed image and
    // no control file.
    EXPECT_EQ(Create(dir_.Path().string()), BatchFolderResult::BadNameConvention);
    EXPECT_EQ(Tree(dir_.Path()), before);
}

TEST_P(BatchFolder, EmptyFolderGetsTheControlFilesOnly) {
    ASSERT_EQ(Create(dir_.Path().string()), BatchFolderResult::Done);
    auto tree = Tree(dir_.Path());
    std::vector<std::string> names;
    for (const auto& [name, bytes] : tree) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"FRBatch.opt", "desktop.ini", "packet.ico", "textlang.dat"}));
    // Existing control files are replaced.
    WriteFile(dir_ / "desktop.ini", std::string(500, 'x'));
    ASSERT_EQ(Create(dir_.Path().string()), BatchFolderResult::Done);
    EXPECT_EQ(ReadFile(dir_ / "desktop.ini"), tree["desktop.ini"]);
}

TEST_P(BatchFolder, UnwritableFolderIsRefusedWithoutATrace) {
    WriteFile(dir_ / "file", "a file, not a folder");
    for (const std::string& folder : {dir_ / "missing", dir_ / "file", std::string()}) {
        EXPECT_EQ(Create(folder), BatchFolderResult::InvalidOutputFolder) << folder;
    }
    // Not even the missing folder was created, so the tree still holds only the one file.
    EXPECT_EQ(Tree(dir_.Path()), (std::map<std::string, std::string>{{"file", "a file, not a folder"}}));
    EXPECT_EQ(StringTableText("kInvalidOutputFolder"), "Invalid output folder!");
}

TEST_P(BatchFolder, ControlFilesAreWhatFineReaderExpects) {
    ASSERT_EQ(Create(dir_.Path().string()), BatchFolderResult::Done);
    const bool fr7 = Version() == 7;
    const std::string options = ReadFile(dir_ / "FRBatch.opt");
    ASSERT_EQ(options.size(), fr7 ? 332u : 367u);
    // Names are stored length first: 20 is the character count of ShellBatchOptionsNew, stored as
    // UTF-16LE with a zero after each byte, while ShellBatchOptionsClass follows its count 22 at
    // one byte per character.
    std::string head = {static_cast<char>(fr7 ? 18 : 27), 1, 20};
    for (char c : std::string("ShellBatchOptionsNew")) head += {c, '\0'};
    head += static_cast<char>(22) + std::string("ShellBatchOptionsClass");
    EXPECT_EQ(options.substr(0, head.size()), head);
    // Each name is looked for anywhere in the file as a one-byte count followed by its UTF-16LE
    // characters.
    for (std::string name : {"English", "Times New Roman", "Arial", "Courier New"}) {
        std::string wide = {static_cast<char>(name.size())};
        for (char c : name) wide += {c, '\0'};
        EXPECT_NE(options.find(wide), std::string::npos) << name;
    }
    EXPECT_EQ(ReadFile(dir_ / "desktop.ini").size(), fr7 ? 111u : 117u);
    EXPECT_EQ(ReadFile(dir_ / "packet.ico").size(), fr7 ? 1078u : 21630u);
    // ImageMagick reads every image of the icon.
    auto listed = RunCommand({"identify", "-format", "%w %z\n", dir_ / "packet.ico"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    // identify prints width and bit depth for each image of the icon: two images for version 7,
    // nine for version 8.
    EXPECT_EQ(listed.out, fr7 ? "16 4\n32 4\n" : "16 4\n16 8\n16 8\n32 4\n32 8\n32 8\n48 4\n48 8\n48 8\n");
}

INSTANTIATE_TEST_SUITE_P(FineReader, BatchFolder, ::testing::Values(7, 8),
                         [](const auto& info) { return "Version" + std::to_string(info.param); });

TEST(StubWorkFile, BytesOfBothVersions) {
    // Both versions end with the same 30 bytes, whose last four repeat the header's opening
    // letters.
    const std::vector<std::uint8_t> tail = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,   0,   0,   0,
                                            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'F', 'R', '5', 'S'};
    // "/éb" and U+1F600 as a surrogate pair: five UTF-16 units.
    std::vector<std::uint8_t> expected7 = {'F', 'R', '5', 'S', 0x0A, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0};
    // Version 8's header is two bytes longer, so the path's count byte sits at offset 18 rather
    // than 16.
    std::vector<std::uint8_t> expected8 = {'F', 'R', '5', 'S', 0x0F, 0, 0, 0, 0x10,
                                           0,   0,   0,   0,   0,    0, 0, 0, 0};
    // A count byte, then the path as UTF-16LE units, low byte first: é is E9 00, and the emoji's
    // units D83D and DE00 are 3D D8 and 00 DE.
    const std::vector<std::uint8_t> text = {5, '/', 0, 0xE9, 0, 'b', 0, 0x3D, 0xD8, 0x00, 0xDE};
    for (auto* expected : {&expected7, &expected8}) {
        expected->insert(expected->end(), text.begin(), text.end());
        expected->insert(expected->end(), tail.begin(), tail.end());
    }
    EXPECT_EQ(StubWorkFile(7, "/\xC3\xA9"
                              "b\xF0\x9F\x98\x80"),
              expected7);
    EXPECT_EQ(StubWorkFile(8, "/\xC3\xA9"
                              "b\xF0\x9F\x98\x80"),
              expected8);
}

TEST(StubWorkFile, LongPathKeepsItsEndAndStaysUnprocessed) {
    TempDir dir;
    // 300 units: "/" + 297 "d" + "/x" ... ending in the image name.
    const std::string path = "/" + std::string(290, 'd') + "/page.tif";
    // The path is 1 + 290 + 9 = 300 units, but the count byte stops at 255 and only the last 255
    // units are kept.
    auto stub = StubWorkFile(8, path);
    ASSERT_EQ(stub[18], 255);
    // 18 header bytes, one count byte, 255 two-byte units and the 30-byte tail make 559.
    ASSERT_EQ(stub.size(), 18u + 1 + 510 + 30);
    WriteFile(dir / "0001.frf", std::string(stub.begin(), stub.end()));
    std::string imageName;
    auto [result, message] = ReadWithEngine(dir / "0001.frf", &imageName);
    EXPECT_EQ(result, engine::FRF_BAD_FORMAT);
    EXPECT_NE(message.find("Empty file, not processed by FineReader"), std::string::npos);
    // The kept part is the end of the path, so the image's own name survives while leading folders
    // are cut.
    EXPECT_EQ(imageName, path.substr(path.size() - 255));
    // A surrogate pair at the cut is dropped whole rather than split.
    const std::string emoji = "\xF0\x9F\x98\x80";
    // The emoji's two units plus 254 e's make 256 units; keeping the last 255 would begin on the
    // emoji's low surrogate, so both halves go, leaving 254 units with e first at offset 17.
    auto cut = StubWorkFile(7, emoji + std::string(254, 'e'));
    EXPECT_EQ(cut[16], 254);
    EXPECT_EQ(cut[17], 'e');
}

} // namespace
} // namespace decoder
