// Reads work-file bytes through the real reader into a real script writer and
// collects everything it produces: script, messages, picture dump, standard output.
#pragma once

#include "engine/conversion_sink.h"
#include "engine/frf_frames.h"
#include "engine/frf_result.h"
#include "tests/engine/script_writer_fixture.h"
#include "tests/support/frf_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>

namespace enginetest {

struct FrfOutcome {
    engine::FrfPageStatus page;
    int64_t lastRead = 0;
    std::string script;   // the whole run: page (ended when it was read completely) and "save"
    std::string messages; // what the sink received
    std::string pictures; // picture-information dump
    std::string printed;  // standard output (image names)
};

class FrfReaderTest : public ::testing::Test {
  protected:
    FrfOutcome Read(const std::string& bytes, WriterRun::Options options = {}) {
        FrfOutcome outcome;
        std::FILE* messages = std::tmpfile();
        std::FILE* pictures = dumpPictures ? std::tmpfile() : nullptr;
        engine::StreamSink sink(messages);
        WriterRun run(options);
        engine::FrfContext context;
        context.options = reading;
        context.options.pictures = pictures;
        context.options.output = &run.Output();
        context.options.sink = &sink;
        context.writer = &run.Writer();
        context.workPath = "C:/work/page0001.frf";
        context.stream.OpenMemory(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        ::testing::internal::CaptureStdout();
        outcome.page = engine::ReadFrfPage(context);
        outcome.printed = ::testing::internal::GetCapturedStdout();
        outcome.lastRead = context.stream.LastReadPosition();
        if (outcome.page.status == engine::FRF_OK) run.Writer().EndPage();
        outcome.script = run.Script();
        outcome.messages = ReadAllOf(messages);
        std::fclose(messages);
        if (pictures != nullptr) {
            outcome.pictures = ReadAllOf(pictures);
            std::fclose(pictures);
        }
        return outcome;
    }
    FrfOutcome Read(const testsupport::FrfPageSpec& page) { return Read(testsupport::BuildFrf(page).bytes); }

    bool dumpPictures = true;       // false: the dump stream is closed
    engine::FrfPageOptions reading; // page 1, errors reported, no image names, no scale
};

} // namespace enginetest
