#include "driver.h"

#include "alto_reader.h"
#include "alto_writer.h"
#include "checked_output.h"
#include "engine_ui.h"
#include "frf_file_info.h"
#include "frf_frames.h"
#include "frf_header.h"
#include "frf_result.h"
#include "hocr_reader.h"
#include "hocr_writer.h"
#include "input_file_list.h"
#include "job_options.h"
#include "lispgen.h"
#include "markup_read_ahead.h"
#include "ocr_format.h"
#include "page_numbers.h"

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

// Messages that the desktop program shows in a box and the console prints.
void ReportStartFailure(const std::string& text) {
    if (Ui().errorBox != nullptr)
        Ui().errorBox(text.c_str());
    else
        ReportMessage("\n%s", text.c_str());
}

// Offsets print as the 32-bit values they are (-1 before the first read).
unsigned long Offset(const FrfStream& stream) {
    return static_cast<uint32_t>(stream.LastReadPosition());
}

// Reads one work file into the writer; true when it was read completely.
bool ConvertFile(const std::string& path, ScriptWriter& writer) {
    JobOptions& job = Job();
    FrfContext context;
    context.writer = &writer;
    context.workPath = path;
    if (!context.stream.Open(path)) {
        // A file that cannot be read was not converted: the run must not end as a success.
        if (!job.bIgnoreUnrecognized) ReportMessage("\nCan't open file \"%s\" ", path.c_str());
        return false;
    }
    if (job.bTestOnly && !job.bQuiet) PrintOutput(stdout, "\n** File \"%s\"...", path.c_str());
    // Of files given one by one, the first message about a file names it (test
    // runs name every file already).
    job.messageFile = !job.inputFiles.empty() && !job.bTestOnly ? path : std::string();
    struct ForgetMessageFile {
        ~ForgetMessageFile() { Job().messageFile.clear(); }
    } forget;

    FrfPageStatus page = ReadFrfPage(context);
    if (page.status == FRF_OK) {
        writer.EndPage();
        if (job.bTestOnly && !job.bQuiet) PrintOutput(stdout, "\n*** OK! ***");
        return true;
    }
    // The page is closed either way, so that the script stays well-formed and
    // the next page's select does not land inside this one.
    writer.AbortPage();
    if (job.bIgnoreUnrecognized) return false;
    if (job.bQuiet) ReportMessage("\n** File \"%s\"...", path.c_str());
    const bool endOfFile = page.status == FRF_READ_FAILED;
    if (page.phase == FrfPhase::kFrames) {
        ReportMessage(endOfFile ? "\n%s Unexpected End-Of-File " : "\n%s Invalid FRF format ",
                      page.frames.label);
        ReportMessage("(%d::%d) offset=%08lX", page.frames.frameIndex, page.frames.step,
                      Offset(context.stream));
    } else {
        ReportMessage(endOfFile ? "\nUnexpected End-Of-File" : "\nInvalid FRF format");
        ReportMessage(" (%d) offset=%08lX", page.step, Offset(context.stream));
    }
    return false;
}

// Reads an hOCR or ALTO file, which may hold several pages, into the writer;
// true when every page was read. nextPageNumber gives each page its number;
// ahead, where given, has read the file already.
bool ConvertMarkupFile(const std::string& path, OcrFormat format, ScriptWriter& writer,
                       const std::function<int()>& nextPageNumber, bool& stopped,
                       const std::function<bool(OcrFileContext&)>& ahead) {
    JobOptions& job = Job();
    if (job.bTestOnly && !job.bQuiet) PrintOutput(stdout, "\n** File \"%s\"...", path.c_str());
    bool named = false;
    OcrFileContext context;
    context.writer = &writer;
    context.nextPageNumber = nextPageNumber;
    context.resolution = job.nResolution;
    context.scaleNumerator = job.nScaleLo;
    context.scaleDenominator = job.nScaleHi;
    context.imageName = [&](const std::string& image) {
        if (!job.bPrintTiffPath && !job.bPrintTiffName) return;
        WriteOutput(stdout, (job.bPrintTiffName ? ImageFileNameOnly(image) : image) + '\n');
        FlushOutput(stdout);
    };
    // One line per problem: the file, then where and what.
    context.problem = [&](const std::string& what) {
        if (job.bIgnoreUnrecognized) return;
        if (job.bQuiet && !named) ReportMessage("\n** File \"%s\"...", path.c_str());
        named = true;
        ReportMessage("\n%s: %s", path.c_str(), what.c_str());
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
    if (ok && job.bTestOnly && !job.bQuiet) PrintOutput(stdout, "\n*** OK! ***");
    return ok;
}

// Ends a run whose output could not be written: the message names the output and
// the system's reason. It goes to standard error when the failed output is the
// message stream itself (standard output in test mode).
int ReportOutputFailure() {
    const OutputFailure* failure = FirstOutputFailure();
    JobOptions& job = Job();
    std::FILE* messages = job.fpMessages;
    if (messages != nullptr && messages != stderr && failure->name == "standard output")
        job.fpMessages = stderr;
    ReportMessage("\nError writing to %s: %s", failure->name.c_str(), std::strerror(failure->error));
    job.fpMessages = messages;
    return kConversionOutputFailed;
}

} // namespace

std::string HtmlPathFor(const std::string& outputPath) {
    std::string base = outputPath;
    if (base.size() > 4 && EndsWithIgnoringCase(base, ".txt")) base.resize(base.size() - 4);
    return base + ".html";
}

int RunConversion(int testMode, int firstPosition, int lastPosition, int skipCount, const uint16_t* skipList,
                  int html) {
    JobOptions& job = Job();
    job.bTestOnly = testMode;
    if (testMode) html = 0;
    CheckJobOptions();
    StartOutputRun();
    if (!OpenScriptOutput()) return kConversionNotStarted;
    if (!job.szOutputPath.empty()) NameOutput(job.fpScript, job.szOutputPath);

    InputFileList files = job.inputFiles.empty() ? InputFileList(job.szInputSpec, firstPosition, lastPosition)
                                                 : InputFileList(job.inputFiles);
    if (!files.Ok()) {
        ReportStartFailure("Error processing file name \"" + job.szInputSpec + "\" ");
        CloseUnlessStandard(job.fpScript);
        return kConversionNotStarted;
    }
    if (files.Count() == 0) {
        ReportStartFailure("No files specified in list \"" + job.szInputSpec + "\" ");
        CloseUnlessStandard(job.fpScript);
        return kConversionNotStarted;
    }

    std::FILE* htmlStream = nullptr;
    if (html) {
        const std::string htmlPath = HtmlPathFor(job.szOutputPath);
        htmlStream = std::fopen(htmlPath.c_str(), "w");
        NameOutput(htmlStream, htmlPath);
        if (htmlStream == nullptr) {
            ReportStartFailure("**** HTML file not created ***");
            CloseUnlessStandard(job.fpScript);
            return kConversionNotStarted;
        }
    }
    if (job.bPrintTiffPath || job.bPrintTiffName || job.bDumpPictures || job.bDumpPicturesToFile) {
        CloseUnlessStandard(job.fpScript);
        job.fpScript = nullptr;
        job.bSuppressScript = 0;
    }

    auto writer =
        std::make_unique<ScriptWriter>(job.fpScript, job.bSuppressScript != 0, job.bJoinHyphens != 0,
                                       htmlStream, job.szOutputPath, job.bDirectUtf8 != 0, job.nTextLevel);
    writer->SetPlainUtf8(job.bPlainUtf8 != 0);
    if (Ui().setPageTotal != nullptr) Ui().setPageTotal(files.Count());

    // hOCR and ALTO beside the script, of the pages the script holds.
    std::FILE* hocrStream = nullptr;
    std::FILE* altoStream = nullptr;
    std::unique_ptr<PageLayoutSink> hocrWriter, altoWriter;
    const bool layoutOutputs = !job.bTestOnly && job.fpScript != nullptr;
    for (auto [path, stream] : {std::pair{&job.szHocrPath, &hocrStream}, {&job.szAltoPath, &altoStream}}) {
        if (!layoutOutputs || path->empty()) continue;
        *stream = std::fopen(path->c_str(), "w");
        if (*stream == nullptr) {
            ReportMessage("\n%s: cannot be created: %s", path->c_str(), std::strerror(errno));
            CloseOutput(hocrStream);
            CloseUnlessStandard(job.fpScript);
            return kConversionNotStarted;
        }
        NameOutput(*stream, *path);
    }
    if (hocrStream != nullptr)
        writer->AddLayoutSink((hocrWriter = std::make_unique<HocrWriter>(hocrStream)).get());
    if (altoStream != nullptr)
        writer->AddLayoutSink((altoWriter = std::make_unique<AltoWriter>(altoStream)).get());

    // Closing is the last write: a failure there (a full disk) fails the run too.
    // Standard output is flushed when the run wrote to it (the script, image
    // names, the picture dump or the test report).
    auto closeStreams = [&] {
        CloseOutput(job.fpScript);
        CloseOutput(job.fpPictures);
        CloseOutput(hocrStream);
        CloseOutput(altoStream);
        if (OutputWritten(stdout)) FlushOutput(stdout);
    };
    // The writer finishes (no "save" after a failed write); a failed write
    // outranks every other result.
    auto finishRun = [&](int result) {
        writer->Finish();
        closeStreams();
        return FirstOutputFailure() != nullptr ? ReportOutputFailure() : result;
    };
    if (job.bDumpPictures) {
        job.fpPictures = stdout;
    } else if (job.bDumpPicturesToFile) {
        job.fpPictures = std::fopen(job.szPictureDumpPath.c_str(), "w");
        NameOutput(job.fpPictures, job.szPictureDumpPath);
        if (job.fpPictures == nullptr) {
            ReportMessage("\nError create picture dump file");
            CloseUnlessStandard(job.fpScript);
            return kConversionNotStarted;
        }
    }

    std::vector<std::string> paths;
    for (std::string path; files.Next(path);) paths.push_back(path);
    // hOCR and ALTO files are read ahead on every core the run may use.
    std::unique_ptr<MarkupReadAhead> ahead;
    const int readers = std::min<std::size_t>(MarkupReadingThreads(), paths.size());
    if (readers >= 2) ahead = std::make_unique<MarkupReadAhead>(paths, job.nResolution, readers);

    int result = kConversionOk;
    int pageCounter = job.nFirstPage - 1;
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
        if (Ui().stepPage != nullptr && Ui().stepPage() == 0) {
            return finishRun(kConversionStopped);
        }
        if (job.bPagesFromNames)
            pageCounter = PageNumberFromName(path);
        else
            NextPageNumber(pageCounter, skipCount, skipList);
        job.nPageNumber = pageCounter;
        if (job.nPageNumber <= 0) {
            ReportMessage("\n**** page number not specified ***");
            return finishRun(kConversionFileFailed);
        }
        const OcrFormat format = ahead ? ahead->Format(index) : OcrFormatOfFile(path);
        if (format == OcrFormat::kWorkFile) {
            if (!ConvertFile(path, *writer)) result = kConversionFileFailed;
        } else {
            // The pages after a file's first take the numbers that follow it.
            bool first = true;
            auto nextPageNumber = [&] {
                if (!first) {
                    if (job.bPagesFromNames)
                        ++pageCounter;
                    else
                        NextPageNumber(pageCounter, skipCount, skipList);
                    job.nPageNumber = pageCounter;
                }
                first = false;
                return job.nPageNumber;
            };
            bool stopped = false;
            std::function<bool(OcrFileContext&)> replay;
            if (ahead) replay = [&](OcrFileContext& context) { return ahead->Replay(index, context); };
            if (!ConvertMarkupFile(path, format, *writer, nextPageNumber, stopped, replay))
                result = kConversionFileFailed;
            if (stopped) {
                ReportMessage("\n**** page number not specified ***");
                return finishRun(kConversionFileFailed);
            }
        }
        if (FirstOutputFailure() != nullptr) break; // the rest would be lost as well
    }
    return finishRun(result);
}

} // namespace engine
