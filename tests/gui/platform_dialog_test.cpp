// The thin window layer: controls by id, commands, modal runs, child pages,
// help, drops and the scripted message boxes.
#include "gui/platform/animation_control.h"
#include "gui/platform/dialog.h"
#include "gui/platform/qt_translations.h"
#include "ids/test_dialogs.h"
#include "tests/support/platform/dialog_driver.h"
#include "tests/support/platform/scripted_prompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLocale>
#include <QTimer>

#include <gtest/gtest.h>

namespace layer = ids::layer_test;
namespace layer_page = ids::layer_page;

using namespace platform;
namespace drive = platform::testing;

namespace {

// Records what the layer delivers.
class Recorder : public Dialog {
  public:
    // Defaults to the layer test template; tests pass another id to build a child page or to make
    // creation fail.
    explicit Recorder(int id = layer::kTemplate) : Dialog(id) {}
    // Each (control id, notification code) pair in the order onCommand received it.
    std::vector<std::pair<int, int>> commands;
    // One entry per drop, holding that drop's paths in their order.
    std::vector<std::vector<std::string>> drops;
    // Ids of owner-drawn controls that were asked to paint, in order.
    std::vector<int> drawn;
    // Call counts for onInit, onDestroy and onHelp; the destroy-order test expects each dialog's
    // onDestroy to run exactly once.
    int inits = 0, destroys = 0, helps = 0;
    // What onHelp returns: false lets F1 pass on to the parent dialog, true keeps it in this one.
    bool handleHelp = false;
    // Runs inside onInit after the count, so a test can act while the dialog is being created, for
    // example end a modal run or schedule a key press.
    std::function<void(Recorder&)> atInit;

    void onInit() override {
        ++inits;
        if (atInit) atInit(*this);
    }
    void onCommand(int id, int code) override {
        commands.emplace_back(id, code);
        // Logs the command first, then passes it on, so recording does not replace the base
        // class's own handling of commands.
        Dialog::onCommand(id, code);
    }
    void onDestroy() override { ++destroys; }
    void onDrop(const std::vector<std::string>& paths) override { drops.push_back(paths); }
    // Counts every F1 that reaches this dialog, whether or not it is handled here.
    bool onHelp() override {
        ++helps;
        return handleHelp;
    }
    // Only the id is kept; the item's other fields are ignored.
    void onDrawItem(const DrawItem& item) override { drawn.push_back(item.id); }
};

} // namespace

// Texts are stored exactly as set, with & markers intact, while the label shown on screen has them
// resolved; an id missing from the template reads as empty.
TEST(PlatformDialog, ControlsKeepTheirTextsAndStatesById) {
    Recorder d;
    ASSERT_TRUE(d.createModeless(nullptr));
    d.setText(layer::kEdit, "C:/books");
    // A single & is dropped from the shown text and && becomes one &, which the label check below
    // confirms.
    d.setText(layer::kLabel, "&Output && more");
    d.setText(layer::kGo, "&Run");
    EXPECT_EQ(d.text(layer::kEdit), "C:/books");
    EXPECT_EQ(d.text(layer::kLabel), "&Output && more"); // what was set comes back...
    EXPECT_EQ(static_cast<QLabel*>(d.control(layer::kLabel))->text(),
              "Output & more"); // ...shown without markers
    EXPECT_EQ(d.text(layer::kGo), "&Run");
    // 4242 is not in the template: has is false and text falls back to an empty string.
    EXPECT_FALSE(d.has(4242));
    EXPECT_EQ(d.text(4242), "");

    // checkRadio(first, last, chosen) marks chosen and clears the rest of the range, so choosing
    // kR3 next unmarks kR2.
    d.checkRadio(layer::kR1, layer::kR3, layer::kR2);
    EXPECT_TRUE(d.isChecked(layer::kR2));
    d.checkRadio(layer::kR1, layer::kR3, layer::kR3);
    EXPECT_FALSE(d.isChecked(layer::kR2));
    EXPECT_TRUE(d.isChecked(layer::kR3));
    d.check(layer::kR3, false);
    EXPECT_FALSE(d.isChecked(layer::kR3)); // a radio can be cleared by the program

    // Disabled and hidden states are read back through isEnabled and isShown.
    d.enable(layer::kGo, false);
    d.show(layer::kFlag, false);
    EXPECT_FALSE(d.isEnabled(layer::kGo));
    EXPECT_FALSE(d.isShown(layer::kFlag));
    // Each test destroys its modeless dialog itself before the Recorder goes out of scope.
    d.destroy();
}

// intValue trims blanks, rejects trailing junk and empty text, and checks range by signedness.
TEST(PlatformDialog, NumbersInEditsFollowTheDialogIntegerRules) {
    Recorder d;
    ASSERT_TRUE(d.createModeless(nullptr));
    struct Case {
        const char* text;
        bool isSigned;
        bool ok;
        int value;
    };
    // Unsigned parsing accepts 4294967295 and returns it as an int, which is -1; 2147483648
    // overflows a signed int and 99999999999 overflows both, so those fail with 0.
    const Case cases[] = {
        {"42", true, true, 42},
        {"  -7 ", true, true, -7},
        {"-7", false, false, 0},
        {"12a", true, false, 0},
        {"", true, false, 0},
        {"2147483647", true, true, 2147483647},
        {"2147483648", true, false, 0},
        {"4294967295", false, true, -1},
        {"99999999999", false, false, 0},
    };
    for (const Case& c : cases) {
        d.setText(layer::kEdit, c.text);
        // ok starts opposite to the expected flag, so the check proves intValue writes it in every
        // case.
        bool ok = !c.ok;
        EXPECT_EQ(d.intValue(layer::kEdit, &ok, c.isSigned), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    d.destroy();
}

// limitText counts UTF-8 bytes: seven ASCII letters keep 5, and three ж (6 bytes) keep only 2 (4
// bytes), since a third would need 6.
TEST(PlatformDialog, EditLimitCountsUtf8Bytes) {
    Recorder d;
    ASSERT_TRUE(d.createModeless(nullptr));
    d.limitText(layer::kEdit, 5);
    d.focus(layer::kEdit);
    drive::Type(d, layer::kEdit, "abcdefg");
    EXPECT_EQ(d.text(layer::kEdit), "abcde");
    d.setText(layer::kEdit, "");
    drive::Type(d, layer::kEdit, "жжж"); // two bytes each
    EXPECT_EQ(d.text(layer::kEdit), "жж");
    d.destroy();
}

// Clicks and typing reach onCommand as (id, code) pairs in order; list changes made through the
// API produce none.
TEST(PlatformDialog, UserInputArrivesAsCommands) {
    Recorder d;
    ASSERT_TRUE(d.createModeless(nullptr));
    drive::Click(d, layer::kGo);
    drive::Click(d, layer::kFlag);
    drive::Type(d, layer::kEdit, "x");
    d.listAdd(layer::kList, "one"); // the program's own list changes are not reported
    d.listSetCurrent(layer::kList, 0);
    const std::vector<std::pair<int, int>> expected = {
        {layer::kGo, Clicked}, {layer::kFlag, Clicked}, {layer::kEdit, EditChanged}};
    EXPECT_EQ(d.commands, expected);
    // The click on kFlag also toggled its check state.
    EXPECT_TRUE(d.isChecked(layer::kFlag));
    d.destroy();
}

TEST(PlatformDialog, ABoxToggledWithoutAClickArrivesAsAClick) {
    // Assistive tools' Toggle action and the keyboard change the state without a
    // mouse click; the dialog hears of it all the same, once per change.
    Recorder d;
    ASSERT_TRUE(d.createModeless(nullptr));
    auto* flag = qobject_cast<QAbstractButton*>(d.control(layer::kFlag));
    ASSERT_NE(flag, nullptr);
    // A toggle with no click still yields one Clicked; the real click that follows yields the
    // second.
    flag->toggle();
    drive::Click(d, layer::kFlag);
    d.check(layer::kFlag, true); // the program's own change is not reported
    // The programmatic checkRadio to kR1 is silent and only sets up the group for the toggle
    // below.
    d.checkRadio(layer::kR1, layer::kR3, layer::kR1);
    qobject_cast<QAbstractButton*>(d.control(layer::kR2))
        ->toggle(); // chosen: reported; radio 1 losing its mark: not
    const std::vector<std::pair<int, int>> expected = {
        {layer::kFlag, Clicked}, {layer::kFlag, Clicked}, {layer::kR2, Clicked}};
    // Two kFlag entries (toggle and click) and one kR2 entry; check and checkRadio add nothing.
    EXPECT_EQ(d.commands, expected);
    EXPECT_TRUE(d.isChecked(layer::kR2));
    // Toggling kR2 on clears kR1, so the group stays exclusive even outside checkRadio.
    EXPECT_FALSE(d.isChecked(layer::kR1));
    d.destroy();
}

// Combo items are sorted case-insensitively whatever the insertion order and keep their data;
// prefix search begins after the start index and wraps.
TEST(PlatformDialog, ListsKeepDataSortAndSearchFromAStartIndex) {
    Recorder d;
    ASSERT_TRUE(d.createModeless(nullptr));
    // The drop-down is sorted: items land in case-insensitive order and none is selected.
    d.listAdd(layer::kCombo, "russian", 3);
    d.listAdd(layer::kCombo, "English (UK)", 2);
    d.listAdd(layer::kCombo, "English", 1);
    // Added as russian, English (UK), English but held as English, English (UK), russian with data
    // 1, 2, 3.
    ASSERT_EQ(d.listCount(layer::kCombo), 3);
    EXPECT_EQ(d.listText(layer::kCombo, 0), "English");
    EXPECT_EQ(d.listData(layer::kCombo, 0), 1);
    EXPECT_EQ(d.listText(layer::kCombo, 2), "russian");
    // Adding items selects none, so current is -1.
    EXPECT_EQ(d.listCurrent(layer::kCombo), -1);

    // From start 0 the search tries 1, 2, then 0; English (UK) at 1 matches first, ignoring case.
    EXPECT_EQ(d.listFindPrefix(layer::kCombo, 0, "english"), 1); // starts after the first item
    // From start 1 it tries 2 and then wraps to 0, where English matches.
    EXPECT_EQ(d.listFindPrefix(layer::kCombo, 1, "English"), 0); // and wraps round
    EXPECT_EQ(d.listFindPrefix(layer::kCombo, 0, "RUS"), 2);
    // An empty prefix matches nothing rather than everything.
    EXPECT_EQ(d.listFindPrefix(layer::kCombo, 0, ""), -1);
    EXPECT_EQ(d.listFindPrefix(layer::kCombo, 0, "German"), -1);

    // The list box is not sorted and allows several selected items.
    d.listAdd(layer::kList, "b", 10);
    d.listAdd(layer::kList, "a", 20);
    // Inserting at 0 shifts the rest: the order becomes c, b, a with data 30, 10, 20.
    d.listInsert(layer::kList, 0, "c", 30);
    d.listSetSelected(layer::kList, 0, true);
    d.listSetSelected(layer::kList, 2, true);
    // Both selections hold, as indexes 0 and 2, that is c and a.
    EXPECT_EQ(d.listSelected(layer::kList), (std::vector<int>{0, 2}));
    // Deleting c leaves b, a, so a's data 20 is now at index 1.
    d.listDelete(layer::kList, 0);
    EXPECT_EQ(d.listText(layer::kList, 0), "b");
    EXPECT_EQ(d.listData(layer::kList, 1), 20);
    EXPECT_EQ(d.listData(layer::kList, 7), 0); // out of range reads nothing
    d.destroy();
}

// progressStepIt wraps past the range maximum: with range 0..10 and step 4 the positions run 4, 8,
// then 12.
TEST(PlatformDialog, ProgressStepWrapsPastTheTop) {
    Recorder d;
    ASSERT_TRUE(d.createModeless(nullptr));
    d.progressSetRange(layer::kBar, 0, 10);
    d.progressSetStep(layer::kBar, 4);
    for (int i = 0; i < 3; ++i) d.progressStepIt(layer::kBar);
    EXPECT_EQ(d.progressPos(layer::kBar), 2); // 12 wraps to 2
    // The bar colour is exposed as the control's barColour property and read back from there.
    d.progressSetBarColour(layer::kBar, QColor(255, 0, 0));
    EXPECT_EQ(d.control(layer::kBar)->property("barColour").value<QColor>(), QColor(255, 0, 0));
    d.destroy();
}

// runModal calls onInit, then the scheduled Escape arrives as an IdCancel command that ends the
// run; the window is destroyed before runModal returns.
TEST(PlatformDialog, ModalRunEndsOnEscapeAndDestroysTheWindow) {
    Recorder d;
    d.atInit = [](Recorder& r) {
        // A zero-delay timer fires only once the event loop spins, so the Escape arrives after
        // onInit has returned and the modal run has begun.
        QTimer::singleShot(0, r.widget(), [&r] { drive::Key(r, layer::kEdit, Qt::Key_Escape); });
    };
    EXPECT_EQ(d.runModal(nullptr), IdCancel);
    EXPECT_EQ(d.inits, 1);
    EXPECT_EQ(d.destroys, 1);
    EXPECT_FALSE(d.exists());
    // Escape is delivered as a Clicked command whose id is IdCancel.
    EXPECT_EQ(d.commands, (std::vector<std::pair<int, int>>{{IdCancel, Clicked}}));
}

// endDialog inside onInit sets the result 7, which runModal returns; onDestroy still runs once.
TEST(PlatformDialog, ModalRunEndedDuringInitNeverShows) {
    Recorder d;
    d.atInit = [](Recorder& r) { r.endDialog(7); };
    EXPECT_EQ(d.runModal(nullptr), 7);
    EXPECT_EQ(d.destroys, 1);
}

TEST(PlatformDialog, MissingTemplateFailsCleanly) {
    // Creation fails for id 4711: runModal gives -1, createModeless gives false, and onInit never
    // runs.
    Recorder d(4711);
    EXPECT_EQ(d.runModal(nullptr), -1);
    EXPECT_FALSE(d.createModeless(nullptr));
    EXPECT_EQ(d.inits, 0);
}

TEST(PlatformDialog, ChildPageHelpAndDropsAndDestroyOrder) {
    Recorder frame;
    ASSERT_TRUE(frame.createModeless(nullptr));
    Recorder page(layer_page::kTemplate);
    // The page is created inside the widget that holds the frame's list, and parentDialog reports
    // the frame.
    ASSERT_TRUE(page.createChild(&frame, frame.control(layer::kList)->parentWidget()));
    EXPECT_EQ(page.parentDialog(), &frame);

    // F1 in the page goes to the frame when the page does not take it.
    page.focus(layer_page::kField);
    drive::Key(page, layer_page::kField, Qt::Key_F1);
    // The page sees F1 first; returning false, handleHelp's default, passes it on to the frame, so
    // both counts are 1.
    EXPECT_EQ(page.helps, 1);
    EXPECT_EQ(frame.helps, 1);
    // Once the page handles help, F1 stops there: the page count rises to 2 and the frame stays at
    // 1.
    page.handleHelp = true;
    drive::Key(page, layer_page::kField, Qt::Key_F1);
    EXPECT_EQ(page.helps, 2);
    EXPECT_EQ(frame.helps, 1);

    // Files dropped anywhere on a window that accepts drops reach its dialog.
    frame.acceptDrops(true);
    drive::Drop(frame, {"/tmp/a.djvu", "/tmp/b.txt"});
    ASSERT_EQ(frame.drops.size(), 1u);
    EXPECT_EQ(frame.drops[0], (std::vector<std::string>{"/tmp/a.djvu", "/tmp/b.txt"}));

    // Destroying the frame destroys the page too, each exactly once.
    frame.destroy();
    EXPECT_EQ(frame.destroys, 1);
    EXPECT_EQ(page.destroys, 1);
    EXPECT_FALSE(page.exists());
}

// postCommand only queues; the command arrives as Clicked once events are processed.
TEST(PlatformDialog, PostedCommandsWaitForTheEventLoop) {
    Recorder d;
    ASSERT_TRUE(d.createModeless(nullptr));
    d.postCommand(0x3E00);
    EXPECT_TRUE(d.commands.empty());
    drive::Settle();
    EXPECT_EQ(d.commands, (std::vector<std::pair<int, int>>{{0x3E00, Clicked}}));
    // A command posted to a window destroyed before delivery is dropped.
    d.postCommand(5);
    d.destroy();
    drive::Settle();
    EXPECT_EQ(d.commands.size(), 1u);
}

// Grabbing the control paints it, which calls the dialog's onDrawItem with the control id; the
// control is at least 40x16 dialog units once converted to pixels.
TEST(PlatformDialog, OwnerDrawnButtonAsksItsDialogAndSizesInDialogUnits) {
    Recorder d;
    ASSERT_TRUE(d.createModeless(nullptr));
    d.control(layer::kDrawn)->grab();
    EXPECT_EQ(d.drawn, std::vector<int>{layer::kDrawn});
    const QRect px = d.dialogUnitsToPixels(QRect(0, 0, 40, 16));
    EXPECT_GE(d.control(layer::kDrawn)->width(), px.width());
    EXPECT_GE(d.control(layer::kDrawn)->height(), px.height());
    EXPECT_GT(px.width(), 40); // a character is wider than four pixels
    d.destroy();
}

// Answers are used in order for each kind; once none is left, calls are counted as unscripted and
// get IdNo, no files or an empty folder.
TEST(PlatformDialog, ScriptedPrompterAnswersAndRecords) {
    ScriptedPrompter prompts;
    prompts.answerMessage(IdYes);
    // One scripted file answer: the first ChooseFiles gets it, the second gets an empty list.
    prompts.answerFiles({"/tmp/x.djvu"});
    Recorder d;
    ASSERT_TRUE(d.createModeless(nullptr));
    // Uses the scripted IdYes, leaving no message answer for the next box.
    EXPECT_EQ(MessageBox(&d, "Save?", "Note", MbYesNo | MbIconQuestion), IdYes);
    EXPECT_EQ(MessageBox(nullptr, "Overwrite?", "Lintava", MbYesNo), IdNo); // unscripted: the safe answer
    FileRequest request;
    request.title = "Select DJVU file";
    request.filters = {{"DJVU Files", "*.djvu;*.djv"}};
    EXPECT_EQ(ChooseFiles(&d, request), std::vector<std::string>{"/tmp/x.djvu"});
    EXPECT_TRUE(ChooseFiles(&d, request).empty());
    EXPECT_EQ(BrowseFolder(&d, "/tmp"), "");

    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[0].caption, "Note");
    // hasOwner records whether a parent dialog was passed.
    EXPECT_TRUE(prompts.messages()[0].hasOwner);
    EXPECT_FALSE(prompts.messages()[1].hasOwner);
    EXPECT_EQ(prompts.fileRequests().at(0).title, "Select DJVU file");
    EXPECT_EQ(prompts.folderRequests(), std::vector<std::string>{"/tmp"});
    // Three calls found no script: the second message box, the second ChooseFiles and
    // BrowseFolder.
    EXPECT_EQ(prompts.unscripted(), 3);
    d.destroy();
}

// Semicolon-separated patterns become a space-separated list in parentheses; a name already ending
// with exactly that list is left alone, while a near match such as (*,txt) still gets the list
// appended.
TEST(PlatformDialog, FilterTextsNameTheirPatternsOnce) {
    EXPECT_EQ(QtFilterText({"DJVU Files", "*.djvu;*.djv"}), "DJVU Files (*.djvu *.djv)");
    EXPECT_EQ(QtFilterText({"TXT Files (*.txt)", "*.txt"}), "TXT Files (*.txt)");
    EXPECT_EQ(QtFilterText({"OCR files (*,txt)", "*.txt"}), "OCR files (*,txt) (*.txt)");
}

// The choosers' dates and sizes speak the pack's language, and English again
// once the pack is English.
TEST(PlatformDialog, QtTranslationsSetTheDefaultLocale) {
    // A pack name sets the default QLocale to that language; an empty name restores
    // QLocale::system() as the default.
    ASSERT_TRUE(UseQtTranslations("ru"));
    EXPECT_EQ(QLocale().language(), QLocale::Russian);
    EXPECT_TRUE(UseQtTranslations(""));
    EXPECT_EQ(QLocale(), QLocale::system());
}
