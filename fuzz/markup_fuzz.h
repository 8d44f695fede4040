// One hOCR or ALTO file through its reader into the script writer, with the hOCR
// and ALTO writers attached; the script written is checked as djvused needs it
// (balanced, every coordinate in 0..32767, no empty box), and a script that
// would leave a page unreadable aborts like a crash.
#pragma once

#include "alto_writer.h"
#include "hocr_writer.h"
#include "script_shape.h"
#include "script_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

using MarkupReader = bool (*)(std::span<const uint8_t> bytes, engine::OcrFileContext& context);

inline int FuzzMarkupReader(const uint8_t* data, size_t size, MarkupReader read) {
    static std::FILE* sink = std::fopen("/dev/null", "w");

    char* scriptText = nullptr;
    size_t scriptSize = 0;
    std::FILE* script = open_memstream(&scriptText, &scriptSize);
    {
        // The text level follows the input so that all three writer modes are exercised.
        engine::ScriptWriter writer(script, false, true, nullptr, "fuzz.djvu.txt", true,
                                    1 + static_cast<int>(size % 3));
        engine::HocrWriter hocr(sink);
        engine::AltoWriter alto(sink);
        writer.AddLayoutSink(&hocr);
        writer.AddLayoutSink(&alto);
        engine::OcrFileContext context;
        context.writer = &writer;
        int page = 0;
        context.nextPageNumber = [&] { return ++page; };
        context.problem = [](const std::string&) {};
        context.resolution = 300;
        read(std::span(data, size), context);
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
