// One conversion as a value: what to read, how to number its pages and what to
// write. quillet's command line builds one, and so does each page of the desktop
// program; the driver reads it and hands each reader the part it needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Image names printed to standard output as the work files name them (-pn1, -pn2).
enum class ImageNames { kNone, kFullPath, kFileNameOnly };
// Where the picture information of the work files goes (-pic, -picf).
enum class PictureDump { kNone, kStandardOutput, kFile };

struct ConversionJob {
    // What to read: a work file, a wildcard or "@" + a list file; or the work
    // files given one by one (used instead, in their order, when not empty;
    // failures then name their file).
    std::string inputSpec;
    std::vector<std::string> inputFiles;
    // 1-based positions in the sorted wildcard listing; 0: no limit.
    int firstPosition = 0;
    int lastPosition = 0;

    // Page numbers: consecutive from firstPage (-1: none given), passing over
    // skippedPages, or the digits that end each file's name.
    int firstPage = -1;
    bool pagesFromNames = false;
    std::vector<uint16_t> skippedPages;

    // A test run reads every file and writes nothing but its report.
    bool testOnly = false;
    bool quiet = false; // files are named only when something fails
    bool ignoreUnrecognized = false;
    ImageNames imageNames = ImageNames::kNone;
    PictureDump pictureDump = PictureDump::kNone;
    std::string picturePath; // with PictureDump::kFile

    // The script: empty outputPath writes it to standard output.
    std::string outputPath;
    bool joinHyphens = true;
    int textLevel = 2; // 1 line, 2 word, 3 character
    bool directUtf8 = true;
    bool plainUtf8 = false; // UTF-8 in the script rather than octal escapes
    int scaleNumerator = 0; // both 0: coordinates as read
    int scaleDenominator = 0;
    bool html = false;    // an HTML page beside the script
    std::string hocrPath; // also the pages as hOCR; empty: none
    std::string altoPath; // also the pages as ALTO; empty: none
    int resolution = 0;   // dots per inch of ALTO files measured in mm10 or inch1200; 0: not given
};

// The job of a desktop page for a project folder: its pages (work files, else
// hOCR or ALTO files), with files named only when they fail.
ConversionJob ProjectJob(const std::string& projectFolder);

// Whether the job can run ("*" becomes "*.frf" on the way); otherwise problem
// holds the reason ("**** file name/list not specified ***", ...).
bool CheckConversionJob(ConversionJob& job, std::string& problem);

} // namespace engine
