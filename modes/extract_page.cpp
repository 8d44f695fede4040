#include "extract_page.h"

#include "run_summary.h"

#include "book_text_extraction.h"
#include "djvused_keeping_alive.h"
#include "text_layer_html.h"

#include "choosers.h"
#include "configure_zip.h"
#include "enter_folder.h"
#include "ids/strings.h"
#include "language_pack.h"
#include "message_pump.h"
#include "prompter.h"
#include "settings.h"

#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace modes {
namespace {

using namespace ids::extract_page;

constexpr int kAnimationId = 1012;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// "<folder>/<name><ending>".
std::string OutputFile(const std::string& folder, const std::string& name, const char* ending) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + name + ending;
}

void RemoveOld(const std::string& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
}

} // namespace

ExtractPage::ExtractPage() : BookListPage(kTemplate, "extractocrSDLG", ids::text::kExtractPageTitle) {}

void ExtractPage::onInit() {
    gui::ApplyToDialog(*this, section());
    startPage(ids::text::kFinishButton);
    limitText(kOutputFolder, 254);
    progressSetPos(kProgress, 0);
    setText(kStatusLine, "");
    gui::ReadExtractSettings();
    const gui::ExtractSettings& settings = gui::AppSettings().extract;
    setText(kOutputFolder, settings.szOutputPath);
    check(kConvertHtml, settings.bConvertHtml != 0);
    check(kCompressHtml, settings.bZipHtml != 0);
    check(kPageRange, false);
    enableRangeFields();
    gui::ReadArchiverSettings();
    enableCompression();
    showOptions(true);
    acceptFrameDrops(true);
    updateControls();
}

void ExtractPage::onDestroy() {
    readControls();
    gui::WriteExtractSettings();
    acceptFrameDrops(false);
    BookListPage::onDestroy();
}

void ExtractPage::readControls() {
    gui::ExtractSettings& settings = gui::AppSettings().extract;
    settings.szOutputPath = text(kOutputFolder);
    settings.bConvertHtml = isChecked(kConvertHtml) ? 1 : 0;
    settings.bZipHtml = isChecked(kCompressHtml) ? 1 : 0;
}

void ExtractPage::updateControls() {
    const bool books = bookCount() > 0;
    enable(kProcess, books && !text(kOutputFolder).empty() && !busy_);
    enableListButtons();
}

void ExtractPage::showOptions(bool on) {
    show(kOptionControls, on);
    show(kProgressControls, !on);
}

void ExtractPage::enableRangeFields() {
    const bool on = isChecked(kPageRange);
    if (!on) {
        setText(kFromPage, "");
        setText(kToPage, "");
    }
    enable(kFromPage, on);
    enable(kToPage, on);
}

void ExtractPage::enableCompression() {
    enable(kCompressHtml, tools::ArchiverConfigured());
}

void ExtractPage::onCommand(int id, int code) {
    if (!onListCommand(id, code) && code == platform::Clicked) {
        switch (id) {
        case kBrowse: {
            std::string folder;
            if (gui::BrowseForFolder(this, text(kOutputFolder), folder)) setText(kOutputFolder, folder);
            break;
        }
        case kPageRange:
            enableRangeFields();
            break;
        case kConfigureZip:
            tools::ConfigureZip(this);
            enableCompression();
            break;
        case kProcess:
            if (!busy_) OnProcessExtract();
            break;
        default:
            break;
        }
    }
    updateControls();
}

int ExtractPage::OnProcessExtract() {
    readControls();
    const std::string outputFolder = gui::AppSettings().extract.szOutputPath;
    if (!gui::EnterFolder(outputFolder)) {
        platform::MessageBox(this, gui::LangText(ids::text::kOutputFolderMissing),
                             gui::LangText2(ids::text::kErrorCaption),
                             platform::MbOk | platform::MbIconError);
        return 0;
    }
    acceptFrameDrops(false);
    busy_ = true;
    updateControls();
    showOptions(false);
    gui::PumpMessages();
    animationOpen(kAnimation, kAnimationId);
    animationPlay(kAnimation);
    const int books = bookCount();
    progressSetRange(kProgress, 0, books);
    progressSetPos(kProgress, 0);
    setText(kStatusLine, "");

    int result = 1;
    RunSummary summary{0, -1, 0, 0};
    for (int i = 0; i < books && !runAbandoned(); ++i) {
        setText(kStatusLine, bookName(i));
        bool toolMissing = false;
        if (extractBook(i, toolMissing)) {
            ++summary.books;
            summary.filesWritten += gui::AppSettings().extract.bConvertHtml ? 2 : 1; // text file and HTML
        } else {
            result = 0;
            ++summary.failures;
        }
        if (toolMissing) {
            platform::MessageBox(this, gui::LangText(ids::text::kDjvusedMissing),
                                 gui::LangText2(ids::text::kErrorCaption),
                                 platform::MbOk | platform::MbIconError);
            break;
        }
        progressSetPos(kProgress, i + 1);
    }

    animationStop(kAnimation);
    animationClose(kAnimation);
    progressSetPos(kProgress, 0);
    setText(kStatusLine, "");
    busy_ = false;
    showOptions(true);
    acceptFrameDrops(true);
    updateControls();
    summary.stopped = summary.books + summary.failures < books;
    ShowRunSummary(summary);
    return result;
}

bool ExtractPage::extractBook(int index, bool& toolMissing) {
    const gui::ExtractSettings& settings = gui::AppSettings().extract;
    const std::string name = bookName(index);
    const std::string textPath = OutputFile(settings.szOutputPath, name, ".txt");
    int firstPage = 1, lastPage = INT_MAX;
    if (isChecked(kPageRange)) {
        firstPage = intValue(kFromPage);
        lastPage = intValue(kToPage);
    }

    RemoveOld(textPath);
    int written = kBookTextWriteFailed;
    {
        File file(std::fopen(textPath.c_str(), "wb"));
        if (!file) return false; // the next book is tried
        written = WriteBookTextFile(RunDjvusedKeepingAlive, bookPath(index), firstPage, lastPage, file.get());
        if (std::fclose(file.release()) != 0 && written == kBookTextWritten) written = kBookTextWriteFailed;
    }
    if (written == kBookTextToolMissing) {
        toolMissing = true;
        return false;
    }

    if (settings.bConvertHtml) {
        File text(std::fopen(textPath.c_str(), "rb"));
        if (!text) return false;
        const std::string htmlPath = OutputFile(settings.szOutputPath, name, ".html");
        RemoveOld(htmlPath);
        File html(std::fopen(htmlPath.c_str(), "wb"));
        if (!html) return false;
        ConvertTextLayerToHtml(text.get(), html.get(), name);
        html.reset();
        const gui::CommonSettings& common = gui::AppSettings().common;
        if (settings.bZipHtml && !common.szWzipPath.empty() && !common.szWzipExt.empty())
            tools::CompressHtml(this, htmlPath);
    }
    return written == kBookTextWritten;
}

} // namespace modes
