// Streams an XML or HTML file through libxml2's push parser as element and text
// events, without building a tree: memory stays bounded by a chunk and one
// element's attributes, whatever the file's size. Nothing is fetched from the
// network, no DTD is loaded, and a document that declares entities is refused
// before any of them could be expanded.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct MarkupAttribute {
    std::string_view name; // local name, without a namespace prefix
    std::string_view value;
};

class MarkupHandler {
  public:
    virtual ~MarkupHandler() = default;
    // Names are local names (ALTO files may carry a namespace prefix); HTML names
    // come in lower case.
    virtual void StartElement(std::string_view name, std::span<const MarkupAttribute> attributes) = 0;
    virtual void EndElement(std::string_view name) = 0;
    virtual void Text(std::string_view utf8) = 0;
    // Set by the handler to end reading early (for example when the run must stop).
    bool stopRequested = false;
    // Where given, set by another thread to end reading at the next piece of input.
    const std::atomic<bool>* cancel = nullptr;
    // The line of the file where the current element starts.
    int line = 0;
    std::string AtLine(const std::string& what) const { return "line " + std::to_string(line) + ": " + what; }
};

enum class MarkupSyntax { kXml, kHtml };

struct MarkupStatus {
    bool ok = true;
    std::string problem; // "line N: what is wrong" when not ok
};

// Elements nested deeper than this end the file: no OCR format needs more.
constexpr int kMaxMarkupDepth = 200;

MarkupStatus ReadMarkupFile(const std::string& path, MarkupSyntax syntax, MarkupHandler& handler);
MarkupStatus ReadMarkupMemory(std::span<const uint8_t> bytes, MarkupSyntax syntax, MarkupHandler& handler);

// Whether the bytes (a file's beginning) are XML rather than HTML: an XML
// declaration after an optional byte-order mark and blanks.
bool LooksLikeXmlDeclaration(std::string_view head);

} // namespace engine
