// A batch run: one FineReader project burned into a list of DjVu books. Each book
// takes the next run of the project's positions (its page count less its missing
// pages); that run is converted into a script of its own, the script is burned
// into the book on a copy, and a kept script then takes the book's name in the
// working folder. The conversions go one after another in the books' order on
// the calling thread; the burns run beside them, at most `jobs` at once. With one
// job every book is done before the next one begins.
//
// Everything the person sees or is asked goes through a BatchSink: the desktop
// page shows it in its windows, a run without a window records it.
#pragma once

#include "decoder/book_record.h"
#include "engine/conversion_job.h"
#include "engine/conversion_sink.h"
#include "modes/run_summary.h"
#include "tools/book_burn.h"
#include "tools/parallel_runs.h"

#include <functional>
#include <string>
#include <vector>

namespace modes {

struct BatchOptions {
    std::string projectFolder;
    // Where the scripts are written: the output folder when they are kept, else
    // the temporary folder (where they never stay).
    std::string workingFolder;
    bool keepScripts = false; // each script takes "<book's name>.txt" in workingFolder
    bool html = false;        // an HTML page beside each kept script
    bool burn = true;         // burn the scripts into the DjVu books (a PDF is never burned)
    int textLevel = 2;        // 1 lines, 2 words, 3 characters
    bool ignoreUnrecognized = false;
    bool plainHyphenation = false;
    bool directUtf8 = false;
    int startPage = 1; // the project position of the first book's first page
    int jobs = 1;      // burns at once
};

// The conversion job of the batch's choices over the whole project, writing to
// `outputPath`: page numbers from 1, files named only when they fail. Each
// book's job narrows it to its run of positions; a test pass reads it whole.
engine::ConversionJob BatchProjectJob(const BatchOptions& options, const std::string& outputPath);

struct BatchEntry {
    std::string name; // the book's name as listed: the kept script's name and the conversion's file line
    decoder::BookRecord book;
};

// One book's conversion: runs the engine, reporting through the sink given
// (messages, progress, Stop); returns the engine's result (engine::kConversion*).
using ConversionPass = std::function<int(engine::ConversionSink&)>;

class BatchSink {
  public:
    virtual ~BatchSink() = default;
    // Asked before each book: false starts no further book (the person left).
    virtual bool GoOn() = 0;
    // Runs `pass` for the book listed as `fileLine` with a sink that shows its
    // messages and progress and asks for Stop, and returns its result; any other
    // result than 0 ends the run (a Stop, or a failed pass the person has been
    // shown).
    virtual int Convert(const std::string& fileLine, const ConversionPass& pass) = 0;
    // The book has `otherNames` more names, which would keep the old book: false
    // leaves it unburned.
    virtual bool AgreeToSplitLinks(const std::string& book, unsigned otherNames) = 0;
    // A burn begins (its copy is made, djvused is about to run); `burn` stays
    // until BurnEnded.
    virtual void BurnStarted(tools::BookBurn& burn) = 0;
    // Waits a while as the burns run: until one of `runs` ends, or for a moment.
    virtual void Wait(tools::ParallelRuns& runs) = 0;
    // A burn has ended (started or not: a copy that could not be made ends it
    // before djvused runs). A failed burn left its book as it was.
    virtual void BurnEnded(tools::BookBurn& burn, const tools::BurnOutcome& outcome) = 0;
    // A script could not be written under `path`; `reason` is the system's.
    virtual void CannotWrite(const std::string& path, const std::string& reason) = 0;
    // A kept HTML page is complete under its final name.
    virtual void HtmlKept(const std::string& path) = 0;
};

class BatchRun {
  public:
    BatchRun(std::vector<BatchEntry> books, BatchOptions options, BatchSink& sink);

    // Converts and burns every book; what was done. `stopped` tells that a
    // conversion ended the run (books after it are left alone). Every burn that
    // began has ended when this returns.
    RunSummary Run();

  private:
    struct Book;

    int Convert(const BatchEntry& entry, int firstPosition, const std::string& scriptPath, int& pages) const;
    void StartBurn(Book& book, tools::ParallelRuns& runs, RunSummary& summary);
    void Finish(Book& book, tools::ParallelRuns& runs, RunSummary& summary);

    std::vector<BatchEntry> books_;
    BatchOptions options_;
    BatchSink& sink_;
};

} // namespace modes
