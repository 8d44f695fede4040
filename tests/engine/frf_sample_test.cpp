// Whole pages through the reader: the same content in every format version
// gives the same script, and the picture dump names each version's picture frame.
#include "tests/engine/frf_reader_fixture.h"

using namespace enginetest;
using namespace testsupport;

namespace {

// The expected script runs from a separator comment through select, remove-txt and set-txt to a
// page box holding five lines of words, each carrying four coordinates, and ends with the closing
// dot and save. Every version must reproduce it byte for byte.
const std::string kSampleScript = "\n# -------------------------------------\nselect 1\nremove-txt\nset-txt"
                                  "\n(page 0 0 2480 3508"
                                  "\n (line 100 3408 320 3388"
                                  "\n  (word 100 3408 158 3388 \"The\")"
                                  "\n  (word 180 3408 301 3388 \" \"))"
                                  "\n (line 100 3368 360 3348"
                                  "\n  (word 100 3368 258 3348 \"international\")"
                                  "\n  (word 280 3368 358 3348 \"page\"))"
                                  "\n (line 100 3208 320 3188"
                                  "\n  (word 100 3208 238 3188 "
                                  "\"\\320\\237\\321\\200\\320\\270\\320\\262\\320\\265\\321\\202,\")"
                                  "\n  (word 260 3208 318 3188 \"\\320\\274\\320\\270\\321\\200\"))"
                                  "\n (line 100 2908 180 2888"
                                  "\n  (word 100 2908 178 2888 \"Name\"))"
                                  "\n (line 400 2908 500 2888"
                                  "\n  (word 400 2908 498 2888 \"Value\"))"
                                  "\n)\n\n.\n\n\nsave\n";

} // namespace

TEST_F(FrfReaderTest, SamplePageReadsToTheSameScriptInEveryVersion) {
    // The same SampleFrfPage content is built in format versions 6, 10, 15 and 27. SCOPED_TRACE
    // tags any failed expectation with the version that produced it.
    for (int version : {6, 10, 15, 27}) {
        SCOPED_TRACE(version);
        FrfOutcome outcome = Read(SampleFrfPage(version));
        EXPECT_EQ(outcome.page.status, engine::FRF_OK);
        // Empty messages means the reader printed no failure report for this version.
        EXPECT_EQ(outcome.messages, "");
        EXPECT_EQ(outcome.script, kSampleScript);
        // Versions up to 10 dump only the v.10 picture-frame heading. Versions 15 and 27 add the
        // item count, the file name and the frame rectangle, so the switch in the dump lies
        // between 10 and 15.
        EXPECT_EQ(outcome.pictures, version <= 10 ? "\nPicture Frame v.10"
                                                  : "\nPicture Frame v.15: items = 1, file = "
                                                    "\"C:/work/page0001.frf\"\n    10 20 300 400");
    }
}
