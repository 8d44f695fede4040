// Damaged copies of the sample project's work files (one byte set to 0xFF, or one
// 4-byte field set to 0xFFFFFFFF), each converted with and without ignoring bad
// files: the script keeps its shape, and burned into copies of the sample book
// with the real djvused every page reads back. The test run takes a subset (the
// offsets once known to break a page, and a stride); LINTAVA_DAMAGE_SWEEP=full
// (scripts/damage-sweep.sh) takes every offset.
#include "engine/driver.h"
#include "tests/support/run_command.h"
#include "tests/support/script_shape.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

using namespace engine;
using testsupport::ReadFile;
using testsupport::RunCommand;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

const std::string kSamples = SAMPLES_DIR;
const char* const kNames[] = {"page0001.frf", "page0002.frf", "page0003.frf", "page0004.frf"};
constexpr int kPagesPerBatch = 256; // a multiple of the sample book's four pages

struct Damage {
    int file; // index into kNames
    std::size_t offset;
    int width; // 1: a byte set to 0xFF; 4: a field set to 0xFFFFFFFF
    std::string Name() const {
        return std::string(kNames[file]) + (width == 1 ? " byte " : " field ") + std::to_string(offset);
    }
};

bool FullSweep() {
    const char* sweep = std::getenv("LINTAVA_DAMAGE_SWEEP");
    return sweep != nullptr && std::string(sweep) == "full";
}

// The page expression of `page` in a script, from its separator line to its "." line.
std::string PageOf(const std::string& script, int page) {
    const std::string select = "\nselect " + std::to_string(page) + "\n";
    const std::size_t at = script.find(select);
    if (at == std::string::npos) return {};
    const std::size_t start = script.rfind("\n# ---", at);
    const std::size_t end = script.find("\n.\n", at);
    return script.substr(start, end == std::string::npos ? std::string::npos : end + 3 - start);
}

// The failures are expected: their messages are not kept.
struct SilentSink : ConversionSink {
    void Message(const std::string&) override {}
};

class DamagedSamples : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory(dir / "project");
        for (const char* name : kNames) {
            originals.push_back(ReadFile(kSamples + "/project/" + name));
            WriteFile((dir.Path() / "project" / name).string(), originals.back());
        }
    }

    // The project converted with one file damaged: its script and result.
    std::string Convert(const Damage& damage, bool ignore, int& result) {
        std::string bytes = originals[damage.file];
        for (int k = 0; k < damage.width; ++k) bytes[damage.offset + k] = '\xFF';
        const std::string damaged = (dir.Path() / "project" / kNames[damage.file]).string();
        WriteFile(damaged, bytes);
        ConversionJob job;
        job.inputSpec = dir / "project/*.frf";
        job.outputPath = dir / "book.djvu.txt";
        job.firstPage = 1;
        job.ignoreUnrecognized = ignore;
        result = RunConversion(job, silent);
        WriteFile(damaged, originals[damage.file]);
        return ReadFile(dir / "book.djvu.txt");
    }

    // Burns pages (one page expression each, numbered from 1) into copies of the
    // sample book; the names of those that djvused cannot read back.
    std::vector<std::string> BurnAndRead(const std::vector<std::pair<std::string, std::string>>& pages) {
        std::vector<std::string> unreadable;
        for (std::size_t first = 0; first < pages.size(); first += kPagesPerBatch) {
            const std::size_t count = std::min<std::size_t>(kPagesPerBatch, pages.size() - first);
            const std::string book = dir / "batch.djvu", scriptPath = dir / "batch.djvu.txt";
            std::vector<std::string> djvm = {"djvm", "-c", book};
            for (std::size_t i = 0; i < (count + 3) / 4; ++i) djvm.push_back(kSamples + "/book.djvu");
            const auto made = RunCommand(djvm);
            EXPECT_EQ(made.exitCode, 0) << made.err;
            std::string script, reads;
            for (std::size_t i = 0; i < count; ++i) {
                std::string page = pages[first + i].second;
                const std::size_t select = page.find("\nselect ") + 8;
                page.replace(select, page.find('\n', select) - select, std::to_string(i + 1));
                script += page;
                reads += "select " + std::to_string(i + 1) + "; print-txt; ";
            }
            WriteFile(scriptPath, script + "\n\nsave\n");
            const auto burn = RunCommand({"djvused", book, "-f", scriptPath});
            EXPECT_EQ(burn.exitCode, 0) << burn.err;
            if (RunCommand({"djvused", book, "-e", reads}).exitCode == 0) continue;
            for (std::size_t i = 0; i < count; ++i) {
                const auto read =
                    RunCommand({"djvused", book, "-e", "select " + std::to_string(i + 1) + "; print-txt"});
                if (read.exitCode != 0 || !read.err.empty())
                    unreadable.push_back(pages[first + i].first + ": " +
                                         read.err.substr(0, read.err.find('\n')));
            }
        }
        return unreadable;
    }

    TempDir dir;
    std::vector<std::string> originals;
    SilentSink silent;
};

} // namespace

TEST_F(DamagedSamples, EveryPageOfEveryDamagedProjectReadsBack) {
    std::vector<Damage> damages;
    for (int file = 0; file < 4; ++file) {
        const std::size_t size = originals[file].size();
        for (int width : {1, 4})
            for (std::size_t offset = 0; offset + width <= size; ++offset)
                if (FullSweep() || offset % 97 == 0 ||
                    (file == 0 && (offset == 122 || offset == 124 || offset == 450)))
                    damages.push_back({file, offset, width});
    }

    // Each distinct page goes to djvused once; the others burn as in the whole project.
    std::map<std::string, std::string> distinct; // page expression -> the first damage that gave it
    for (const Damage& damage : damages) {
        for (bool ignore : {false, true}) {
            int result = 0;
            const std::string script = Convert(damage, ignore, result);
            const std::string what = damage.Name() + (ignore ? " (ignoring)" : "");
            ASSERT_EQ(testsupport::ScriptShapeFault(script), "") << what;
            ASSERT_TRUE(result == kConversionOk || result == kConversionFileFailed) << what;
            // A file whose header fails before its page begins has no page.
            const std::string page = PageOf(script, damage.file + 1);
            if (!page.empty()) distinct.emplace(page, what);
        }
    }
    std::vector<std::pair<std::string, std::string>> pages;
    for (const auto& [page, what] : distinct) pages.emplace_back(what, page);
    EXPECT_EQ(BurnAndRead(pages), std::vector<std::string>{});
    std::printf("%zu damaged projects, %zu distinct pages burned\n", damages.size() * 2, pages.size());
}
