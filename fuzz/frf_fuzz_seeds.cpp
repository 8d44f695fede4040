// Writes the work-file builder's fixtures as the fuzzer's seed corpus.
#include "tests/support/frf_builder.h"

#include <cstdio>
#include <string>

using namespace testsupport;

// Writes seed work files into the one folder given as argument, and exits with 2 and a usage line
// otherwise. For each of versions 6, 10, 15 and 27 it saves three files: a sample page, a page
// whose only text frame holds one empty block, and a barcode frame with two languages, two fonts
// and two records. It then saves two version-27 variants of the sample: one with an
// extended-layout-end text frame inserted as the second frame, and one flagging the extended
// layout in its trailer.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: frf_fuzz_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    auto save = [&](const std::string& name, const FrfPageSpec& page) {
        BuildFrf(page).Save(folder + "/" + name);
    };
    for (int version : {6, 10, 15, 27}) {
        const std::string v = std::to_string(version);
        save("sample-v" + v + ".frf", SampleFrfPage(version));

        FrfPageSpec empty;
        empty.version = version;
        FrfTextFrameSpec blank;
        blank.blocks.push_back(FrfBlockSpec{});
        empty.frames.push_back(blank);
        save("empty-block-v" + v + ".frf", empty);

        FrfPageSpec barcode;
        barcode.version = version;
        FrfBarcodeFrameSpec code;
        code.languages = {u"English", u"Russian"};
        code.fonts = {u"Arial", u"Courier"};
        code.records = 2;
        barcode.frames.push_back(code);
        save("barcode-v" + v + ".frf", barcode);
    }
    FrfPageSpec layout = SampleFrfPage(27);
    FrfTextFrameSpec ending;
    ending.extendedLayoutEnd = true;
    layout.frames.insert(layout.frames.begin() + 1, ending);
    save("extended-layout-v27.frf", layout);

    FrfPageSpec trailer = SampleFrfPage(27);
    trailer.trailerExtendedLayout = true;
    save("trailer-layout-v27.frf", trailer);
    return 0;
}
