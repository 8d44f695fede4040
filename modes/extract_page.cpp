#include "extract_page.h"

#include "run_summary.h"

#include "book_text_extraction.h"
#include "djvused_keeping_alive.h"
#include "text_layer_html.h"
#include "text_layer_layout.h"

#include "alto_writer.h"
#include "djvused_reason.h"
#include "hocr_writer.h"
#include "work_files.h"

#include "choosers.h"
#include "configure_zip.h"
#include "enter_folder.h"
#include "ids/strings.h"
#include "language_pack.h"
#include "message_pump.h"
#include "parallel_jobs_field.h"
#include "prompter.h"
#include "settings.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <utility>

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

// The converter's report without the blank lines around it.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of("\n\r ");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of("\n\r ") - first + 1);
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
    check(kWriteHocr, settings.bWriteHocr != 0);
    check(kWriteAlto, settings.bWriteAlto != 0);
    check(kPageRange, false);
    gui::ShowParallelJobs(*this, kParallelJobs);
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
    gui::KeepParallelJobs(*this, kParallelJobs);
    acceptFrameDrops(false);
    BookListPage::onDestroy();
}

void ExtractPage::readControls() {
    gui::ExtractSettings& settings = gui::AppSettings().extract;
    settings.szOutputPath = text(kOutputFolder);
    settings.bConvertHtml = isChecked(kConvertHtml) ? 1 : 0;
    settings.bZipHtml = isChecked(kCompressHtml) ? 1 : 0;
    settings.bWriteHocr = isChecked(kWriteHocr) ? 1 : 0;
    settings.bWriteAlto = isChecked(kWriteAlto) ? 1 : 0;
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
            const gui::ExtractSettings& written = gui::AppSettings().extract;
            // The text file, and the HTML, hOCR and ALTO files asked for.
            summary.filesWritten += 1 + written.bConvertHtml + written.bWriteHocr + written.bWriteAlto;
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
    showFailures();
    summary.stopped = summary.books + summary.failures < books;
    ShowRunSummary(summary);
    return result;
}

bool ExtractPage::extractBook(int index, bool& toolMissing) {
    const gui::ExtractSettings& settings = gui::AppSettings().extract;
    const std::string name = bookName(index);
    const std::string book = bookPath(index);
    const std::string textPath = OutputFile(settings.szOutputPath, name, ".txt");
    int firstPage = 1, lastPage = INT_MAX;
    if (isChecked(kPageRange)) {
        firstPage = intValue(kFromPage);
        lastPage = intValue(kToPage);
    }

    // The text is written under a name of its own and takes the file's name only
    // when it is complete: a failure or a crash never leaves half a file there.
    tools::WorkFile work(tools::FolderOf(textPath), ".txt");
    if (work.Path().empty()) {
        noteFailure(ids::text::kCannotWriteFile, {textPath, tools::SystemReason(errno)});
        return false;
    }
    BookTextProblems problems;
    int written = kBookTextWriteFailed;
    {
        File file(std::fopen(work.Path().c_str(), "wb"));
        if (!file) {
            noteFailure(ids::text::kCannotWriteFile, {textPath, tools::SystemReason(errno)});
            return false;
        }
        written = WriteBookTextFile(RunDjvusedKeepingAlive, book, firstPage, lastPage, file.get(),
                                    ExtractWay::OneRun, nullptr, kBookTextOutputLimit, &problems);
        if (std::fclose(file.release()) != 0 && written == kBookTextWritten) {
            written = kBookTextWriteFailed;
            problems.reason = tools::SystemReason(errno);
        }
    }
    switch (written) {
    case kBookTextToolMissing:
        toolMissing = true;
        return false;
    case kBookTextUnreadable:
        noteFailure(ids::text::kCannotReadBook, {book, problems.reason});
        return false;
    case kBookTextWriteFailed:
        noteFailure(ids::text::kCannotWriteFile, {textPath, problems.reason});
        return false;
    default:
        break;
    }
    if (!work.Commit(textPath)) {
        noteFailure(ids::text::kCannotWriteFile, {textPath, tools::SystemReason(errno)});
        return false;
    }
    bool whole = problems.unreadPages.empty();
    if (!whole)
        noteFailure(ids::text::kPagesNotRead, {PageListText(problems.unreadPages), book, problems.reason});

    if (settings.bConvertHtml) {
        const std::string htmlPath = OutputFile(settings.szOutputPath, name, ".html");
        const gui::CommonSettings& common = gui::AppSettings().common;
        if (!writeHtml(textPath, htmlPath, name))
            whole = false;
        else if (settings.bZipHtml && !common.szWzipPath.empty() && !common.szWzipExt.empty())
            tools::CompressHtml(this, htmlPath);
    }
    if (settings.bWriteHocr &&
        !writeMarkup(textPath, OutputFile(settings.szOutputPath, name, ".hocr"), name, Markup::Hocr))
        whole = false;
    if (settings.bWriteAlto &&
        !writeMarkup(textPath, OutputFile(settings.szOutputPath, name, ".xml"), name, Markup::Alto))
        whole = false;
    return whole;
}

bool ExtractPage::writeHtml(const std::string& textPath, const std::string& htmlPath,
                            const std::string& name) {
    File text(std::fopen(textPath.c_str(), "rb"));
    if (!text) {
        noteFailure(ids::text::kCannotWriteFile, {htmlPath, tools::SystemReason(errno)});
        return false;
    }
    tools::WorkFile work(tools::FolderOf(htmlPath), ".html");
    File html(work.Path().empty() ? nullptr : std::fopen(work.Path().c_str(), "wb"));
    if (!html) {
        noteFailure(ids::text::kCannotWriteFile, {htmlPath, tools::SystemReason(errno)});
        return false;
    }
    // The converter's report goes into the message, not to a console nobody reads.
    char* report = nullptr;
    std::size_t reportSize = 0;
    std::FILE* errors = open_memstream(&report, &reportSize);
    const int converted = ConvertTextLayerToHtml(text.get(), html.get(), name, errors ? errors : stderr);
    if (errors) std::fclose(errors);
    const std::string reportText = report ? std::string(report, reportSize) : std::string();
    std::free(report);
    const bool writeError = std::ferror(html.get()) != 0;
    const int closeError = std::fclose(html.release()) != 0 ? errno : 0;
    if (writeError || closeError != 0) {
        noteFailure(ids::text::kCannotWriteFile,
                    {htmlPath, tools::SystemReason(closeError != 0 ? closeError : EIO)});
        return false;
    }
    if (converted != 0) {
        noteFailure(ids::text::kHtmlConversionFailed, {textPath, Trimmed(reportText)});
        return false;
    }
    if (!work.Commit(htmlPath)) {
        noteFailure(ids::text::kCannotWriteFile, {htmlPath, tools::SystemReason(errno)});
        return false;
    }
    return true;
}

bool ExtractPage::writeMarkup(const std::string& textPath, const std::string& path, const std::string& name,
                              Markup markup) {
    File text(std::fopen(textPath.c_str(), "rb"));
    if (!text) {
        noteFailure(ids::text::kCannotWriteFile, {path, tools::SystemReason(errno)});
        return false;
    }
    tools::WorkFile work(tools::FolderOf(path), markup == Markup::Hocr ? ".hocr" : ".xml");
    File out(work.Path().empty() ? nullptr : std::fopen(work.Path().c_str(), "wb"));
    if (!out) {
        noteFailure(ids::text::kCannotWriteFile, {path, tools::SystemReason(errno)});
        return false;
    }
    char* report = nullptr;
    std::size_t reportSize = 0;
    std::FILE* errors = open_memstream(&report, &reportSize);
    int converted = 0;
    if (markup == Markup::Hocr) {
        engine::HocrWriter writer(out.get());
        converted = ConvertTextLayerToLayout(text.get(), writer, name, errors ? errors : stderr);
    } else {
        engine::AltoWriter writer(out.get());
        converted = ConvertTextLayerToLayout(text.get(), writer, name, errors ? errors : stderr);
    }
    if (errors) std::fclose(errors);
    const std::string reportText = report ? std::string(report, reportSize) : std::string();
    std::free(report);
    const bool writeError = std::ferror(out.get()) != 0;
    const int closeError = std::fclose(out.release()) != 0 ? errno : 0;
    if (writeError || closeError != 0) {
        noteFailure(ids::text::kCannotWriteFile,
                    {path, tools::SystemReason(closeError != 0 ? closeError : EIO)});
        return false;
    }
    if (converted != 0) {
        noteFailure(ids::text::kMarkupConversionFailed,
                    {markup == Markup::Hocr ? "hOCR" : "ALTO", textPath, Trimmed(reportText)});
        return false;
    }
    if (!work.Commit(path)) {
        noteFailure(ids::text::kCannotWriteFile, {path, tools::SystemReason(errno)});
        return false;
    }
    return true;
}

} // namespace modes
