// Language packs: "*.ini" files in the "Language" folder that replace the
// texts of dialogs (by section and control id) and of the string table
// (section "common_text"). One pack is active at a time.
#pragma once

#include <string>
#include <vector>

namespace platform {
class Dialog;
}

namespace gui {

struct LanguageFile {
    std::string path;
    std::string name; // display name: key "name" of section "common"
};

struct LangEntry {
    int id = 0; // -1: the dialog's own title
    std::string text;
};

struct LangSection {
    std::string name;
    std::vector<LangEntry> entries;
};

class LanguagePack {
  public:
    // Lists the packs of the language folder that have a name.
    void ScanLanguages();
    const LanguageFile* FirstLanguage();
    const LanguageFile* NextLanguage();
    const std::vector<LanguageFile>& Languages() const { return languages_; }

    // Reads the pack and makes it active: 1, or 0 (the active pack stays)
    // when file is null or cannot be read.
    int LoadPack(const LanguageFile* file);
    const std::vector<LangSection>& Sections() const { return sections_; }
    // Back to the built-in texts (no pack active).
    void Unload() { sections_.clear(); }

    // Sets the texts of `dialog` that the active pack's `section` names.
    void ApplyToDialog(platform::Dialog& dialog, const std::string& section) const;
    // The text of `id` in `section`, or "@" when either is missing.
    std::string FindText(int id, const std::string& section) const;

  private:
    std::vector<LanguageFile> languages_;
    std::size_t cursor_ = 0;
    std::vector<LangSection> sections_;
};

// The process-wide pack manager.
LanguagePack& Lang();

// The text of string id `id`: the pack's "common_text" entry unless it is
// missing or begins with "@", else the built-in text, else "???<id>???".
// At most 399 bytes. (Two names, as the program holds two texts at once.)
std::string LangText(int id);
std::string LangText2(int id);

void ApplyToDialog(platform::Dialog& dialog, const std::string& section);

} // namespace gui
