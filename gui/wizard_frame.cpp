#include "gui/wizard_frame.h"

#include "gui/app_errors.h"
#include "gui/language_pack.h"
#include "gui/platform/help_window.h"
#include "gui/platform/prompter.h"
#include "gui/platform/qt_translations.h"
#include "gui/private_profile.h"
#include "gui/program_paths.h"
#include "gui/settings.h"
#include "ids/controls.h"
#include "ids/strings.h"

#include <QAccessible>
#include <QAction>
#include <QFontDatabase>
#include <QLayout>
#include <QWidget>

namespace gui {

namespace {
WizardFrame* theFrame = nullptr;
}

// The About box's caption: the menu item's text without its mnemonic and dots.
static std::string AboutCaption(std::string item) {
    std::erase(item, '&');
    while (!item.empty() && (item.back() == '.' || item.back() == ' ')) item.pop_back();
    return item;
}

WizardFrame* CurrentFrame() {
    return theFrame;
}

QFont MakeTitleFont() {
    QFont font;
    if (QFontDatabase::families().contains(QStringLiteral("Impact"))) {
        font.setFamily(QStringLiteral("Impact"));
        font.setWeight(QFont::Normal);
    } else {
        // Named sans-serif faces first, so a missing one can never fall back to symbols.
        font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Nimbus Sans Narrow"),
                          QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow"),
                          QStringLiteral("Sans Serif")});
        font.setStyleHint(QFont::SansSerif);
        font.setStretch(QFont::Condensed);
        font.setWeight(QFont::Bold);
    }
    font.setPointSize(16);
    return font;
}

WizardFrame::WizardFrame() : Dialog(ids::wizard_frame::kTemplate) {
    theFrame = this;
}

WizardFrame::~WizardFrame() {
    if (exists()) destroy();
    page_.reset();
    if (theFrame == this) theFrame = nullptr;
}

void WizardFrame::onInit() {
    titleFont = MakeTitleFont();

    // A fixed frame with a minimise box: its size follows its contents (a
    // page or a language that needs more room), never the mouse.
    widget()->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                             Qt::WindowCloseButtonHint);
    if (QLayout* layout = widget()->layout()) layout->setSizeConstraint(QLayout::SetFixedSize);

    // A frame window menu would carry "&About..."; Qt has none on Linux, so it is the
    // frame's context menu. Its text follows the language (RefreshFrameTexts).
    about_ = new QAction(widget());
    QObject::connect(about_, &QAction::triggered, widget(), [this] { sendCommand(kAboutCommand); });
    widget()->addAction(about_);
    widget()->setContextMenuPolicy(Qt::ActionsContextMenu);
    RefreshFrameTexts();

    ReadHelpSetting();
    checkRadio(kRussianHelp, kRadioEnd, AppSettings().common.englishHelp == 1 ? kEnglishHelp : kRussianHelp);
    FillLanguageList();
    FitPageAreaToEveryPage();
    // Until the person chooses a help language, the help speaks the interface's.
    if (!HelpSettingSaved()) FollowLanguageWithHelp();
    setControlFont(kTitleLine, titleFont);
    setTitle(AppTitle());
    setText(kContactLine, std::string("mailto: ") + kContactAddress);
    ShowWizardPage(0);
}

void WizardFrame::FitPageAreaToEveryPage() {
    // The frame keeps one size from page to page: the page area holds the
    // largest page in the current language.
    QSize largest;
    for (int index = 0; FindPage(index) != nullptr; ++index) {
        const PageInfo* info = FindPage(index);
        platform::Dialog page(info->dialogId);
        if (!page.createModeless(nullptr)) continue;
        ApplyToDialog(page, info->section);
        if (QLayout* layout = page.widget()->layout()) layout->activate(); // after the texts changed
        largest = largest.expandedTo(page.widget()->sizeHint());
        page.destroy();
    }
    if (QWidget* area = control(kPositionBox)->parentWidget()) area->setMinimumSize(largest);
}

void WizardFrame::FillLanguageList() {
    Lang().ScanLanguages();
    listClear(kLanguageList);
    const auto& packs = Lang().Languages();
    for (std::size_t i = 0; i < packs.size(); ++i)
        listAdd(kLanguageList, packs[i].name, static_cast<std::intptr_t>(i + 1));
    std::string& language = AppSettings().common.language;
    int item = listFindPrefix(kLanguageList, 0, language);
    if (item < 0) {
        item = listFindPrefix(kLanguageList, 0, "English");
        if (item >= 0) {
            language = "English";
            WriteLanguageSetting();
        }
    }
    if (item >= 0) ChooseLanguageItem(item);
}

void WizardFrame::ChooseLanguageItem(int item) {
    const std::intptr_t data = listData(kLanguageList, item);
    const auto& packs = Lang().Languages();
    if (data <= 0 || static_cast<std::size_t>(data) > packs.size()) return;
    listSetCurrent(kLanguageList, item);
    if (Lang().LoadPack(&packs[static_cast<std::size_t>(data - 1)])) {
        packPath_ = packs[static_cast<std::size_t>(data - 1)].path;
        platform::UseQtTranslations(PackLocale());
    }
    ApplyToDialog(*this, "main_DLG");
    RefreshFrameTexts();
    RefreshPageTexts();
}

std::string WizardFrame::PackLocale() const {
    // A pack names its language's code in the [common] "locale" key.
    return packPath_.empty() ? std::string() : GetPrivateProfileString("common", "locale", "", 16, packPath_);
}

void WizardFrame::FollowLanguageWithHelp() {
    // There are Russian and English help files; every other language gets the English one.
    SetEnglishHelp(PackLocale() != "ru");
}

void WizardFrame::SetEnglishHelp(bool english) {
    CommonSettings& c = AppSettings().common;
    c.englishHelp = english ? 1 : 0;
    c.helpFile = english ? "LINTAVA-EN.HLP" : "LINTAVA-RU.HLP";
    checkRadio(kRussianHelp, kRadioEnd, english ? kEnglishHelp : kRussianHelp);
}

void WizardFrame::RefreshFrameTexts() {
    if (about_) about_->setText(QString::fromStdString(LangText(ids::text::kAboutMenu)));
    platform::RetitleHelpWindow(LangText(ids::text::kHelpWindowTitle));
}

void WizardFrame::ShowWizardPage(int index) {
    if (page_) {
        if (!page_->mayClose()) return;
        page_->destroy();
        page_.reset();
    }
    currentPageIndex = index;
    SetRunSummary("");
    show(kPositionBox, false);
    enable(kPositionBox, true);
    if (const PageInfo* info = FindPage(index)) {
        currentSection = info->section;
        page_ = CreateWizardPage(index);
        if (page_ && !page_->createChild(this, control(kPositionBox)->parentWidget())) page_.reset();
        RefreshPageTexts();
    }
    if (!page_) return;
    page_->widget()->show();
    // A page opens with the focus on its own first control, never on the frame's
    // language list, where an arrow key would switch the whole program's language.
    page_->focusFirstControl();
}

void WizardFrame::RefreshPageTexts() {
    if (!page_ || !page_->exists()) return;
    ApplyToDialog(*page_, currentSection ? currentSection : "");
    page_->RefreshTexts();
    page_->widget()->update();
    if (const PageInfo* info = FindPage(currentPageIndex)) setText(kTitleLine, LangText(info->titleId));
}

void WizardFrame::OpenHelp(int context) {
    const std::string& file = AppSettings().common.helpFile;
    if (file.empty()) return;
    if (platform::OpenHelpWindow(widget(), HelpFolder() + file, context,
                                 LangText(ids::text::kHelpWindowTitle)))
        helpOpen = true;
}

void WizardFrame::SetRunSummary(const std::string& text) {
    setText(kRunSummary, text);
    // Screen readers announce it as they announce a message.
    if (QWidget* line = control(kRunSummary); line && !text.empty()) {
        QAccessibleEvent event(line, QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
    }
}

void WizardFrame::CloseHelp() {
    if (helpOpen) platform::CloseHelpWindow();
}

void WizardFrame::onCommand(int id, int code) {
    switch (id) {
    case kNext:
        enable(kPrev, false);
        ShowWizardPage(PageForMode(selectedMode));
        break;
    case kPrev:
        ShowWizardPage(0);
        break;
    case kHelp:
        OpenHelp(currentPageIndex);
        break;
    case kRussianHelp:
    case kEnglishHelp: {
        SetEnglishHelp(id == kEnglishHelp);
        break;
    }
    case kExit:
        Exit();
        break;
    case kLanguageList:
        if (code == platform::SelChange) {
            const int item = listCurrent(kLanguageList);
            if (item >= 0) {
                AppSettings().common.language = CutUtf8(listText(kLanguageList, item), 39);
                WriteLanguageSetting();
                ChooseLanguageItem(item);
                FitPageAreaToEveryPage();
                FollowLanguageWithHelp();
            }
        }
        break;
    case kAboutCommand:
        platform::MessageBox(this, LangText(ids::text::kAppTitle) + "\n\nmailto: " + kContactAddress,
                             AboutCaption(LangText2(ids::text::kAboutMenu)),
                             platform::MbOk | platform::MbIconInformation);
        break;
    default:
        break;
    }
}

void WizardFrame::Exit() {
    // A page whose run goes on cannot go yet: the run works on the page, and
    // windows it still opens would outlive the frame. It is asked to stop, and
    // the frame ends as soon as the page lets it go.
    if (page_ && !page_->mayClose()) {
        exitPending_ = true;
        page_->stopRun();
        if (!exitWait_) {
            exitWait_ = new QTimer(widget());
            exitWait_->setInterval(50);
            QObject::connect(exitWait_, &QTimer::timeout, widget(), [this] { EndWhenPageMayClose(); });
        }
        exitWait_->start();
        return;
    }
    CloseHelp();
    endDialog(0);
}

void WizardFrame::EndWhenPageMayClose() {
    if (page_ && !page_->mayClose()) return;
    if (exitWait_) exitWait_->stop();
    exitPending_ = false;
    CloseHelp();
    endDialog(0);
}

void WizardFrame::onDestroy() {
    platform::UseQtTranslations(""); // message boxes after the frame speak Qt's English again
    WriteHelpSetting();
}

void WizardFrame::onDrop(const std::vector<std::string>& paths) {
    if (page_) page_->onDrop(paths);
}

bool WizardFrame::onHelp() {
    OpenHelp(currentPageIndex);
    return true;
}

} // namespace gui
