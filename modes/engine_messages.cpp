/*
 * Puts the engine's English messages into the interface's language phrase by phrase.
 * LocalEngineText walks kPhrases in order and replaces every occurrence of each phrase in the text
 * with the language pack's text for it. Each phrase works on the result left by the phrases before
 * it. A phrase that does not occur, or whose pack text is the same as the English, leaves the text
 * unchanged.
 */
#include "modes/engine_messages.h"

#include "gui/language_pack.h"
#include "ids/strings.h"

#include <string_view>
#include <utility>

namespace modes {

namespace {

// find matches the phrase byte for byte and case-sensitively; textId selects the pack text that
// replaces it.
struct Phrase {
    std::string_view english; // exactly as the engine writes it
    int textId;
};

// Longer phrases first where one holds another ("** File" within "**** file").
constexpr Phrase kPhrases[] = {
    {"**** HTML file not created ***", ids::text::kEngineHtmlNotCreated},
    {"**** file not created ***", ids::text::kEngineScriptNotCreated},
    {"**** page number not specified ***", ids::text::kEnginePageNumberMissing},
    {"*** OK! ***", ids::text::kEngineFileOk},
    {"** File \"", ids::text::kEngineFileLine},
    {"Unexpected End-Of-File", ids::text::kEngineUnexpectedEnd},
    {"Invalid FRF format", ids::text::kEngineInvalidFormat},
    {"UNKNOW VERSION for file", ids::text::kEngineUnknownVersion},
    {"Empty file, not processed by FineReader,", ids::text::kEngineEmptyFile},
    {"Can't open file", ids::text::kEngineCannotOpen},
    {"Error create picture dump file", ids::text::kEnginePictureDumpNotCreated},
    {"Text Frame:", ids::text::kEngineTextFrame},
    {"Pict Frame:", ids::text::kEnginePictureFrame},
    {"Table Frame:", ids::text::kEngineTableFrame},
    {"BarCode Frame:", ids::text::kEngineBarcodeFrame},
    {"Unknow Frame:", ids::text::kEngineUnknownFrame},
    {"Error writing to", ids::text::kEngineErrorWriting},
    {"cannot be created:", ids::text::kEngineCannotCreate},
    {"Error processing file name", ids::text::kEngineBadFileName},
    {"No files specified in list", ids::text::kEngineNoFiles},
};

} // namespace

std::string LocalEngineText(const std::string& text) {
    std::string result = text;
    for (const Phrase& phrase : kPhrases) {
        // The file line's phrase carries its opening quote, which the pack's text lacks.
        const bool quoted = phrase.english.back() == '"';
        const std::string local = gui::LangText(phrase.textId) + (quoted ? " \"" : "");
        // When the phrase is missing or the translation is the same, rebuilding the string would
        // change nothing, so the copy is skipped.
        if (local == phrase.english || result.find(phrase.english) == std::string::npos) continue;
        std::string replaced;
        std::size_t from = 0;
        // For each match, the text since the previous match is copied, followed by the local
        // phrase. The search resumes after the match, so every occurrence is replaced exactly
        // once, e.g. two file lines in one message both get the local text.
        for (std::size_t at; (at = result.find(phrase.english, from)) != std::string::npos;
             from = at + phrase.english.size())
            replaced.append(result, from, at - from).append(local);
        // The text after the last match.
        replaced.append(result, from, std::string::npos);
        result = std::move(replaced);
    }
    return result;
}

} // namespace modes
