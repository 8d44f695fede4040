// The thin layer over Qt Widgets that every window of the desktop program is
// written against. A dialog (or wizard page) is a class with handlers for a few
// messages (init, command, destroy, dropped files, help, may-close, owner
// draw, private messages); its controls come from a Designer template and are
// reached by the numeric id kept in each control's "ctrlId" property.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace platform {

// Notification codes that arrive with a control's command.
enum Notify : int {
    Clicked = 0,         // push button, check box, radio button
    SelChange = 1,       // the user changed a list or drop-down selection
    DoubleClicked = 2,   // list item double-clicked
    EditChanged = 0x300, // an edit's text changed (also when set by the program)
};

// Ids of the standard buttons and of message-box answers.
enum StandardId : int { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7, IdHelp = 9 };

// What a dialog's owner-draw handler receives for one owner-drawn button.
struct DrawItem {
    int id = 0;
    QPainter* painter = nullptr;
    QRect rect;            // the whole button, in its own coordinates
    bool selected = false; // pushed
    bool disabled = false;
    bool focused = false;
    QWidget* control = nullptr;
};

class HostBridge;

class Dialog {
  public:
    // templateId names the template "resources/dialogs/<id>_*.ui".
    explicit Dialog(int templateId);
    // A template by file name: "resources/dialogs/<name>.ui".
    explicit Dialog(std::string templateName);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // ---- Lifetime -------------------------------------------------------
    // Modal run: creates the window, runs onInit, shows it and returns the
    // code given to endDialog once the user is done; the window is destroyed
    // (onDestroy) before it returns. -1 when the template cannot be loaded.
    int runModal(Dialog* owner);
    // Modeless window owned by `owner` (may be null); shown at once. Returns
    // false when the template cannot be loaded.
    bool createModeless(Dialog* owner);
    // Child window inside `host` (a widget of the parent dialog), laid out to
    // fill it. Used for wizard pages.
    bool createChild(Dialog* parent, QWidget* host);
    // Runs onDestroy and deletes the window (children first get theirs).
    void destroy();
    // Ends a modal run with `code`; a modeless window is hidden and keeps the code.
    void endDialog(int code);
    bool exists() const { return widget_ != nullptr; }
    bool ended() const { return ended_; }
    int endCode() const { return endCode_; }
    int templateId() const { return templateId_; }

    // ---- Handlers -------------------------------------------------------
    virtual void onInit() {}
    virtual void onCommand(int id, int code); // default: ids 1 and 2 end a modal dialog
    virtual void onDestroy() {}
    virtual void onDrop(const std::vector<std::string>& paths) { (void)paths; }
    // F1 inside the dialog; return true when handled, false passes it to the parent dialog.
    virtual bool onHelp() { return false; }
    // Asked before a wizard page is replaced; false keeps it.
    virtual bool mayClose() { return true; }
    virtual void onDrawItem(const DrawItem& item) { (void)item; }
    // The mouse moved over the dialog's own background (not over a control).
    virtual void onMouseMove() {}
    // Private messages (sendMessage / postMessage).
    virtual long onMessage(int message, long param1, long param2);

    // ---- Messages to the dialog -----------------------------------------
    void sendCommand(int id, int code = Clicked);
    void postCommand(int id, int code = Clicked); // delivered by the event loop
    long sendMessage(int message, long param1 = 0, long param2 = 0);
    void postMessage(int message, long param1 = 0, long param2 = 0);
    void requestHelp(); // as if F1 was pressed inside the dialog

    // ---- The window -----------------------------------------------------
    QWidget* widget() const { return widget_; }
    Dialog* parentDialog() const { return parent_; }
    void setTitle(const std::string& text);
    std::string title() const;
    // Accept dropped local files on this window (onDrop receives them).
    void acceptDrops(bool on);
    bool acceptsDrops() const;

    // ---- Controls by id -------------------------------------------------
    QWidget* control(int id) const; // null when the dialog has no such control
    bool has(int id) const { return control(id) != nullptr; }
    std::vector<int> controlIds() const;

    void setText(int id, const std::string& text);
    std::string text(int id) const;
    void setInt(int id, int value);
    // Number in a control: optional blanks, sign (when isSigned), digits, blanks;
    // anything else or overflow sets *ok false and gives 0.
    int intValue(int id, bool* ok = nullptr, bool isSigned = true) const;
    void limitText(int id, int maxBytes); // edit capacity in UTF-8 bytes
    void enable(int id, bool on);
    bool isEnabled(int id) const;
    void show(int id, bool on);
    bool isShown(int id) const; // the control's own visibility flag
    void check(int id, bool on);
    bool isChecked(int id) const;
    // Checks `id` and clears the other radios of first..last.
    void checkRadio(int first, int last, int id);
    void focus(int id);
    // Unless one of the dialog's own controls holds its window's focus already,
    // gives it to the first one in tab order that takes focus by Tab.
    void focusFirstControl();
    void setControlFont(int id, const QFont& font);
    // Width in pixels of `text` in the control's font.
    int textWidth(int id, const std::string& text) const;

    // Lists: list boxes (QListWidget) and drop-down lists (QComboBox).
    // Item data is a plain integer-sized value (pages keep pointers there).
    int listAdd(int id, const std::string& text, std::intptr_t data = 0); // sorted lists insert in order
    int listInsert(int id, int index, const std::string& text, std::intptr_t data = 0);
    void listDelete(int id, int index);
    void listClear(int id);
    int listCount(int id) const;
    std::string listText(int id, int index) const;
    std::intptr_t listData(int id, int index) const;
    void listSetData(int id, int index, std::intptr_t data);
    int listCurrent(int id) const;               // -1 when none
    void listSetCurrent(int id, int index);      // -1 clears; selects it too
    std::vector<int> listSelected(int id) const; // ascending
    void listSetSelected(int id, int index, bool on);
    // First item after `startAfter` (wrapping round) whose text begins with
    // `prefix`, ignoring case; -1 when none or when prefix is empty.
    int listFindPrefix(int id, int startAfter, const std::string& prefix) const;
    void listSetHorizontalExtent(int id, int pixels);

    // Progress bars.
    void progressSetRange(int id, int low, int high);
    void progressSetPos(int id, int pos);
    int progressPos(int id) const;
    void progressSetStep(int id, int step);
    void progressStepIt(int id); // wraps to the low end past the high end
    void progressSetBarColour(int id, const QColor& colour);

    // Animation controls (class AnimationControl in templates).
    bool animationOpen(int id, int animationId);
    void animationPlay(int id);
    void animationStop(int id);
    void animationClose(int id);

    // Dialog units to pixels with the dialog's font (x: a quarter of the
    // average character width, y: an eighth of the character height).
    QRect dialogUnitsToPixels(const QRect& units) const;
    int dialogBaseUnitX() const;

  private:
    friend class HostBridge;
    bool load(QWidget* parentWidget);
    void wireControls();
    void deliverCommand(int id, int code);
    void deliverDrop(const std::vector<std::string>& paths);
    bool deliverHelp();
    void deliverDrawItem(const DrawItem& item);
    void windowClosing();

    int templateId_ = 0;
    std::string templateName_;
    QPointer<QWidget> widget_;
    Dialog* parent_ = nullptr;
    std::vector<Dialog*> children_;
    std::map<int, QWidget*> controls_;
    bool modal_ = false;
    bool loadAsChild_ = false;
    bool ended_ = false;
    int endCode_ = 0;
    bool destroying_ = false;
    int quietLists_ = 0;  // >0 while the program itself changes a list
    int quietChecks_ = 0; // >0 while the program itself checks a box or radio
};

} // namespace platform
