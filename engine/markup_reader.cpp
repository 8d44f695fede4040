#include "engine/markup_reader.h"

#include "engine/regular_file.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {
namespace {

constexpr std::size_t kChunkSize = 64 * 1024;

std::string_view View(const xmlChar* text) {
    return text != nullptr ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

// One parse: the handler, the parser context and the first problem met.
struct Session {
    MarkupHandler* handler = nullptr;
    xmlParserCtxtPtr context = nullptr;
    MarkupSyntax syntax = MarkupSyntax::kXml;
    int depth = 0;
    bool failed = false;
    std::string problem;
    std::vector<MarkupAttribute> attributes;
    std::vector<std::string> decoded; // attribute values that needed decoding

    int Line() const { return context != nullptr ? xmlSAX2GetLineNumber(context) : 0; }

    void Fail(const std::string& what, int line) {
        if (failed) return;
        failed = true;
        problem = "line " + std::to_string(line) + ": " + what;
        Stop();
    }

    // The XML parser stops at once. The HTML parser is left to run to the end of
    // its input, its events ignored: stopping it from a callback can make
    // libxml2's HTML parser loop without end.
    void Stop() {
        if (context != nullptr && syntax == MarkupSyntax::kXml) xmlStopParser(context);
    }

    bool Ignoring() const { return failed || handler->stopRequested; }

    bool Enter() {
        if (Ignoring()) return false;
        if (++depth > kMaxMarkupDepth) {
            Fail("elements nested deeper than " + std::to_string(kMaxMarkupDepth), Line());
            return false;
        }
        return true;
    }

    void AfterHandler() {
        if (handler->stopRequested) Stop();
    }
};

Session* SessionOf(void* data) {
    return static_cast<Session*>(data);
}

void OnXmlStart(void* data, const xmlChar* localName, const xmlChar*, const xmlChar*, int, const xmlChar**,
                int count, int, const xmlChar** values) {
    Session& s = *SessionOf(data);
    if (!s.Enter()) return;
    s.attributes.clear();
    s.decoded.clear();
    s.decoded.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const xmlChar* const* a = values + 5 * i; // local name, prefix, URI, value, end of value
        std::string_view value(reinterpret_cast<const char*>(a[3]), static_cast<std::size_t>(a[4] - a[3]));
        // Without entity replacement the parser hands "&" on as "&#38;" (and
        // nothing else as "&"): the value the file means has "&" there.
        if (value.find("&#38;") != std::string_view::npos) {
            std::string& plain = s.decoded.emplace_back();
            for (std::size_t at = 0; at < value.size();) {
                if (value.compare(at, 5, "&#38;") == 0) {
                    plain += '&';
                    at += 5;
                } else {
                    plain += value[at++];
                }
            }
            value = plain;
        }
        s.attributes.push_back({View(a[0]), value});
    }
    s.handler->line = s.Line();
    s.handler->StartElement(View(localName), s.attributes);
    s.AfterHandler();
}

void OnXmlEnd(void* data, const xmlChar* localName, const xmlChar*, const xmlChar*) {
    Session& s = *SessionOf(data);
    if (s.Ignoring()) return;
    --s.depth;
    s.handler->EndElement(View(localName));
    s.AfterHandler();
}

void OnHtmlStart(void* data, const xmlChar* name, const xmlChar** pairs) {
    Session& s = *SessionOf(data);
    if (!s.Enter()) return;
    s.attributes.clear();
    for (const xmlChar** p = pairs; p != nullptr && p[0] != nullptr; p += 2)
        s.attributes.push_back({View(p[0]), View(p[1])});
    s.handler->line = s.Line();
    s.handler->StartElement(View(name), s.attributes);
    s.AfterHandler();
}

void OnHtmlEnd(void* data, const xmlChar* name) {
    Session& s = *SessionOf(data);
    if (s.Ignoring()) return;
    --s.depth;
    s.handler->EndElement(View(name));
    s.AfterHandler();
}

void OnText(void* data, const xmlChar* text, int length) {
    Session& s = *SessionOf(data);
    if (s.Ignoring() || length <= 0) return;
    s.handler->Text(std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)));
    s.AfterHandler();
}

// Entities are refused where they are declared, so none can ever be expanded.
void OnEntityDeclaration(void* data, const xmlChar* name, int, const xmlChar*, const xmlChar*, xmlChar*) {
    Session& s = *SessionOf(data);
    s.Fail("the document declares an entity (\"" + std::string(View(name)) + "\"); entities are not accepted",
           s.Line());
}

void OnError(void* data, xmlErrorPtr error) {
    Session& s = *SessionOf(data);
    if (error == nullptr) return;
    std::string message = error->message != nullptr ? error->message : "malformed input";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    // One line: libxml2 puts the bytes of an encoding error on a line of their own.
    for (char& c : message)
        if (c == '\n') c = ' ';
    if (s.syntax == MarkupSyntax::kXml) {
        if (error->level == XML_ERR_FATAL) s.Fail(message, error->line);
        return;
    }
    // The HTML parser repairs what it can (unknown tags, missing end tags); only
    // input that is not text in its encoding ends the file.
    if (error->code == XML_ERR_INVALID_CHAR || error->code == XML_ERR_INVALID_ENCODING ||
        error->code == XML_ERR_NO_MEMORY)
        s.Fail(message, error->line);
}

xmlSAXHandler Handlers(MarkupSyntax syntax) {
    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    if (syntax == MarkupSyntax::kXml) {
        sax.startElementNs = OnXmlStart;
        sax.endElementNs = OnXmlEnd;
    } else {
        sax.startElement = OnHtmlStart;
        sax.endElement = OnHtmlEnd;
    }
    sax.characters = OnText;
    sax.cdataBlock = OnText;
    sax.ignorableWhitespace = OnText;
    sax.entityDecl = OnEntityDeclaration;
    sax.serror = OnError;
    return sax;
}

void Quiet(void*, const char*, ...) {}

// libxml2 prints some problems (of its encoding conversions) to standard error
// itself; while a file is read they go nowhere, as every problem that ends the
// file reaches the session through its structured handler.
class QuietGenericErrors {
  public:
    QuietGenericErrors() : handler_(xmlGenericError), context_(xmlGenericErrorContext) {
        xmlSetGenericErrorFunc(nullptr, Quiet);
    }
    ~QuietGenericErrors() { xmlSetGenericErrorFunc(context_, handler_); }
    QuietGenericErrors(const QuietGenericErrors&) = delete;
    QuietGenericErrors& operator=(const QuietGenericErrors&) = delete;

  private:
    xmlGenericErrorFunc handler_;
    void* context_;
};

// A document that libxml2 made on the way (to hold a DTD's declarations before
// they were refused) belongs to the caller, not to the context.
void FreeXmlContext(xmlParserCtxtPtr context) {
    if (context->myDoc != nullptr) xmlFreeDoc(context->myDoc);
    xmlFreeParserCtxt(context);
}

void FreeHtmlContext(htmlParserCtxtPtr context) {
    if (context->myDoc != nullptr) xmlFreeDoc(context->myDoc);
    htmlFreeParserCtxt(context);
}

// Feeds the chunks that `next` gives (false at the end) through the XML push parser.
template <typename NextChunk>
MarkupStatus ParseXml(MarkupHandler& handler, const char* name, NextChunk next) {
    QuietGenericErrors quiet;
    Session session;
    session.handler = &handler;
    session.syntax = MarkupSyntax::kXml;
    xmlSAXHandler sax = Handlers(MarkupSyntax::kXml);
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> context(
        xmlCreatePushParserCtxt(&sax, &session, nullptr, 0, name), FreeXmlContext);
    if (!context) return {false, "line 0: the parser could not be created (out of memory)"};
    session.context = context.get();
    xmlCtxtUseOptions(context.get(), XML_PARSE_NONET | XML_PARSE_COMPACT);

    const char* chunk = nullptr;
    std::size_t size = 0;
    bool more = true;
    while (more && !session.failed && !handler.stopRequested &&
           !(handler.cancel != nullptr && handler.cancel->load(std::memory_order_relaxed))) {
        more = next(chunk, size);
        xmlParseChunk(context.get(), chunk, static_cast<int>(size), more ? 0 : 1);
    }
    if (session.failed) return {false, session.problem};
    return {};
}

// HTML goes through the pull parser, which reads its input a piece at a time
// too: libxml2's HTML push parser can loop without end on input that is not
// text in its encoding.
MarkupStatus ParseHtml(htmlParserCtxtPtr created, MarkupHandler& handler) {
    QuietGenericErrors quiet;
    std::unique_ptr<xmlParserCtxt, void (*)(htmlParserCtxtPtr)> context(created, FreeHtmlContext);
    if (!context) return {false, "line 0: cannot be read"};
    Session session;
    session.handler = &handler;
    session.syntax = MarkupSyntax::kHtml;
    session.context = context.get();
    htmlCtxtUseOptions(context.get(), HTML_PARSE_NONET | HTML_PARSE_COMPACT);
    // hOCR is UTF-8; bytes that are not end the file instead of being taken
    // for another encoding.
    xmlSwitchEncoding(context.get(), XML_CHAR_ENCODING_UTF8);
    xmlSAXHandler sax = Handlers(MarkupSyntax::kHtml);
    xmlSAXHandlerPtr own = context->sax;
    context->sax = &sax;
    context->userData = &session;
    htmlParseDocument(context.get());
    context->sax = own;
    context->userData = nullptr;
    if (session.failed) return {false, session.problem};
    return {};
}

} // namespace

bool LooksLikeXmlDeclaration(std::string_view head) {
    if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
    while (!head.empty() && (head[0] == ' ' || head[0] == '\t' || head[0] == '\r' || head[0] == '\n'))
        head.remove_prefix(1);
    return head.substr(0, 5) == "<?xml";
}

MarkupStatus ReadMarkupFile(const std::string& path, MarkupSyntax syntax, MarkupHandler& handler) {
    if (syntax == MarkupSyntax::kHtml) {
        // libxml2 opens the file itself: only a regular file is handed to it.
        std::FILE* probe = OpenRegularFile(path);
        if (probe == nullptr) return {false, "line 0: cannot be opened"};
        std::fclose(probe);
        return ParseHtml(htmlCreateFileParserCtxt(path.c_str(), "UTF-8"), handler);
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenRegularFile(path), std::fclose);
    if (!file) return {false, "line 0: cannot be opened"};
    std::unique_ptr<char[]> buffer(new char[kChunkSize]);
    bool readFailed = false;
    MarkupStatus status = ParseXml(handler, path.c_str(), [&](const char*& chunk, std::size_t& size) {
        size = std::fread(buffer.get(), 1, kChunkSize, file.get());
        chunk = buffer.get();
        if (size < kChunkSize && std::ferror(file.get())) readFailed = true;
        return size == kChunkSize;
    });
    if (readFailed && status.ok) return {false, "line 0: read error"};
    return status;
}

MarkupStatus ReadMarkupMemory(std::span<const uint8_t> bytes, MarkupSyntax syntax, MarkupHandler& handler) {
    if (syntax == MarkupSyntax::kHtml) {
        if (bytes.empty()) return {};
        return ParseHtml(
            htmlCreateMemoryParserCtxt(reinterpret_cast<const char*>(bytes.data()),
                                       static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX))),
            handler);
    }
    std::size_t at = 0;
    return ParseXml(handler, "memory", [&](const char*& chunk, std::size_t& size) {
        chunk = reinterpret_cast<const char*>(bytes.data()) + at;
        size = std::min(kChunkSize, bytes.size() - at);
        at += size;
        return at < bytes.size();
    });
}

} // namespace engine
