/*
 * Turns the decoder's argument list into an Options value, or into text for a help or version
 * request. Each argument starting with "--" goes through ParseOption, which checks numbers against
 * fixed ranges and maps texts to enums by their position in the decoder_arguments.h tables; every
 * other argument is a file name. ParseOptions then checks the combination. The blank form needs a
 * size and one output, and the page form needs a page, a book and an output. Gray and bitonal
 * reduction cannot both be asked for.
 */
#include "standins/djvudecode/options.h"

#include "decoder/decoder_arguments.h"

#include <charconv>
#include <iterator>
#include <string_view>

namespace djvudecode {
namespace {

// Limits that keep a page's pixel buffer bounded.
constexpr int kMaxDpi = 6000;
// This is the largest side, in pixels, that --resize accepts.
constexpr int kMaxSide = 32767;

bool ParseNumber(std::string_view text, int lo, int hi, int& value) {
    // from_chars takes no leading '+' or spaces, and the end check rejects trailing text, so
    // "300dpi" fails. On a range failure the value has already been written, but the whole command
    // line is then refused.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= lo && value <= hi;
}

// The value whose text is `text` in a table of the decoder's command line (the
// texts lintava's decoder passes, decoder_arguments.h), counted as the enum counts.
template <typename T, std::size_t N>
bool Lookup(std::string_view text, const char* const (&table)[N], T& value) {
    for (std::size_t i = 0; i < N; ++i)
        if (text == table[i]) {
            // The index becomes the enum value, so each table must list its texts in the enum's
            // order.
            value = static_cast<T>(i);
            return true;
        }
    return false;
}

// The build fails if a table's size differs from the counts these enums are read as: four layers,
// eight formats and four rotations.
static_assert(std::size(decoder::kLayers) == 4 && std::size(decoder::kOutFormats) == 8 &&
              std::size(decoder::kRotations) == 4);

bool ParseResize(std::string_view text, Options& options) {
    // Splits at the first 'x': "640x480" gives 640 and 480, while "640x" or "x480" fails because
    // an empty number does not parse.
    auto x = text.find('x');
    return x != std::string_view::npos && ParseNumber(text.substr(0, x), 1, kMaxSide, options.resizeWidth) &&
           ParseNumber(text.substr(x + 1), 1, kMaxSide, options.resizeHeight);
}

// One "--name" or "--name=value" argument; false for anything it does not know.
bool ParseOption(std::string_view arg, Options& options, bool& pageGiven) {
    auto equals = arg.find('=');
    std::string_view name = arg.substr(0, equals);
    std::string_view value = equals == std::string_view::npos ? std::string_view() : arg.substr(equals + 1);
    bool hasValue = equals != std::string_view::npos;
    // Flags take no value, so "--hflip=1" falls through to the checks below and is refused; the
    // assignment yields true.
    if (name == "--hflip" && !hasValue) return options.hflip = true;
    if (name == "--vflip" && !hasValue) return options.vflip = true;
    if (name == "--togray" && !hasValue) return options.toGray = true;
    if (name == "--blank" && !hasValue) return options.blank = true;
    if (name == "--tobitonal") {
        // The level is set before parsing so that a bare --tobitonal cuts at 128; a given level
        // must be 1 to 255.
        options.bitonalLevel = 128;
        return !hasValue || ParseNumber(value, 1, 255, options.bitonalLevel);
    }
    if (!hasValue) return false;
    // A repeated option overwrites the earlier value.
    if (name == "--layer") return Lookup(value, decoder::kLayers, options.layer);
    if (name == "--output-format") return Lookup(value, decoder::kOutFormats, options.format);
    if (name == "--rotate") return Lookup(value, decoder::kRotations, options.rotate);
    if (name == "--dpi") return ParseNumber(value, 1, kMaxDpi, options.dpi);
    if (name == "--resize") return ParseResize(value, options);
    // Pages count from 1, and pageGiven records whether a valid page was seen.
    if (name == "--page-range") return pageGiven = ParseNumber(value, 1, 1 << 30, options.page);
    return false;
}

constexpr const char* kUsage =
    "Usage: djvudecode --layer=all|mask|foreground|background\n"
    "                  --output-format=tif|bmp|jpeg|pnm|pgm|pbm|ps|pict\n"
    "                  [--dpi=N] [--hflip] [--vflip] [--togray] [--tobitonal[=LEVEL]]\n"
    "                  [--rotate=0|90|180|270] [--resize=WxH] --page-range=PAGE BOOK OUTPUT\n"
    "       djvudecode --output-format=FORMAT --blank --resize=WxH [--dpi=N] OUTPUT\n"
    "Decodes one page of a DjVu book into an image file; lintava's decoder runs it.\n"
    "Exit code 0 on success, 1 when the page cannot be decoded or written, 2 for a\n"
    "bad command line. The manual page djvudecode(1) tells more.\n";

constexpr const char* kVersion = "djvudecode 1.14 r4\n";

} // namespace

std::optional<std::string> InformationRequest(const std::vector<std::string>& args) {
    for (const auto& arg : args) {
        // These are looked for before any parsing, so --help or --version answers even beside
        // arguments that would be refused; whichever comes first wins.
        if (arg == "--help") return kUsage;
        if (arg == "--version") return kVersion;
    }
    return std::nullopt;
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    bool pageGiven = false;
    std::vector<std::string> files;
    for (const auto& arg : args) {
        // Any other argument, including a lone "-", is taken as a file name, in order.
        if (arg.starts_with("--")) {
            if (!ParseOption(arg, options, pageGiven)) {
                error = "unknown or bad option " + arg;
                return std::nullopt;
            }
        } else {
            files.push_back(arg);
        }
    }
    // The blank form needs only a size and one output; the page, book and gray/bitonal checks
    // below do not apply to it.
    if (options.blank) {
        if (options.resizeWidth == -1 || files.size() != 1) {
            error = "--blank takes --resize=<width>x<height> and an output file";
            return std::nullopt;
        }
        options.output = files[0];
        return options;
    }
    if (!pageGiven) {
        error = "no --page-range=<page> given";
        return std::nullopt;
    }
    // The first file is the book and the second is the output.
    if (files.size() != 2) {
        error = "expected a DjVu book and an output file after the options";
        return std::nullopt;
    }
    // A bitonalLevel other than -1 means --tobitonal was given.
    if (options.toGray && options.bitonalLevel != -1) {
        error = "--togray and --tobitonal exclude each other";
        return std::nullopt;
    }
    options.book = files[0];
    options.output = files[1];
    return options;
}

} // namespace djvudecode
