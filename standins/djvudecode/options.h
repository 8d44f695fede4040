// The decoder's command line:
//   djvudecode --layer=L --output-format=F [--dpi=N] [--hflip] [--vflip] [--togray]
//              [--tobitonal[=LEVEL]] [--rotate=R] [--resize=WxH] --page-range=P BOOK OUTPUT
//   djvudecode --output-format=F --blank --resize=WxH [--dpi=N] OUTPUT
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace djvudecode {

// In the order of the texts decoder::kLayers and decoder::kOutFormats.
enum class Layer { All, Mask, Foreground, Background };
enum class Format { Tif, Bmp, Jpeg, Pnm, Pgm, Pbm, Ps, Pict };

struct Options {
    Layer layer = Layer::All;
    Format format = Format::Tif;
    int dpi = -1; // -1: the page's own resolution
    bool hflip = false;
    bool vflip = false;
    bool toGray = false;
    int bitonalLevel = -1; // -1: keep colours; else black below this level (1..255)
    int rotate = 0;        // quarter turns counter-clockwise, as DjVu counts them (decoder::kRotations)
    int resizeWidth = -1;  // -1: no resize
    int resizeHeight = -1;
    int page = 0;       // from 1
    bool blank = false; // a white page of the resize size instead of a book's page
    std::string book;
    std::string output;
};

// The options, or none with `error` set to a one-line reason.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

// The text that --help (usage) or --version asks for, when one of them is among
// the arguments; it is printed instead of decoding.
std::optional<std::string> InformationRequest(const std::vector<std::string>& args);

} // namespace djvudecode
