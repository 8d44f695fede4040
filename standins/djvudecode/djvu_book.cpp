#include "standins/djvudecode/djvu_book.h"

#include "standins/djvudecode/output_limits.h"

#include <algorithm>
#include <vector>

namespace djvudecode {
namespace {

// Pixels rendered at a time: the library's buffers and ours grow with a band,
// never with the page.
constexpr long kBandPixels = 1L << 20;

struct PageRelease {
    void operator()(ddjvu_page_t* page) const { ddjvu_page_release(page); }
};
struct FormatRelease {
    void operator()(ddjvu_format_t* format) const { ddjvu_format_release(format); }
};

ddjvu_render_mode_t RenderMode(Layer layer) {
    switch (layer) {
    case Layer::Mask:
        return DDJVU_RENDER_MASKONLY;
    case Layer::Foreground:
        return DDJVU_RENDER_FOREGROUND;
    case Layer::Background:
        return DDJVU_RENDER_BACKGROUND;
    case Layer::All:
        break;
    }
    return DDJVU_RENDER_COLOR;
}

const char* LayerName(Layer layer) {
    switch (layer) {
    case Layer::Mask:
        return "mask";
    case Layer::Foreground:
        return "foreground";
    case Layer::Background:
        return "background";
    case Layer::All:
        break;
    }
    return "page";
}

// What the written image holds: the reductions asked for, else what suits the page.
PixelKind ChooseKind(const Options& options, ddjvu_page_type_t pageType) {
    if (options.format == Format::Pbm || options.bitonalLevel != -1) return PixelKind::Bilevel;
    if (options.format == Format::Pgm || options.toGray) return PixelKind::Gray;
    if (options.layer == Layer::Mask) return PixelKind::Bilevel;
    if (pageType == DDJVU_PAGETYPE_BITONAL && options.layer != Layer::Background) return PixelKind::Bilevel;
    return PixelKind::Rgb;
}

// How the library delivers the pixels of each kind of raster.
ddjvu_format_style_t FormatStyle(PixelKind kind) {
    switch (kind) {
    case PixelKind::Bilevel:
        return DDJVU_FORMAT_MSBTOLSB;
    case PixelKind::Rgb:
        return DDJVU_FORMAT_RGB24;
    case PixelKind::Gray:
        break;
    }
    return DDJVU_FORMAT_GREY8;
}

long Scale(long value, long numerator, long denominator) {
    return std::max(1L, (value * numerator + denominator / 2) / denominator);
}

// The written image's size and resolution for a page of this size (turned as
// it will be rendered) and resolution.
ImageShape ScaledShape(const Options& options, long pageWidth, long pageHeight, long pageDpi) {
    ImageShape shape;
    long width = pageWidth, height = pageHeight;
    if (options.resizeWidth != -1) {
        width = options.resizeWidth;
        height = options.resizeHeight;
    } else if (options.dpi != -1) {
        width = Scale(pageWidth, options.dpi, pageDpi);
        height = Scale(pageHeight, options.dpi, pageDpi);
    }
    // Sides beyond an int are refused by the limits all the same.
    shape.width = static_cast<int>(std::min<long>(width, 1L << 30));
    shape.height = static_cast<int>(std::min<long>(height, 1L << 30));
    // The recorded resolution keeps the page's size on paper unless one was asked for.
    shape.dpi = options.dpi != -1 ? options.dpi : static_cast<int>(Scale(pageDpi, width, pageWidth));
    return shape;
}

std::string LimitMessage(const Options& options, const ImageShape& shape) {
    const std::string exceeded = LimitExceeded(shape, options.format);
    return exceeded.empty() ? exceeded : "the image of page " + std::to_string(options.page) + " " + exceeded;
}

// The rows of a decoded page, rendered a band at a time in the order they are
// taken, then reduced to bits and mirrored row by row.
class PageRows : public RowSource {
  public:
    PageRows(const ImageShape& shape, std::unique_ptr<ddjvu_page_t, PageRelease> page,
             ddjvu_render_mode_t mode, PixelKind rendered, int level, bool hflip, bool vflip)
        : RowSource(shape), page_(std::move(page)), mode_(mode), rendered_(rendered), level_(level),
          hflip_(hflip), vflip_(vflip), format_(ddjvu_format_create(FormatStyle(rendered), 0, nullptr)),
          renderedRowSize_(ImageShape{shape.width, shape.height, rendered, shape.dpi}.RowSize()),
          bandRows_(static_cast<int>(std::clamp<long>(kBandPixels / shape.width, 1, shape.height))),
          out_(shape.RowSize()) {
        ddjvu_format_set_row_order(format_.get(), 1);
        ddjvu_format_set_y_direction(format_.get(), 1);
        band_.resize(renderedRowSize_ * static_cast<std::size_t>(bandRows_));
    }

    // Whether the page has the layer at all (a one-pixel render).
    bool HasLayer() {
        ddjvu_rect_t all = PageRect(), corner = {0, 0, 1, 1};
        std::uint8_t pixel[4];
        return ddjvu_page_render(page_.get(), mode_, &all, &corner, format_.get(), sizeof pixel,
                                 reinterpret_cast<char*>(pixel));
    }

    const std::uint8_t* NextRow() override {
        const ImageShape& shape = Shape();
        if (next_ >= shape.height) return nullptr;
        // Rows go downwards unless the writer starts from the bottom or the image is mirrored top to bottom.
        const bool upwards = FromBottom() != vflip_;
        const int y = upwards ? shape.height - 1 - next_ : next_;
        ++next_;
        if (y < bandTop_ || y >= bandTop_ + bandCount_) {
            bandTop_ = upwards ? std::max(0, y - bandRows_ + 1) : y;
            bandCount_ = std::min(bandRows_, shape.height - bandTop_);
            ddjvu_rect_t all = PageRect();
            ddjvu_rect_t band = {0, bandTop_, static_cast<unsigned>(shape.width),
                                 static_cast<unsigned>(bandCount_)};
            if (!ddjvu_page_render(page_.get(), mode_, &all, &band, format_.get(), renderedRowSize_,
                                   reinterpret_cast<char*>(band_.data()))) {
                SetError("cannot render rows " + std::to_string(bandTop_ + 1) + " to " +
                         std::to_string(bandTop_ + bandCount_) + " of the page");
                return nullptr;
            }
        }
        const std::uint8_t* row = band_.data() + static_cast<std::size_t>(y - bandTop_) * renderedRowSize_;
        if (shape.kind == PixelKind::Bilevel && rendered_ != PixelKind::Bilevel)
            ThresholdRow(row, shape.width, level_, out_.data());
        else
            std::copy(row, row + out_.size(), out_.begin());
        if (hflip_) MirrorRow(shape, out_.data());
        return out_.data();
    }

  private:
    ddjvu_rect_t PageRect() const {
        return {0, 0, static_cast<unsigned>(Shape().width), static_cast<unsigned>(Shape().height)};
    }

    std::unique_ptr<ddjvu_page_t, PageRelease> page_;
    ddjvu_render_mode_t mode_;
    PixelKind rendered_; // what the library delivers: packed bits, gray or RGB
    int level_;
    bool hflip_, vflip_;
    std::unique_ptr<ddjvu_format_t, FormatRelease> format_;
    std::size_t renderedRowSize_;
    int bandRows_;
    std::vector<std::uint8_t> band_, out_;
    int bandTop_ = 0, bandCount_ = 0;
    int next_ = 0;
};

} // namespace

// Messages only wake us up here; errors are read from the document and page.
void DjvuBook::Pump() {
    while (ddjvu_message_peek(context_.get())) ddjvu_message_pop(context_.get());
}

void DjvuBook::WaitUntil(bool (*done)(void*), void* subject) {
    while (!done(subject)) {
        ddjvu_message_wait(context_.get());
        Pump();
    }
    Pump();
}

bool DjvuBook::Open(const std::string& path, std::string& error) {
    error = "cannot read the DjVu book " + path;
    context_.reset(ddjvu_context_create("djvudecode"));
    if (!context_) return false;
    document_.reset(ddjvu_document_create_by_filename_utf8(context_.get(), path.c_str(), 0));
    if (!document_) return false;
    WaitUntil([](void* d) { return ddjvu_document_decoding_done(static_cast<ddjvu_document_t*>(d)) != 0; },
              document_.get());
    if (ddjvu_document_decoding_error(document_.get()) || PageCount() < 1) return false;
    error.clear();
    return true;
}

int DjvuBook::PageCount() const {
    return ddjvu_document_get_pagenum(document_.get());
}

bool DjvuBook::PlannedShape(const Options& options, ImageShape& shape, std::string& error) {
    const int count = PageCount();
    if (options.page > count) {
        error = "page " + std::to_string(options.page) + " is beyond the last page (" +
                std::to_string(count) + ") of " + options.book;
        return false;
    }
    ddjvu_pageinfo_t info{};
    ddjvu_status_t status;
    while ((status = ddjvu_document_get_pageinfo(document_.get(), options.page - 1, &info)) < DDJVU_JOB_OK) {
        ddjvu_message_wait(context_.get());
        Pump();
    }
    if (status != DDJVU_JOB_OK || info.width < 1 || info.height < 1) {
        error = "cannot decode page " + std::to_string(options.page) + " of " + options.book;
        return false;
    }
    // The book's sizes are those of the page turned as it is shown.
    const bool across = options.rotate % 2 == 1;
    shape = ScaledShape(options, across ? info.height : info.width, across ? info.width : info.height,
                        std::max(1, info.dpi));
    shape.kind = ChooseKind(options, DDJVU_PAGETYPE_BITONAL);
    if (shape.kind == PixelKind::Rgb) shape.kind = PixelKind::Bilevel;
    error = LimitMessage(options, shape);
    return error.empty();
}

std::unique_ptr<RowSource> DjvuBook::Render(const Options& options, std::string& error) {
    error = "cannot decode page " + std::to_string(options.page) + " of " + options.book;
    std::unique_ptr<ddjvu_page_t, PageRelease> page(
        ddjvu_page_create_by_pageno(document_.get(), options.page - 1));
    if (!page) return nullptr;
    WaitUntil([](void* p) { return ddjvu_page_decoding_done(static_cast<ddjvu_page_t*>(p)) != 0; },
              page.get());
    if (ddjvu_page_decoding_error(page.get())) return nullptr;

    // The page as the book shows it, then turned by the requested quarter turns.
    const int turns = (ddjvu_page_get_initial_rotation(page.get()) + options.rotate) % 4;
    ddjvu_page_set_rotation(page.get(), static_cast<ddjvu_page_rotation_t>(turns));
    const long pageWidth = ddjvu_page_get_width(page.get());
    const long pageHeight = ddjvu_page_get_height(page.get());
    const long pageDpi = std::max(1, ddjvu_page_get_resolution(page.get()));
    if (pageWidth < 1 || pageHeight < 1) return nullptr;

    ImageShape shape = ScaledShape(options, pageWidth, pageHeight, pageDpi);
    const ddjvu_page_type_t pageType = ddjvu_page_get_type(page.get());
    shape.kind = ChooseKind(options, pageType);
    error = LimitMessage(options, shape);
    if (!error.empty()) return nullptr;
    // Bilevel pages come from the library as packed bits; anything else that is to
    // become bilevel is rendered in gray and cut at the level.
    const bool packed = shape.kind == PixelKind::Bilevel && options.bitonalLevel == -1 &&
                        (pageType == DDJVU_PAGETYPE_BITONAL || options.layer == Layer::Mask);
    const PixelKind rendered = packed                         ? PixelKind::Bilevel
                               : shape.kind == PixelKind::Rgb ? PixelKind::Rgb
                                                              : PixelKind::Gray;
    auto rows = std::make_unique<PageRows>(shape, std::move(page), RenderMode(options.layer), rendered,
                                           options.bitonalLevel == -1 ? 128 : options.bitonalLevel,
                                           options.hflip, options.vflip);
    if (!rows->HasLayer()) {
        error = "page " + std::to_string(options.page) + " of " + options.book + " has no " +
                LayerName(options.layer) + " image";
        return nullptr;
    }
    error.clear();
    return rows;
}

} // namespace djvudecode
