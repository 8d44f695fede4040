// A DjVu book opened with libdjvulibre's decoding API, and one page of it
// rendered with the decoder's options, band by band as its rows are taken.
#pragma once

#include "standins/djvudecode/image_rows.h"
#include "standins/djvudecode/options.h"

#include <libdjvu/ddjvuapi.h>

#include <memory>
#include <string>

namespace djvudecode {

class DjvuBook {
  public:
    // False with `error` set when the book cannot be read.
    bool Open(const std::string& path, std::string& error);
    int PageCount() const;
    // The written image's shape as the book records it, without decoding the
    // page; where the kind depends on the page's content, the smallest kind the
    // options allow. False with `error` set when the page is not in the book.
    bool PlannedShape(const Options& options, ImageShape& shape, std::string& error);
    // Decodes page `options.page` (from 1) and returns its rows turned, scaled,
    // mirrored and reduced as the options ask, or null with `error` set when it
    // cannot be rendered or its image would exceed the format's limits. The rows
    // need this book to stay open while they are read.
    std::unique_ptr<RowSource> Render(const Options& options, std::string& error);

  private:
    void WaitUntil(bool (*done)(void*), void* subject);
    void Pump();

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
