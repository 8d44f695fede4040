// Open, header, frames and trailer of one work file into a script writer, with
// messages and the picture dump going to /dev/null.
#include "frf_frames.h"
#include "frf_result.h"
#include "job_options.h"
#include "lispgen.h"

#include <cstdio>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::FILE* sink = std::fopen("/dev/null", "w");
    engine::JobOptions& job = engine::Job();
    job.fpMessages = sink;
    job.fpPictures = sink;
    job.nPageNumber = 1;

    // The text level follows the input so that all three writer modes are exercised.
    engine::ScriptWriter writer(sink, false, true, nullptr, "fuzz.djvu.txt", true,
                                1 + static_cast<int>(size % 3));
    engine::FrfContext context;
    context.writer = &writer;
    context.workPath = "fuzz.frf";
    context.stream.OpenMemory(std::span(data, size));
    engine::FrfPageStatus page = engine::ReadFrfPage(context);
    if (page.status == engine::FRF_OK)
        writer.EndPage();
    else
        writer.AbortPage();
    writer.Finish();
    return 0;
}
