// What djvudecode leaves under the output's name when pages are huge, writes
// fail or the run is killed, and the blank pages it writes in every format.
#include "tests/support/run_command.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using testsupport::ReadFile;
using testsupport::RunCommand;
using testsupport::SmallDisk;
using testsupport::TempDir;
using testsupport::WriteFile;
namespace fs = std::filesystem;

// PROGRAM_DIR is joined to the folder without a separator, so it has to end in one for this to
// name the decoder binary that every test here runs directly by path.
const std::string kDecoder = std::string(PROGRAM_DIR) + "decoder/djvudecode";

// The names are sorted so that they can be compared with a fixed list whatever order the directory
// gives. Names starting with a dot are listed too, so a leftover temporary file makes those
// comparisons fail.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A page of side x side white pixels, stored as G4 (MMR) data, so that a book of
// a few kilobytes decodes to a huge image.
void MakeHugeBlankBook(const std::string& book, int side, const std::string& scratch) {
    // The data starts with "MMR", a zero byte, then the width and height as two big-endian bytes
    // each. For 30000 (0x7530) that is 0x75, 0x30. A side above 65535 would be cut to its low 16
    // bits.
    std::string mmr = "MMR";
    mmr += '\0';
    for (int v : {side, side}) {
        mmr += static_cast<char>(v >> 8);
        mmr += static_cast<char>(v & 0xFF);
    }
    // Every row is the vertical code V0 (one 1 bit), then the end-of-block code.
    std::string bits(static_cast<std::size_t>(side), '1');
    // Two 12-bit end-of-line codes form the G4 end-of-block mark that ends the data.
    bits += "000000000001000000000001";
    // Pads the bits to whole bytes. For side 600 that is 600 + 24 = 624 bits, already 78 bytes.
    // For 30000 it is 30024 bits, or 3753 bytes, which keeps the book under the 8000-byte check.
    bits.resize((bits.size() + 7) / 8 * 8, '0');
    // Each group of 8 characters is read as a binary number, first character as the high bit.
    for (std::size_t i = 0; i < bits.size(); i += 8)
        mmr += static_cast<char>(std::stoi(bits.substr(i, 8), nullptr, 2));
    WriteFile(scratch + "/page.mmr", mmr);
    const std::string size = std::to_string(side);
    // djvumake builds a one-page book whose INFO chunk gives the side as width and height at 300
    // dpi, with the MMR file as its mask layer.
    auto r =
        RunCommand({"djvumake", book, "INFO=" + size + "," + size + ",300", "Smmr=" + scratch + "/page.mmr"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
}

// exitCode stays -1 when the child was ended by a signal or could not be waited for. peakKilobytes
// is the child's maximum resident set size.
struct Measured {
    int exitCode = -1;
    std::string err;
    long peakKilobytes = 0;
};

// Runs the decoder alone, with its own peak memory use.
Measured RunMeasured(const std::vector<std::string>& args, const std::string& errPath) {
    Measured m;
    // A child of its own lets wait4 report the usage of this one process, not of every child the
    // test has run.
    pid_t pid = fork();
    if (pid == 0) {
        // stderr goes to a file so the message can be compared afterwards. Exit code 127, as a
        // shell uses, marks a failure to open that file or to start the program.
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err < 0) _exit(127);
        dup2(err, 2);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // execv does no PATH search, so args[0] must be a path to the program, as kDecoder is.
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // usage is zeroed beforehand, so a failed wait reports a peak of 0.
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status))
        m.exitCode = WEXITSTATUS(status);
    m.peakKilobytes = usage.ru_maxrss;
    m.err = ReadFile(errPath);
    return m;
}

class DjvudecodeOutput : public ::testing::Test {
  protected:
    // The book and the output are the last two arguments, after every option, including the extra
    // ones a case adds.
    std::vector<std::string> Args(const std::string& format, const std::string& book,
                                  const std::string& output, const std::vector<std::string>& options = {}) {
        std::vector<std::string> args = {kDecoder, "--layer=all", "--output-format=" + format};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {"--page-range=1", book, output});
        return args;
    }
    TempDir dir_;
};

TEST_F(DjvudecodeOutput, HugePagesStayInBoundedMemoryOrAreRefusedBeforeDecoding) {
    const std::string book = dir_ / "huge.djvu";
    MakeHugeBlankBook(book, 30000, dir_.Path().string());
    ASSERT_LT(fs::file_size(book), 8000u);
    // 30000 pixels at one bit each is 3750 bytes a row. 30000 rows make 112,500,000 bytes, or
    // 109863 KB after integer division. Decoding may use at most twice that, about 215 MB.
    constexpr long kBilevelKilobytes = 30000L * 3750 / 1024; // the image's own samples
    struct Case {
        std::string format;
        std::vector<std::string> options;
        std::string refusal; // empty: decoded
    };
    // In the PostScript case, 30000 × 30000 gray bytes is 900,000,000 bytes, or 858 MB. --dpi=600
    // doubles the book's 300 dpi, so the side becomes 60000.
    const Case cases[] = {
        {"tif", {}, ""},
        {"tif", {"--rotate=90", "--hflip", "--vflip"}, ""},
        {"pict", {}, "the image of page 1 would be 30000 pixels wide, more than a PICT file holds (16382)"},
        {"ps",
         {"--togray"},
         "the image of page 1 would be 30000x30000 pixels (858 MB), more than 512 MB in PostScript"},
        {"tif", {"--dpi=600"}, "the image of page 1 would be 60000x60000 pixels, more than 32767 on a side"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format + " " + testing::PrintToString(c.options));
        const std::string output = dir_ / ("out." + c.format);
        // Clears any file from an earlier case, so the check that a refused run writes nothing
        // cannot be fooled.
        fs::remove(output);
        Measured run = RunMeasured(Args(c.format, book, output, c.options), dir_ / "err");
        if (c.refusal.empty()) {
            ASSERT_EQ(run.exitCode, 0) << run.err;
            EXPECT_LT(run.peakKilobytes, 2 * kBilevelKilobytes);
            // TIFFClose is the deleter. A null pointer from TIFFOpen is never passed to it, and
            // ASSERT_TRUE stops the case there.
            std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(output.c_str(), "r"), TIFFClose);
            ASSERT_TRUE(tiff);
            std::uint32_t w = 0, h = 0;
            TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &w);
            TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &h);
            EXPECT_EQ(std::tuple(w, h), std::tuple(30000u, 30000u));
        } else {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.err, "djvudecode: " + c.refusal + "\n");
            // Refused before a row was rendered: far below one image's worth.
            EXPECT_LT(run.peakKilobytes, kBilevelKilobytes / 4);
            EXPECT_FALSE(fs::exists(output));
        }
        fs::remove(output);
        // Nothing else is left: the book, its page data and the messages.
        EXPECT_EQ(FilesIn(dir_.Path().string()), (std::vector<std::string>{"err", "huge.djvu", "page.mmr"}));
    }
}

TEST_F(DjvudecodeOutput, TheOutputIsReplacedWholeOrNotAtAll) {
    const std::string book = dir_ / "book.djvu";
    // A 600-pixel side gives rows of 75 bytes, which the pnm cases check as a P4 header of 11
    // bytes.
    MakeHugeBlankBook(book, 600, dir_.Path().string());
    const std::string out = dir_ / "out";
    fs::create_directory(out);
    struct Case {
        const char* what;
        std::function<std::string()> prepare; // makes the output, returns its name
        std::vector<std::string> options;     // format and layer
        std::string message;                  // empty: success
        std::function<void(const std::string&)> check;
    };
    const std::string old = "an earlier image";
    const Case cases[] = {
        {"a link to a device that is full",
         [&] {
             // Writing to /dev/full fails with ENOSPC. The check confirms that the link was not
             // replaced by a regular file.
             fs::create_symlink("/dev/full", out + "/full.pnm");
             return out + "/full.pnm";
         },
         {"--output-format=pnm", "--layer=all"},
         "cannot write " + out + "/full.pnm: No space left on device",
         [&](const std::string& name) {
             EXPECT_TRUE(fs::is_symlink(name));
             EXPECT_TRUE(fs::is_character_file("/dev/full"));
         }},
        {"an earlier image and a page that fails",
         [&] {
             // The page has only a mask layer, so asking for the background fails, and the earlier
             // content must survive.
             WriteFile(out + "/kept.tif", old);
             return out + "/kept.tif";
         },
         {"--output-format=tif", "--layer=background"},
         "page 1 of " + book + " has no background image",
         [&](const std::string& name) { EXPECT_EQ(ReadFile(name), old); }},
        {"an earlier image with its own mode",
         [&] {
             WriteFile(out + "/mode.pnm", old);
             // Sets mode 0640, which must still hold after a successful run rewrites the file.
             fs::permissions(out + "/mode.pnm",
                             fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
             return out + "/mode.pnm";
         },
         {"--output-format=pnm", "--layer=all"},
         "",
         [&](const std::string& name) {
             EXPECT_EQ(ReadFile(name).substr(0, 11), "P4\n600 600\n");
             EXPECT_EQ(fs::status(name).permissions() & fs::perms::all,
                       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
         }},
        {"a link to an earlier image",
         [&] {
             WriteFile(dir_ / "target.pnm", old);
             // The decoder follows the link: the target gets the new image and the link stays a
             // link.
             fs::create_symlink(dir_ / "target.pnm", out + "/link.pnm");
             return out + "/link.pnm";
         },
         {"--output-format=pnm", "--layer=all"},
         "",
         [&](const std::string& name) {
             EXPECT_TRUE(fs::is_symlink(name));
             EXPECT_EQ(ReadFile(dir_ / "target.pnm").substr(0, 11), "P4\n600 600\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case makes its own file name, so no case sees the output of an earlier one.
        const std::string name = c.prepare();
        std::vector<std::string> args = {kDecoder};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {"--page-range=1", book, name});
        auto run = RunCommand(args);
        if (c.message.empty()) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
        } else {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.err, "djvudecode: " + c.message + "\n");
        }
        c.check(name);
        // No name in the output folder may start with a dot once the run is over.
        for (const std::string& file : FilesIn(out)) EXPECT_NE(file[0], '.') << file;
    }

    // A pipe is written in place and stays a pipe.
    const std::string pipe = out + "/pipe.pnm";
    // Opening a FIFO for writing blocks until a reader opens it, so the reader thread must start
    // first or the decoder would hang.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = ReadFile(pipe); });
    auto run = RunCommand({kDecoder, "--layer=all", "--output-format=pnm", "--page-range=1", book, pipe});
    reader.join();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // 11 header bytes plus 600 rows of 75 bytes is 45011 bytes.
    EXPECT_EQ(received.size(), 11 + 600u * 75);
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(DjvudecodeOutput, AFullDiskOrAKillLeavesTheEarlierImage) {
    const std::string book = dir_ / "book.djvu";
    MakeHugeBlankBook(book, 8000, dir_.Path().string()); // 8 MB as a bitmap
    const std::string old = "an earlier image";
    {
        // A 1 MB file system cannot hold the 8 MB image. The test is skipped where such a disk
        // cannot be mounted.
        SmallDisk disk(dir_ / "disk", "1m");
        if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small file system here";
        const std::string output = dir_ / "disk/page.bmp";
        WriteFile(output, old);
        auto run =
            RunCommand({kDecoder, "--layer=all", "--output-format=bmp", "--page-range=1", book, output});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "djvudecode: cannot write " + output + ": No space left on device\n");
        EXPECT_EQ(ReadFile(output), old);
        // A failed write leaves only the earlier file, with no partial copy beside it.
        EXPECT_EQ(FilesIn(dir_ / "disk"), std::vector<std::string>{"page.bmp"});
    }

    // Killed while writing: the earlier image stays, and no part of the new one.
    const std::string big = dir_ / "big.djvu";
    MakeHugeBlankBook(big, 30000, dir_.Path().string());
    fs::create_directory(dir_ / "killed");
    const std::string output = dir_ / "killed/page.bmp";
    WriteFile(output, old);
    // The decoder is started without waiting, so the test can watch its open files while it runs.
    pid_t pid = fork();
    if (pid == 0) {
        execl(kDecoder.c_str(), kDecoder.c_str(), "--layer=all", "--output-format=bmp", "--page-range=1",
              big.c_str(), output.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    // Wait until the decoder holds a file in that folder with some of the image in it.
    bool writing = false;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs. The loop ends once a write is seen or
    // the child has exited and been reaped.
    while (!writing && waitpid(pid, &status, WNOHANG) == 0) {
        std::error_code error;
        // The error_code forms keep a /proc entry that vanishes as the process ends from throwing.
        for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
            struct stat st {};
            const std::string target = fs::read_symlink(fd.path(), error).string();
            // stat on the fd entry follows it to the open file. More than 1 MB in a file in that
            // folder means the image is partly written.
            if (target.starts_with(dir_ / "killed/") && stat(fd.path().c_str(), &st) == 0 &&
                st.st_size > 1000000)
                writing = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (writing) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        EXPECT_EQ(ReadFile(output), old);
    } else { // the decoder was faster than the look: its image is whole
        // BMP rows are padded to 4 bytes: 3750 becomes 3752. Times 30000 rows that is 112,560,000
        // bytes, plus 14 + 40 header bytes and 8 for a two-entry palette, giving 112,560,062.
        EXPECT_EQ(fs::file_size(output), 112560062u);
    }
    EXPECT_EQ(FilesIn(dir_ / "killed"), std::vector<std::string>{"page.bmp"});
}

TEST_F(DjvudecodeOutput, BlankPagesInEveryFormat) {
    struct Case {
        std::string format, magick;
    };
    // These are the format names identify prints. Bilevel pnm output is reported as PBM, and bmp
    // output as BMP3.
    const Case cases[] = {{"tif", "TIFF"}, {"jpeg", "JPEG"}, {"bmp", "BMP3"}, {"pnm", "PBM"},
                          {"pgm", "PGM"},  {"pbm", "PBM"},   {"pict", "PICT"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string output = dir_ / ("blank." + c.format);
        auto run = RunCommand(
            {kDecoder, "--output-format=" + c.format, "--blank", "--resize=120x200", "--dpi=150", output});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(RunCommand({"identify", "-format", "%m %w %h", output}).out, c.magick + " 120 200");
        // White all over: the darkest pixel is white.
        EXPECT_EQ(RunCommand({"identify", "-format", "%[fx:minima.intensity]", output}).out, "1");
    }
    const std::string ps = dir_ / "blank.ps";
    auto run = RunCommand({kDecoder, "--output-format=ps", "--blank", "--resize=150x300", ps});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // With no --dpi, 150 × 300 pixels at 300 dpi is half an inch by one inch, so the bounding box
    // is 36 × 72 points.
    EXPECT_NE(ReadFile(ps).find("%%BoundingBox: 0 0 36 72\n"), std::string::npos); // 300 dpi

    // Without a size, or with a book, the command line is refused.
    for (const auto& args : {std::vector<std::string>{kDecoder, "--output-format=tif", "--blank", ps},
                             std::vector<std::string>{kDecoder, "--output-format=tif", "--blank",
                                                      "--resize=5x5", dir_ / "book.djvu", ps}}) {
        run = RunCommand(args);
        // Exit code 2 marks a rejected command line, both for a missing size and for an extra book
        // argument.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "djvudecode: --blank takes --resize=<width>x<height> and an output file\n");
    }
}

} // namespace
