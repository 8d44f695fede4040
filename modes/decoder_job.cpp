// The decoding run of the decoder page: every book of the list, page by page,
// one decoder run per page, behind the decoding window.
#include "decoder_page.h"
#include "decoding_window.h"

#include "blank_tiff.h"
#include "choosers.h"
#include "disk_space.h"
#include "djvused_keeping_alive.h"
#include "enter_folder.h"
#include "file_filters.h"
#include "ids/strings.h"
#include "language_pack.h"
#include "message_format.h"
#include "message_pump.h"
#include "page_counters.h"
#include "page_image_info.h"
#include "page_names.h"
#include "page_range.h"
#include "process_runner.h"
#include "program_paths.h"
#include "project_file.h"
#include "prompter.h"
#include "pump_wait.h"
#include "run_summary.h"
#include "settings.h"
#include "text_buffer.h"
#include "work_files.h"

namespace modes {
namespace {

using namespace ids::decoder_page;
namespace window = ids::decoding_window;

constexpr char kReportSeparator[] = "\r\n-----------------------------------------";
// The size of a blank page when no earlier page image tells it.
constexpr int kBlankWidth = 1000, kBlankHeight = 2000, kBlankResolution = 300;

FreeSpaceQuery& FreeSpaceHook() {
    static FreeSpaceQuery query;
    return query;
}

std::optional<std::uint64_t> QueryFreeSpace(const std::string& folder) {
    return FreeSpaceHook() ? FreeSpaceHook()(folder) : decoder::FreeDiskSpace(folder);
}

std::string Format(int textId, const std::string& value) {
    std::string pattern = gui::LangText2(textId);
    const std::size_t at = pattern.find("%d");
    if (at != std::string::npos) pattern.replace(at, 2, value);
    return pattern;
}

// A blank page under `outputName` in the book's format, as large as the image at
// `referenceName` (the run's previous page, in whatever format it was written):
// a TIFF written here, any other format by the decoder. False when no image
// could be written.
bool WriteBlankPage(const std::string& referenceName, const std::string& outputName, const char* format,
                    const std::string& decoderFolder) {
    int width = -1, height = -1, resolution = -1;
    if (!decoder::ReadPageImageSize(referenceName, width, height, resolution)) {
        width = kBlankWidth;
        height = kBlankHeight;
    }
    if (resolution < 1) resolution = kBlankResolution;
    if (std::string_view(format) == "tif")
        return decoder::WriteBlankTiff(width, height, resolution, outputName) == 1;
    std::optional<std::string> printed;
    return RunToolKeepingAlive(decoderFolder, decoder::kDecoderProgram,
                               decoder::BlankPageArguments(format, width, height, resolution, outputName),
                               tools::kToolOutputLimit, printed) == tools::kToolSucceeded;
}

// The decoder's one-line reason for a failed run (its last line), without the line end.
std::string DecoderReason(const std::optional<std::string>& printed) {
    if (!printed) return {};
    std::string text = *printed;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const std::size_t lineEnd = text.find_last_of('\n');
    return lineEnd == std::string::npos ? text : text.substr(lineEnd + 1);
}

} // namespace

void SetFreeSpaceQuery(FreeSpaceQuery query) {
    FreeSpaceHook() = std::move(query);
}

void DecoderPage::stopRun() {
    if (progress_) progress_->stop();
}

int DecoderPage::OnProcess() {
    if (shown_ != -1 && book(shown_) != nullptr) ReadControls(*book(shown_));
    const std::string outputFolder = text(kOutputFolder);
    decoder::PrefixChoice naming;
    naming.prefixText = text(kPrefix);
    if (!gui::EnterFolder(outputFolder)) {
        platform::MessageBox(this, gui::LangText2(ids::text::kOutputFolderMissing),
                             gui::LangText2(ids::text::kErrorCaption),
                             platform::MbOk | platform::MbIconError);
        return 0;
    }
    // Images a killed decoder left under a temporary name go before new ones come.
    tools::RemoveLeftoverWorkFiles(outputFolder);
    acceptFrameDrops(false);
    running_ = true;
    naming.numbered = isChecked(kNameNumbered);
    naming.letters = isChecked(kNameLetters);
    createMissing_ = isChecked(kCreateMissing);

    DecodingWindow progress;
    progress.createModeless(this);
    progress_ = &progress;
    const int books = bookCount();
    progress.progressSetRange(window::kBooksBar, 0, books);
    progress.progressSetPos(window::kBooksBar, 0);
    progress.setText(window::kProcessed, "0");
    progress.setText(window::kProblems, "0");
    int processed = 0, problems = 0, lastErrorBook = 0, blankPages = 0;
    std::string lastOutputName;
    gui::TextBuffer report;
    const std::string decoderFolder = gui::GetModuleDir() + decoder::kDecoderFolder;
    const auto countProblem = [&] {
        ++problems;
        progress.setText(window::kProblems, std::to_string(problems));
    };
    const auto finish = [&](int result) {
        if (progress.exists()) progress.destroy();
        progress_ = nullptr;
        running_ = false;
        acceptFrameDrops(true);
        updateButtons();
        return result;
    };

    bool stopped = false;
    for (int k = 0; k < books && !stopped; ++k) {
        decoder::DecoderBook& b = *book(k);
        // This run's results replace those of an earlier run.
        b.MissingPages.clear();
        b.nLastPage = b.nProcessed = b.nBlankPages = 0;
        b.szPrefix = decoder::BookImagePrefix(naming, k, listText(kBooks, k));
        int count = 0;
        std::optional<std::string> output;
        if (tools::GetDjvupages(b.szBookPath, count, output) < 1 || count == 0) {
            count = -1;
            report.Append(("\r\n" + gui::LangText2(ids::text::kNoPageCountLine)).c_str());
            report.Append(("\r\n   " + b.szBookPath).c_str());
            report.Append(kReportSeparator);
            countProblem();
        }
        decoder::PageRangeWalker range;
        int page = 0;
        if (count != -1) {
            int pages = 0;
            range.ResetPageRange(b.szPageRange);
            while (range.GetNextPage(count, page)) ++pages;
            progress.progressSetRange(window::kPageBar, 0, pages);
        }
        range.ResetPageRange(b.szPageRange);
        page = 0;
        progress.setText(window::kFileName, b.szBookPath);
        progress.setText(window::kFileNumber, std::to_string(k + 1) + "/" + std::to_string(books));
        progress.progressSetPos(window::kPageBar, 0);
        const char* format = decoder::OutFormatText(b);
        while (range.GetNextPage(count, page)) {
            progress.setText(window::kPageNumber,
                             std::to_string(page) + "/" +
                                 (count == -1 ? std::string("????") : std::to_string(count)));
            const std::string outputName = decoder::PageImageName(outputFolder, b.szPrefix, page, format);
            std::optional<std::string> toolOutput;
            const int result = RunToolKeepingAlive(decoderFolder, decoder::kDecoderProgram,
                                                   decoder::DecoderArguments(b, page, outputName),
                                                   tools::kToolOutputLimit, toolOutput);
            if (result > 0) {
                b.nLastPage = page;
                ++b.nProcessed;
                progress.setText(window::kProcessed, std::to_string(++processed));
            } else if (result == tools::kToolNotStarted) {
                platform::MessageBox(this, gui::LangText2(ids::text::kDecoderMissing),
                                     gui::LangText2(ids::text::kErrorCaption),
                                     platform::MbOk | platform::MbIconError);
                return finish(0);
            } else {
                // A book of unknown length ends where the decoder fails.
                if (count == -1 && result != tools::kToolFault) break;
                countProblem();
                // Without an earlier image (the run's first page failed) the blank page
                // takes the default size, so that no page goes missing from the folder.
                // A page with a blank image is not missing: the OCR program reads the
                // blank image as a page, so the page keeps its place in the project.
                const bool blank =
                    createMissing_ && WriteBlankPage(lastOutputName, outputName, format, decoderFolder);
                int status = result == tools::kToolFault ? tools::kToolFault : 0;
                if (blank) {
                    b.nLastPage = page;
                    ++b.nBlankPages;
                    ++blankPages;
                } else if (b.MissingPages.size() < decoder::kMaxMissingPages) {
                    b.MissingPages.push_back(static_cast<std::int16_t>(page));
                } else {
                    status = tools::kToolCancelled;
                }
                if (k != lastErrorBook) report.Append(kReportSeparator);
                if (status == tools::kToolCancelled) {
                    report.Append(("\r\n" + gui::LangText2(ids::text::kManyPagesMissingLine)).c_str());
                    report.Append(("\r\n***     " + b.szBookPath).c_str());
                } else if (status == tools::kToolFault) {
                    report.Append(("\r\n" + Format(ids::text::kPageFaultLine, std::to_string(page))).c_str());
                    report.Append(("\r\n" + gui::LangText2(ids::text::kWhenExtractingLine)).c_str());
                    report.Append(("\r\n    " + b.szBookPath).c_str());
                } else {
                    // The decoder's reason tells a page it could not read from an
                    // image it could not write (a full disk).
                    const std::string reason = DecoderReason(toolOutput);
                    const bool notWritten = reason.starts_with(decoder::kDecoderWriteFailure);
                    report.Append(("\r\n" + Format(notWritten ? ids::text::kPageWriteErrorLine
                                                              : ids::text::kPageExtractErrorLine,
                                                   std::to_string(page)))
                                      .c_str());
                    report.Append(("\r\n    " + (notWritten ? outputName : b.szBookPath)).c_str());
                    if (!reason.empty()) report.Append(("\r\n    " + reason).c_str());
                }
                lastErrorBook = k;
            }
            lastOutputName = outputName;
            if (count != -1) progress.progressStepIt(window::kPageBar);

            if (progress.exists()) {
                const int limitIndex = std::max(0, progress.listCurrent(window::kDiskLimit));
                gui::AppSettings().decoder.nDiskLimit = limitIndex;
                const std::optional<std::uint64_t> freeBytes = QueryFreeSpace(outputFolder + "/");
                if (freeBytes && decoder::DiskLimitReached(decoder::DiskLimitBytes(limitIndex), *freeBytes))
                    progress.pause();
            }
            gui::PumpMessages();
            // The waits handle events as they come (not a pump, then a sleep),
            // so that the window and assistive tools get their answers at once.
            // Stop (or closing the window) ends a pause too.
            while (!progress.closed() && progress.paused() && !progress.stopped())
                tools::PumpMessagesFor(200);
            if (progress.closed() || progress.stopped()) {
                stopped = true;
                break;
            }
        }
        if (progress.exists()) progress.progressStepIt(window::kBooksBar);
    }

    if (problems > 0 && !progress.closed()) {
        progress.clearStop();
        progress.showReport(report.Data());
        while (!progress.closed() && !progress.stopped()) tools::PumpMessagesFor(300);
    }
    if (progress.exists()) progress.destroy();
    if (exists()) {
        // One image per decoded page, and a blank one for each page put in place of a failed one.
        RunSummary summary{stopped ? -1 : books, processed, processed + blankPages, problems};
        summary.stopped = stopped;
        ShowRunSummary(summary);
    }
    enable(kSaveProject, processed > 0);
    if (processed > 0 &&
        platform::MessageBox(this, gui::LangText(ids::text::kSaveProjectQuestion),
                             gui::LangText2(ids::text::kDecoderPageTitle),
                             platform::MbYesNo | platform::MbIconQuestion) == platform::IdYes)
        SaveProjectFile();
    return finish(stopped ? 0 : 1);
}

void DecoderPage::SaveProjectFile() {
    std::string file;
    if (!gui::ChooseSaveFile(this, ids::text::kChooseProjectSaveFile, "", file,
                             {gui::DecoderProjectsFilter(), gui::AllFilesFilter()}, "dprj"))
        return;
    if (bookCount() == 0) return;
    const auto error = [this](const std::string& text) {
        platform::MessageBox(this, text, gui::LangText2(ids::text::kErrorCaption),
                             platform::MbOk | platform::MbIconError);
    };
    // A book left out would hand its pages' text to the books after it: a path
    // the file cannot hold stops the save before anything is written.
    for (int i = 0; i < bookCount(); ++i) {
        const decoder::DecoderBook& b = *book(i);
        if (b.nLastPage > 0 && (decoder::HoldsLineBreak(b.szBookPath) || decoder::HoldsLineBreak(b.szPrefix)))
            return error(
                tools::FormatMessage(gui::LangText(ids::text::kProjectPathLineBreak), {b.szBookPath}));
    }
    decoder::DecoderProjectFile project;
    if (!project.Create(file))
        return error(gui::LangText2(ids::text::kCannotCreateProject) + "\n\n" + file + "\n" +
                     project.Reason());
    for (int i = 0; i < bookCount(); ++i) {
        const decoder::DecoderBook& b = *book(i);
        if (b.nLastPage <= 0) continue;
        std::vector<std::uint16_t> missing(b.MissingPages.begin(), b.MissingPages.end());
        project.WriteRecord(b.szBookPath, b.nLastPage, missing, b.szPrefix, b.nProcessed);
    }
    // A write that failed on the way shows when the file is closed.
    if (!project.Close())
        error(tools::FormatMessage(gui::LangText(ids::text::kProjectNotSaved), {file, project.Reason()}));
}

} // namespace modes
