// Open, header, frames and trailer of one work file into a script writer, with
// messages and the picture dump going to /dev/null. The script written is then
// checked as djvused needs it (balanced, every coordinate in 0..32767, no empty
// box); a script that would leave its page unreadable aborts like a crash.
#include "engine/conversion_sink.h"
#include "engine/frf_frames.h"
#include "engine/frf_result.h"
#include "engine/script_writer.h"
#include "tests/support/script_shape.h"

#include <cstdio>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::FILE* sink = std::fopen("/dev/null", "w");
    engine::StreamSink messages(sink);

    char* scriptText = nullptr;
    size_t scriptSize = 0;
    std::FILE* script = open_memstream(&scriptText, &scriptSize);
    {
        // The text level follows the input so that all three writer modes are exercised.
        engine::OutputRecord output;
        engine::ScriptWriter writer(output, script, false, true, nullptr, "fuzz.djvu.txt", true,
                                    1 + static_cast<int>(size % 3));
        engine::FrfContext context;
        context.writer = &writer;
        context.workPath = "fuzz.frf";
        context.options.pictures = sink;
        context.options.output = &output;
        context.options.sink = &messages;
        context.stream.OpenMemory(std::span(data, size));
        engine::FrfPageStatus page = engine::ReadFrfPage(context);
        if (page.status == engine::FRF_OK)
            writer.EndPage();
        else
            writer.AbortPage();
        writer.Finish();
    }
    std::fclose(script);
    const std::string fault = testsupport::ScriptShapeFault(std::string_view(scriptText, scriptSize));
    std::free(scriptText);
    if (!fault.empty()) {
        std::fprintf(stderr, "unsound script: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
