// One hOCR or ALTO file through its reader into the script writer, with the hOCR
// and ALTO writers attached; the script written is checked as djvused needs it
// (balanced, every coordinate in 0..32767, no empty box), and a script that
// would leave a page unreadable aborts like a crash. The file is read a second
// time into a page log (as files read ahead on other threads are) and replayed:
// the script and the problems must come out the same.
#pragma once

#include "engine/alto_writer.h"
#include "engine/hocr_writer.h"
#include "engine/ocr_page_log.h"
#include "engine/script_writer.h"
#include "tests/support/script_shape.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

using MarkupReader = bool (*)(std::span<const uint8_t> bytes, engine::OcrFileContext& context);

// A log that keeps every record it is handed.
class KeptPageLog : public engine::OcrPageLog {
  public:
    std::vector<char> kept;

  protected:
    bool HandOn(std::vector<char>& records) override {
        kept.insert(kept.end(), records.begin(), records.end());
        return true;
    }
};

struct FuzzRead {
    std::string script;
    std::vector<std::string> problems;
    bool ok = false;
};

// Reads the bytes into a script: in place, or through a page log and its replay.
inline FuzzRead ReadForFuzzing(std::span<const uint8_t> bytes, MarkupReader read, bool throughLog,
                               std::FILE* sink) {
    FuzzRead out;
    char* scriptText = nullptr;
    size_t scriptSize = 0;
    std::FILE* script = open_memstream(&scriptText, &scriptSize);
    {
        // The text level follows the input so that all three writer modes are exercised.
        engine::OutputRecord output;
        engine::ScriptWriter writer(output, script, false, true, nullptr, "fuzz.djvu.txt", true,
                                    1 + static_cast<int>(bytes.size() % 3));
        engine::HocrWriter hocr(output, sink);
        engine::AltoWriter alto(output, sink);
        writer.AddLayoutSink(&hocr);
        writer.AddLayoutSink(&alto);
        engine::OcrFileContext context;
        context.writer = &writer;
        int page = 0;
        context.nextPageNumber = [&] { return ++page; };
        context.problem = [&](const std::string& what) { out.problems.push_back(what); };
        context.resolution = 300;
        if (throughLog) {
            KeptPageLog log;
            engine::OcrFileContext reading;
            reading.log = &log;
            reading.resolution = context.resolution;
            reading.problem = [&](const std::string& what) { log.Problem(what); };
            out.ok = read(bytes, reading);
            log.Publish();
            engine::ReplayOcrPageLog(log.kept, context);
        } else {
            out.ok = read(bytes, context);
        }
        writer.Finish();
    }
    std::fclose(script);
    out.script.assign(scriptText, scriptSize);
    std::free(scriptText);
    return out;
}

inline int FuzzMarkupReader(const uint8_t* data, size_t size, MarkupReader read) {
    static std::FILE* sink = std::fopen("/dev/null", "w");

    const FuzzRead inPlace = ReadForFuzzing(std::span(data, size), read, false, sink);
    const std::string fault = testsupport::ScriptShapeFault(inPlace.script);
    if (!fault.empty()) {
        std::fprintf(stderr, "unsound script: %s\n", fault.c_str());
        std::abort();
    }
    const FuzzRead logged = ReadForFuzzing(std::span(data, size), read, true, sink);
    if (logged.script != inPlace.script || logged.problems != inPlace.problems || logged.ok != inPlace.ok) {
        std::fprintf(stderr, "a replayed page log differs from the file read in place\n");
        std::abort();
    }
    return 0;
}
