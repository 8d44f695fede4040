// A DjVu book opened with libdjvulibre's decoding API, and one page of it
// rendered into a raster with the decoder's options.
#pragma once

#include "options.h"
#include "raster.h"

#include <libdjvu/ddjvuapi.h>

#include <memory>
#include <string>

namespace djvudecode {

class DjvuBook {
  public:
    // False with `error` set when the book cannot be read.
    bool Open(const std::string& path, std::string& error);
    int PageCount() const;
    // Renders page `options.page` (from 1) rotated, scaled, flipped and reduced
    // as the options ask. False with `error` set when it cannot be rendered.
    bool Render(const Options& options, Raster& raster, std::string& error);

  private:
    void WaitUntil(bool (*done)(void*), void* subject);

    struct ContextRelease {
        void operator()(ddjvu_context_t* context) const { ddjvu_context_release(context); }
    };
    struct DocumentRelease {
        void operator()(ddjvu_document_t* document) const { ddjvu_document_release(document); }
    };
    // Declared in this order so that the document goes before its context.
    std::unique_ptr<ddjvu_context_t, ContextRelease> context_;
    std::unique_ptr<ddjvu_document_t, DocumentRelease> document_;
};

} // namespace djvudecode
