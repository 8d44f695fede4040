/*
 * Writes one book's extracted files. ExtractBookFiles has WriteBookTextFile fill a work file with
 * the book's text layer through the given djvused run, and renames it to "<name>.txt" only when it
 * is finished and the run was not cancelled. Each HTML, hOCR or ALTO file that was asked for is
 * then converted from that committed text file by BookWriter::WriteFrom, which also writes to a
 * work file and commits it last. A failed extra file is added to the result's failures and the
 * other files are still tried; a cancel, a missing tool, an unreadable book or a failed text write
 * ends the book before any extra file.
 */
#include "modes/book_extraction.h"

#include "modes/text_layer_html.h"
#include "modes/text_layer_layout.h"

#include "engine/alto_writer.h"
#include "engine/hocr_writer.h"

#include "tools/djvused_reason.h"
#include "tools/process_runner.h"
#include "tools/tool_location.h"
#include "tools/work_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace modes {
namespace {

// The deleter lets a File close itself on every early return; WriteFrom releases its output before
// calling fclose so that it can see the close error.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The converter's report without the blank lines around it.
std::string Trimmed(const std::string& text) {
    // Example: "\n  ok\n" gives first 3 and last 4, so the result is "ok". Text made only of
    // blanks and line breaks gives an empty string.
    const std::size_t first = text.find_first_not_of("\n\r ");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of("\n\r ") - first + 1);
}

// A null token means the book cannot be cancelled.
bool Cancelled(const tools::CancelToken* cancel) {
    return cancel && cancel->Cancelled();
}

// What a converter printed about its input, kept for the message.
class Report {
  public:
    // open_memstream receives the addresses of text_ and size_. Those members are declared before
    // stream_, so their initializers run first and cannot overwrite what the stream sets up.
    Report() : stream_(open_memstream(&text_, &size_)) {}
    ~Report() {
        if (stream_) std::fclose(stream_);
        std::free(text_);
    }
    // Copying is blocked because the stream keeps the addresses of this object's own members.
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;
    // If open_memstream failed, the converter writes to stderr instead, and Take returns an empty
    // report.
    std::FILE* Stream() const { return stream_ ? stream_ : stderr; }
    // Closing the stream flushes it and fixes text_ and size_ to the final buffer. Text is read
    // only after the close, because output that has not been flushed would be missing.
    std::string Take() {
        if (stream_) std::fclose(stream_);
        stream_ = nullptr;
        return text_ ? std::string(text_, size_) : std::string();
    }

  private:
    char* text_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_;
};

// Adds failures to the caller's BookExtraction through a reference, so it must not outlive that
// result.
class BookWriter {
  public:
    BookWriter(const tools::CancelToken* cancel, BookExtraction& result) : cancel_(cancel), result_(result) {}

    // Converts the text file into another file with `convert`; false (and noted)
    // when it failed.
    template <typename Convert>
    bool WriteFrom(const std::string& textPath, const std::string& path, const char* suffix, Convert convert,
                   ExtractFailure failure);

    void Note(ExtractProblem problem, std::vector<std::string> values) {
        result_.failures.push_back({problem, std::move(values)});
    }

  private:
    const tools::CancelToken* cancel_;
    BookExtraction& result_;
};

// The steps run in this order: open the source, write to a work file, check for write errors,
// check the converter's result, check for a cancel, then commit. A write error is reported even
// when the converter also failed.
template <typename Convert>
bool BookWriter::WriteFrom(const std::string& textPath, const std::string& path, const char* suffix,
                           Convert convert, ExtractFailure failure) {
    File text(std::fopen(textPath.c_str(), "rb"));
    // A text file that cannot be opened is reported under the target path, because that is the
    // file that was not written.
    if (!text) {
        Note(ExtractProblem::CannotWriteFile, {path, tools::SystemReason(errno)});
        return false;
    }
    // The work file goes in the target's own folder, so the commit only renames the file within
    // that folder.
    tools::WorkFile work(tools::FolderOf(path), suffix);
    File out(work.Path().empty() ? nullptr : std::fopen(work.Path().c_str(), "wb"));
    if (!out) {
        Note(ExtractProblem::CannotWriteFile, {path, tools::SystemReason(errno)});
        return false;
    }
    // The converter's report goes into the message, not to a console nobody reads.
    Report report;
    const int converted = convert(text.get(), out.get(), report.Stream());
    const std::string reportText = report.Take();
    // ferror has to be read before fclose, because a closed stream cannot be queried. errno is
    // saved straight after fclose, before any other call can change it. A write error with no
    // close error is reported as EIO.
    const bool writeError = std::ferror(out.get()) != 0;
    const int closeError = std::fclose(out.release()) != 0 ? errno : 0;
    if (writeError || closeError != 0) {
        Note(ExtractProblem::CannotWriteFile,
             {path, tools::SystemReason(closeError != 0 ? closeError : EIO)});
        return false;
    }
    // The converter's report, trimmed, becomes the last value of the failure it was given.
    if (converted != 0) {
        failure.values.push_back(Trimmed(reportText));
        result_.failures.push_back(std::move(failure));
        return false;
    }
    // A cancel adds no note; the caller reports the cancel from the token.
    if (Cancelled(cancel_)) return false;
    if (!work.Commit(path)) {
        Note(ExtractProblem::CannotWriteFile, {path, tools::SystemReason(errno)});
        return false;
    }
    return true;
}

} // namespace

// Examples: ("out", "b", ".txt") gives "out/b.txt", "out/" gives the same result, and an empty
// folder gives "b.txt".
std::string OutputFile(const std::string& folder, const std::string& name, const char* ending) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + name + ending;
}

BookExtraction ExtractBookFiles(const ExtractOptions& options, const std::string& book,
                                const std::string& name, const DjvusedRun& run,
                                const tools::CancelToken* cancel) {
    BookExtraction result;
    BookWriter writer(cancel, result);
    const std::string textPath = OutputFile(options.outputFolder, name, ".txt");

    // The text is written under a name of its own and takes the file's name only
    // when it is complete: a failure or a crash never leaves half a file there.
    tools::WorkFile work(tools::FolderOf(textPath), ".txt");
    if (work.Path().empty()) {
        writer.Note(ExtractProblem::CannotWriteFile, {textPath, tools::SystemReason(errno)});
        return result;
    }
    BookTextProblems problems;
    int written = kBookTextWriteFailed;
    {
        File file(std::fopen(work.Path().c_str(), "wb"));
        if (!file) {
            writer.Note(ExtractProblem::CannotWriteFile, {textPath, tools::SystemReason(errno)});
            return result;
        }
        written = WriteBookTextFile(run, book, options.firstPage, options.lastPage, file.get(),
                                    ExtractWay::OneRun, nullptr, kBookTextOutputLimit, &problems);
        // A close error replaces only a success, so an earlier failure keeps its own reason.
        if (std::fclose(file.release()) != 0 && written == kBookTextWritten) {
            written = kBookTextWriteFailed;
            problems.reason = tools::SystemReason(errno);
        }
    }
    // A cancelled run may have left pages out: the book counts as not done.
    if (Cancelled(cancel)) {
        // The cancel is checked before the write result, so a cancelled book reports neither a
        // missing tool nor a failure, and its text is never committed.
        result.cancelled = true;
        return result;
    }
    switch (written) {
    case kBookTextToolMissing:
        result.toolMissing = true;
        return result;
    case kBookTextUnreadable:
        writer.Note(ExtractProblem::CannotReadBook, {book, problems.reason});
        return result;
    case kBookTextWriteFailed:
        writer.Note(ExtractProblem::CannotWriteFile, {textPath, problems.reason});
        return result;
    // Any other result, including a text with unread pages, goes on to the commit.
    default:
        break;
    }
    if (!work.Commit(textPath)) {
        writer.Note(ExtractProblem::CannotWriteFile, {textPath, tools::SystemReason(errno)});
        return result;
    }
    // Unread pages still leave the text file in place, but the book is not whole and the note
    // lists those pages.
    bool whole = problems.unreadPages.empty();
    if (!whole)
        writer.Note(ExtractProblem::PagesNotRead,
                    {PageListText(problems.unreadPages), book, problems.reason});

    // Each conversion reads the committed textPath, so none runs before the commit. A failed
    // conversion clears whole but does not stop the next one.
    if (options.html) {
        const std::string htmlPath = OutputFile(options.outputFolder, name, ".html");
        const bool html = writer.WriteFrom(textPath, htmlPath, ".html",
                                           [&](std::FILE* text, std::FILE* out, std::FILE* errors) {
                                               return ConvertTextLayerToHtml(text, out, name, errors);
                                           },
                                           {ExtractProblem::HtmlConversionFailed, {textPath}});
        if (html)
            result.htmlPath = htmlPath;
        else
            whole = false;
    }
    if (options.hocr && !writer.WriteFrom(textPath, OutputFile(options.outputFolder, name, ".hocr"), ".hocr",
                                          [&](std::FILE* text, std::FILE* out, std::FILE* errors) {
                                              // Each conversion gets a new OutputRecord that lives
                                              // only inside this lambda.
                                              engine::OutputRecord output;
                                              engine::HocrWriter sink(output, out);
                                              return ConvertTextLayerToLayout(text, sink, name, errors);
                                          },
                                          {ExtractProblem::MarkupConversionFailed, {"hOCR", textPath}}))
        whole = false;
    if (options.alto && !writer.WriteFrom(textPath, OutputFile(options.outputFolder, name, ".xml"), ".xml",
                                          [&](std::FILE* text, std::FILE* out, std::FILE* errors) {
                                              engine::OutputRecord output;
                                              engine::AltoWriter sink(output, out);
                                              return ConvertTextLayerToLayout(text, sink, name, errors);
                                          },
                                          {ExtractProblem::MarkupConversionFailed, {"ALTO", textPath}}))
        whole = false;
    // The token is checked again because a cancel can arrive during the conversions; a cancelled
    // book is never whole.
    result.cancelled = Cancelled(cancel);
    result.whole = whole && !result.cancelled;
    return result;
}

// The token is captured by reference, so it must outlive the returned function. The djvused folder
// is looked up once, when the function is made.
DjvusedRun DjvusedRunWithToken(const tools::CancelToken& cancel) {
    return [&cancel, directory = tools::DjvusedDirectory()](
               const std::vector<std::string>& arguments, std::size_t outputLimit,
               std::optional<std::string>& output, bool* outputCut) {
        // The outputs are cleared first, so a call cancelled before it starts returns no output
        // left from an earlier call.
        output.reset();
        if (outputCut) *outputCut = false;
        if (cancel.Cancelled()) return tools::kToolCancelled;
        // The token also goes to RunTool, so a cancel can end a run that is already going.
        tools::ToolResult result =
            tools::RunTool({directory, tools::kDjvusedProgram, arguments, outputLimit}, &cancel);
        output = std::move(result.output);
        if (outputCut) *outputCut = result.outputCut;
        return result.code;
    };
}

} // namespace modes
