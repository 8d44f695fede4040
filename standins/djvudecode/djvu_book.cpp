#include "djvu_book.h"

#include <algorithm>

namespace djvudecode {
namespace {

// Output sides beyond this are refused, which also keeps the pixel buffer bounded.
constexpr long kMaxSide = 32767;
// The page is decoded whole in memory: at most this many bytes of pixels.
constexpr std::size_t kMaxImageBytes = std::size_t(512) << 20;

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

} // namespace

void DjvuBook::WaitUntil(bool (*done)(void*), void* subject) {
    // Messages only wake us up here; errors are read from the document and page.
    while (!done(subject)) {
        ddjvu_message_wait(context_.get());
        while (ddjvu_message_peek(context_.get())) ddjvu_message_pop(context_.get());
    }
    while (ddjvu_message_peek(context_.get())) ddjvu_message_pop(context_.get());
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

bool DjvuBook::Render(const Options& options, Raster& raster, std::string& error) {
    const int count = PageCount();
    if (options.page > count) {
        error = "page " + std::to_string(options.page) + " is beyond the last page (" +
                std::to_string(count) + ") of " + options.book;
        return false;
    }
    error = "cannot decode page " + std::to_string(options.page) + " of " + options.book;
    std::unique_ptr<ddjvu_page_t, PageRelease> page(
        ddjvu_page_create_by_pageno(document_.get(), options.page - 1));
    if (!page) return false;
    WaitUntil([](void* p) { return ddjvu_page_decoding_done(static_cast<ddjvu_page_t*>(p)) != 0; },
              page.get());
    if (ddjvu_page_decoding_error(page.get())) return false;

    // The page as the book shows it, then turned by the requested quarter turns.
    const int turns = (ddjvu_page_get_initial_rotation(page.get()) + options.rotate) % 4;
    ddjvu_page_set_rotation(page.get(), static_cast<ddjvu_page_rotation_t>(turns));
    const long pageWidth = ddjvu_page_get_width(page.get());
    const long pageHeight = ddjvu_page_get_height(page.get());
    const long pageDpi = std::max(1, ddjvu_page_get_resolution(page.get()));
    if (pageWidth < 1 || pageHeight < 1) return false;

    long width = pageWidth, height = pageHeight;
    if (options.resizeWidth != -1) {
        width = options.resizeWidth;
        height = options.resizeHeight;
    } else if (options.dpi != -1) {
        width = Scale(pageWidth, options.dpi, pageDpi);
        height = Scale(pageHeight, options.dpi, pageDpi);
    }
    if (width > kMaxSide || height > kMaxSide) {
        error = "the image of page " + std::to_string(options.page) + " would be " + std::to_string(width) +
                "x" + std::to_string(height) + " pixels, more than " + std::to_string(kMaxSide) +
                " on a side";
        return false;
    }

    raster.width = static_cast<int>(width);
    raster.height = static_cast<int>(height);
    // The recorded resolution keeps the page's size on paper unless one was asked for.
    raster.dpi = options.dpi != -1 ? options.dpi : static_cast<int>(Scale(pageDpi, width, pageWidth));
    const ddjvu_page_type_t pageType = ddjvu_page_get_type(page.get());
    const PixelKind kind = ChooseKind(options, pageType);
    // Bilevel pages come from the library as packed bits; anything else that is to
    // become bilevel is rendered in gray and cut at the level.
    const bool packed = kind == PixelKind::Bilevel && options.bitonalLevel == -1 &&
                        (pageType == DDJVU_PAGETYPE_BITONAL || options.layer == Layer::Mask);
    raster.kind = packed ? PixelKind::Bilevel : kind == PixelKind::Rgb ? PixelKind::Rgb : PixelKind::Gray;
    if (raster.RowSize() * raster.height > kMaxImageBytes) {
        error = "the image of page " + std::to_string(options.page) + " would be " + std::to_string(width) +
                "x" + std::to_string(height) + " pixels, more than " + std::to_string(kMaxImageBytes >> 20) +
                " MB in memory";
        return false;
    }
    raster.samples.resize(raster.RowSize() * raster.height);

    std::unique_ptr<ddjvu_format_t, FormatRelease> format(
        ddjvu_format_create(FormatStyle(raster.kind), 0, nullptr));
    ddjvu_format_set_row_order(format.get(), 1);
    ddjvu_format_set_y_direction(format.get(), 1);
    ddjvu_rect_t rect = {0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height)};
    if (!ddjvu_page_render(page.get(), RenderMode(options.layer), &rect, &rect, format.get(),
                           raster.RowSize(), reinterpret_cast<char*>(raster.samples.data()))) {
        error = "page " + std::to_string(options.page) + " of " + options.book + " has no " +
                LayerName(options.layer) + " image";
        return false;
    }

    if (kind == PixelKind::Bilevel && !packed)
        Threshold(raster, options.bitonalLevel == -1 ? 128 : options.bitonalLevel);
    if (options.hflip) FlipHorizontally(raster);
    if (options.vflip) FlipVertically(raster);
    error.clear();
    return true;
}

} // namespace djvudecode
