#include "engine/driver.h"

#include "engine/alto_reader.h"
#include "engine/alto_writer.h"
#include "engine/ascii_case.h"
#include "engine/checked_output.h"
#include "engine/frf_file_info.h"
#include "engine/frf_frames.h"
#include "engine/frf_header.h"
#include "engine/frf_result.h"
#include "engine/hocr_reader.h"
#include "engine/hocr_writer.h"
#include "engine/input_file_list.h"
#include "engine/markup_read_ahead.h"
#include "engine/ocr_format.h"
#include "engine/page_numbers.h"
#include "engine/script_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

bool EndsWithIgnoringCase(const std::string& text, const std::string& tail) {
    if (text.size() < tail.size()) return false;
    return CompareIgnoringAsciiCase(text.substr(text.size() - tail.size()), tail) == 0;
}

// Closes a stream unless it is standard output or standard error.
void CloseUnlessStandard(std::FILE*& stream) {
    if (stream != nullptr && stream != stdout && stream != stderr) std::fclose(stream);
    stream = nullptr;
}

// Offsets print as the 32-bit values they are (-1 before the first read).
unsigned long Offset(const FrfStream& stream) {
    return static_cast<uint32_t>(stream.LastReadPosition());
}

// Passes everything on to the caller's sink; while a file is set, the first
// message names that file first (for work files given one by one).
class FileNamingSink : public ConversionSink {
  public:
    explicit FileNamingSink(ConversionSink& sink) : sink_(sink) {}
    void NameFileFirst(const std::string& path) { file_ = path; }
    void Message(const std::string& text) override {
        if (!file_.empty()) {
            sink_.Message("\n** File \"" + file_ + "\"...");
            file_.clear();
        }
        sink_.Message(text);
    }
    void Failure(const std::string& text) override { sink_.Failure(text); }
    void OutputFailure(const std::string& text, bool onStandardOutput) override {
        sink_.OutputFailure(text, onStandardOutput);
    }
    void Progress(int file, int files) override { sink_.Progress(file, files); }
    bool Cancelled() override { return sink_.Cancelled(); }

  private:
    ConversionSink& sink_;
    std::string file_;
};

// Reads one work file into the writer as page pageNumber; true when it was read completely.
bool ConvertFile(const std::string& path, int pageNumber, const ConversionJob& job, ScriptWriter& writer,
                 OutputRecord& output, std::FILE* pictures, ConversionSink& sink) {
    FileNamingSink messages(sink);
    FrfContext context;
    context.writer = &writer;
    context.workPath = path;
    context.options.pageNumber = pageNumber;
    context.options.scaleNumerator = job.scaleNumerator;
    context.options.scaleDenominator = job.scaleDenominator;
    context.options.ignoreUnrecognized = job.ignoreUnrecognized;
    context.options.imageNames = job.imageNames;
    context.options.pictures = pictures;
    context.options.output = &output;
    context.options.sink = &messages;
    if (!context.stream.Open(path)) {
        // A file that cannot be read was not converted: the run must not end as a success.
        if (!job.ignoreUnrecognized) sink.Report("\nCan't open file \"%s\" ", path.c_str());
        return false;
    }
    if (job.testOnly && !job.quiet) output.Print(stdout, "\n** File \"%s\"...", path.c_str());
    // Of files given one by one, the first message about a file names it (test
    // runs name every file already).
    if (!job.inputFiles.empty() && !job.testOnly) messages.NameFileFirst(path);

    FrfPageStatus page = ReadFrfPage(context);
    if (page.status == FRF_OK) {
        writer.EndPage();
        if (job.testOnly && !job.quiet) output.Print(stdout, "\n*** OK! ***");
        return true;
    }
    // The page is closed either way, so that the script stays well-formed and
    // the next page's select does not land inside this one.
    writer.AbortPage();
    if (job.ignoreUnrecognized) return false;
    if (job.quiet) messages.Report("\n** File \"%s\"...", path.c_str());
    const bool endOfFile = page.status == FRF_READ_FAILED;
    if (page.phase == FrfPhase::kFrames) {
        messages.Report(endOfFile ? "\n%s Unexpected End-Of-File " : "\n%s Invalid FRF format ",
                        page.frames.label);
        messages.Report("(%d::%d) offset=%08lX", page.frames.frameIndex, page.frames.step,
                        Offset(context.stream));
    } else {
        messages.Report(endOfFile ? "\nUnexpected End-Of-File" : "\nInvalid FRF format");
        messages.Report(" (%d) offset=%08lX", page.step, Offset(context.stream));
    }
    return false;
}

// Reads an hOCR or ALTO file, which may hold several pages, into the writer;
// true when every page was read. nextPageNumber gives each page its number;
// ahead, where given, has read the file already.
bool ConvertMarkupFile(const std::string& path, OcrFormat format, const ConversionJob& job,
                       ScriptWriter& writer, OutputRecord& output, const std::function<int()>& nextPageNumber,
                       ConversionSink& sink, bool& stopped,
                       const std::function<bool(OcrFileContext&)>& ahead) {
    if (job.testOnly && !job.quiet) output.Print(stdout, "\n** File \"%s\"...", path.c_str());
    bool named = false;
    OcrFileContext context;
    context.writer = &writer;
    context.nextPageNumber = nextPageNumber;
    context.resolution = job.resolution;
    context.scaleNumerator = job.scaleNumerator;
    context.scaleDenominator = job.scaleDenominator;
    context.imageName = [&](const std::string& image) {
        if (job.imageNames == ImageNames::kNone) return;
        output.Write(stdout,
                     (job.imageNames == ImageNames::kFileNameOnly ? ImageFileNameOnly(image) : image) + '\n');
        output.Flush(stdout);
    };
    // One line per problem: the file, then where and what.
    context.problem = [&](const std::string& what) {
        if (job.ignoreUnrecognized) return;
        if (job.quiet && !named) sink.Report("\n** File \"%s\"...", path.c_str());
        named = true;
        sink.Report("\n%s: %s", path.c_str(), what.c_str());
    };
    int pages = 0;
    auto countPages = context.nextPageNumber;
    context.nextPageNumber = [&] {
        ++pages;
        return countPages();
    };
    const bool ok = ahead                        ? ahead(context)
                    : format == OcrFormat::kAlto ? ReadAltoFile(path, context)
                                                 : ReadHocrFile(path, context);
    stopped = context.stopped;
    if (stopped) return false;
    if (ok && pages == 0) {
        context.problem(format == OcrFormat::kAlto ? "holds no page (Page)" : "holds no page (ocr_page)");
        return false;
    }
    if (ok && job.testOnly && !job.quiet) output.Print(stdout, "\n*** OK! ***");
    return ok;
}

// Ends a run whose output could not be written: the message names the output and
// the system's reason.
int ReportOutputFailure(const OutputRecord& output, ConversionSink& sink) {
    const OutputFailure* failure = output.FirstFailure();
    sink.OutputFailure("\nError writing to " + failure->name + ": " + std::strerror(failure->error),
                       failure->name == "standard output");
    return kConversionOutputFailed;
}

// The script, or null in a test run; false (with the reason told) when it cannot be created.
bool OpenScript(const ConversionJob& job, OutputRecord& output, ConversionSink& sink, std::FILE*& script) {
    script = nullptr;
    if (job.outputPath.empty()) {
        script = stdout;
        return true;
    }
    if (job.testOnly) return true;
    std::remove(job.outputPath.c_str());
    script = std::fopen(job.outputPath.c_str(), "w");
    if (script == nullptr) {
        sink.Failure("**** file not created ***");
        return false;
    }
    output.Name(script, job.outputPath);
    return true;
}

} // namespace

std::string HtmlPathFor(const std::string& outputPath) {
    std::string base = outputPath;
    if (base.size() > 4 && EndsWithIgnoringCase(base, ".txt")) base.resize(base.size() - 4);
    return base + ".html";
}

int RunConversion(const ConversionJob& job, ConversionSink& sink) {
    // A test run writes nothing but its report.
    bool suppressScript = job.testOnly;
    const bool html = job.html && !job.testOnly;
    // The run's one record of its outputs; the sink's messages go through it too.
    OutputRecord output;
    struct Attached {
        ConversionSink& sink;
        ~Attached() { sink.SetOutputRecord(nullptr); }
    } attached{sink};
    sink.SetOutputRecord(&output);
    std::FILE* script = nullptr;
    if (!OpenScript(job, output, sink, script)) return kConversionNotStarted;

    InputFileList files = job.inputFiles.empty()
                              ? InputFileList(job.inputSpec, job.firstPosition, job.lastPosition)
                              : InputFileList(job.inputFiles);
    if (!files.Ok()) {
        sink.Failure("Error processing file name \"" + job.inputSpec + "\" ");
        CloseUnlessStandard(script);
        return kConversionNotStarted;
    }
    if (files.Count() == 0) {
        sink.Failure("No files specified in list \"" + job.inputSpec + "\" ");
        CloseUnlessStandard(script);
        return kConversionNotStarted;
    }

    std::FILE* htmlStream = nullptr;
    if (html) {
        const std::string htmlPath = HtmlPathFor(job.outputPath);
        htmlStream = std::fopen(htmlPath.c_str(), "w");
        output.Name(htmlStream, htmlPath);
        if (htmlStream == nullptr) {
            sink.Failure("**** HTML file not created ***");
            CloseUnlessStandard(script);
            return kConversionNotStarted;
        }
    }
    // Image names and the picture dump take the place of the script.
    if (job.imageNames != ImageNames::kNone || job.pictureDump != PictureDump::kNone) {
        CloseUnlessStandard(script);
        suppressScript = false;
    }

    auto writer = std::make_unique<ScriptWriter>(output, script, suppressScript, job.joinHyphens, htmlStream,
                                                 job.outputPath, job.directUtf8, job.textLevel);
    writer->SetPlainUtf8(job.plainUtf8);
    sink.Progress(0, files.Count());

    // hOCR and ALTO beside the script, of the pages the script holds.
    std::FILE* hocrStream = nullptr;
    std::FILE* altoStream = nullptr;
    std::unique_ptr<PageLayoutSink> hocrWriter, altoWriter;
    const bool layoutOutputs = !job.testOnly && script != nullptr;
    for (auto [path, stream] : {std::pair{&job.hocrPath, &hocrStream}, {&job.altoPath, &altoStream}}) {
        if (!layoutOutputs || path->empty()) continue;
        *stream = std::fopen(path->c_str(), "w");
        if (*stream == nullptr) {
            sink.Report("\n%s: cannot be created: %s", path->c_str(), std::strerror(errno));
            output.Close(hocrStream);
            CloseUnlessStandard(script);
            return kConversionNotStarted;
        }
        output.Name(*stream, *path);
    }
    if (hocrStream != nullptr)
        writer->AddLayoutSink((hocrWriter = std::make_unique<HocrWriter>(output, hocrStream)).get());
    if (altoStream != nullptr)
        writer->AddLayoutSink((altoWriter = std::make_unique<AltoWriter>(output, altoStream)).get());

    std::FILE* pictures = nullptr;
    // Closing is the last write: a failure there (a full disk) fails the run too.
    // Standard output is flushed when the run wrote to it (the script, image
    // names, the picture dump or the test report).
    auto closeStreams = [&] {
        output.Close(script);
        output.Close(pictures);
        output.Close(hocrStream);
        output.Close(altoStream);
        if (output.Written(stdout)) output.Flush(stdout);
    };
    // The writer finishes (no "save" after a failed write); a failed write
    // outranks every other result.
    auto finishRun = [&](int result) {
        writer->Finish();
        closeStreams();
        return output.FirstFailure() != nullptr ? ReportOutputFailure(output, sink) : result;
    };
    if (job.pictureDump == PictureDump::kStandardOutput) {
        pictures = stdout;
    } else if (job.pictureDump == PictureDump::kFile) {
        pictures = std::fopen(job.picturePath.c_str(), "w");
        output.Name(pictures, job.picturePath);
        if (pictures == nullptr) {
            sink.Report("\nError create picture dump file");
            CloseUnlessStandard(script);
            return kConversionNotStarted;
        }
    }

    const int skipCount = static_cast<int>(job.skippedPages.size());
    const uint16_t* skipList = job.skippedPages.data();
    std::vector<std::string> paths;
    for (std::string path; files.Next(path);) paths.push_back(path);
    // hOCR and ALTO files are read ahead on every core the run may use.
    std::unique_ptr<MarkupReadAhead> ahead;
    const int readers = static_cast<int>(std::min<std::size_t>(MarkupReadingThreads(), paths.size()));
    if (readers >= 2) ahead = std::make_unique<MarkupReadAhead>(paths, job.resolution, readers);

    int result = kConversionOk;
    int pageNumber = job.firstPage - 1;
    int fileNumber = 0;
    for (std::size_t index = 0; index < paths.size(); ++index) {
        const std::string& path = paths[index];
        // The file is done with whichever way its turn ends.
        struct Done {
            MarkupReadAhead* ahead;
            std::size_t index;
            ~Done() {
                if (ahead != nullptr) ahead->Done(index);
            }
        } done{ahead.get(), index};
        sink.Progress(++fileNumber, files.Count());
        if (sink.Cancelled()) return finishRun(kConversionStopped);
        if (job.pagesFromNames)
            pageNumber = PageNumberFromName(path);
        else
            NextPageNumber(pageNumber, skipCount, skipList);
        if (pageNumber <= 0) {
            sink.Report("\n**** page number not specified ***");
            return finishRun(kConversionFileFailed);
        }
        const OcrFormat format = ahead ? ahead->Format(index) : OcrFormatOfFile(path);
        if (format == OcrFormat::kWorkFile) {
            if (!ConvertFile(path, pageNumber, job, *writer, output, pictures, sink))
                result = kConversionFileFailed;
        } else {
            // The pages after a file's first take the numbers that follow it.
            bool first = true;
            auto nextPageNumber = [&] {
                if (!first) {
                    if (job.pagesFromNames)
                        ++pageNumber;
                    else
                        NextPageNumber(pageNumber, skipCount, skipList);
                }
                first = false;
                return pageNumber;
            };
            bool stopped = false;
            std::function<bool(OcrFileContext&)> replay;
            if (ahead) replay = [&](OcrFileContext& context) { return ahead->Replay(index, context); };
            if (!ConvertMarkupFile(path, format, job, *writer, output, nextPageNumber, sink, stopped, replay))
                result = kConversionFileFailed;
            if (stopped) {
                sink.Report("\n**** page number not specified ***");
                return finishRun(kConversionFileFailed);
            }
        }
        if (output.FirstFailure() != nullptr) break; // the rest would be lost as well
    }
    return finishRun(result);
}

} // namespace engine
