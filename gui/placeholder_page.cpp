/*
 * A generic page for indexes without a page of their own. Built from a PageInfo, it shows the
 * placeholder texts and its Next/Finish caption. It reads its index's settings groups in onInit
 * and writes them in onDestroy.
 */
#include "placeholder_page.h"

#include "language_pack.h"
#include "settings.h"

namespace gui {

namespace {

// The settings group each page index reads on creation and writes on destruction.
void ReadPageSettings(int index) {
    // Pages 1 and 5 also read the archiver group; indexes 0 and 6 read nothing.
    switch (index) {
    case 1:
        ReadBatchSettings();
        ReadArchiverSettings();
        break;
    case 2:
        ReadManualSettings();
        break;
    case 3:
        ReadDecoderSettings();
        break;
    case 4:
        ReadBurnSettings();
        break;
    case 5:
        ReadExtractSettings();
        ReadArchiverSettings();
        break;
    case 7:
        ReadDumpSettings();
        break;
    default:
        break;
    }
}

// Each index writes the group it reads, except the archiver group.
void WritePageSettings(int index) {
    switch (index) {
    case 1:
        WriteBatchSettings();
        break;
    case 2:
        WriteManualSettings();
        break;
    case 3:
        WriteDecoderSettings();
        break;
    case 4:
        WriteBurnSettings();
        break;
    case 5:
        WriteExtractSettings();
        break;
    case 7:
        WriteDumpSettings();
        break;
    default:
        break;
    }
}

} // namespace

PlaceholderPage::PlaceholderPage(const PageInfo& info)
    : WizardPage("placeholder_page", info.section, info.titleId), info_(info) {}

void PlaceholderPage::onInit() {
    ApplyToDialog(*this, "placeholderSDLG");
    startPage(info_.nextTextId);
    ReadPageSettings(info_.index);
}

void PlaceholderPage::RefreshTexts() {
    // Reapplied after the base refresh, as onInit does, so that a language change reaches these
    // texts too.
    WizardPage::RefreshTexts();
    ApplyToDialog(*this, "placeholderSDLG");
}

void PlaceholderPage::onDestroy() {
    WritePageSettings(info_.index);
}

} // namespace gui
