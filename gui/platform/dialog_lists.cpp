// List, drop-down, progress bar and animation operations by control id.
#include "gui/platform/animation_control.h"
#include "gui/platform/dialog.h"

#include <QComboBox>
#include <QListWidget>
#include <QProgressBar>

namespace platform {

namespace {

// Item data lives under Qt::UserRole in both list widgets and drop-downs.
constexpr int kDataRole = Qt::UserRole;

// Case-insensitive order of sorted lists; equal texts keep their order.
int SortedPosition(const QStringList& texts, const QString& text) {
    // A linear scan past every text that compares less than or equal, so a new text goes after its
    // equals: inserting "banana" into apple, Banana, cherry gives position 2.
    int pos = 0;
    while (pos < texts.size() && QString::compare(texts[pos], text, Qt::CaseInsensitive) <= 0) ++pos;
    return pos;
}

QStringList Texts(QWidget* c) {
    // Gives the texts of a list widget or drop-down; any other control gives an empty list.
    QStringList texts;
    if (auto* lw = qobject_cast<QListWidget*>(c))
        for (int i = 0; i < lw->count(); ++i) texts << lw->item(i)->text();
    if (auto* cb = qobject_cast<QComboBox*>(c))
        for (int i = 0; i < cb->count(); ++i) texts << cb->itemText(i);
    return texts;
}

} // namespace

// Keeps list changes made by the program from reaching onCommand.
class QuietLists {
  public:
    // The counter rises on construction and falls at scope exit on every path, and nested guards
    // stack.
    explicit QuietLists(int& counter) : counter_(counter) { ++counter_; }
    ~QuietLists() { --counter_; }

  private:
    int& counter_;
};

int Dialog::listAdd(int id, const std::string& text, std::intptr_t data) {
    QWidget* c = control(id);
    if (!c) return -1;
    int index = listCount(id);
    // Sorted lists carry a "sorted" property; without it the item is appended. The position found
    // assumes the existing items are already in order.
    if (c->property("sorted").toBool()) index = SortedPosition(Texts(c), QString::fromStdString(text));
    return listInsert(id, index, text, data);
}

int Dialog::listInsert(int id, int index, const std::string& text, std::intptr_t data) {
    QuietLists quiet(quietLists_);
    const QString t = QString::fromStdString(text);
    // Stored as qlonglong, so pointer-sized data survives the trip back through listData.
    const QVariant v = QVariant::fromValue<qlonglong>(static_cast<qlonglong>(data));
    if (auto* lw = qobject_cast<QListWidget*>(control(id))) {
        // An index below zero or past the end appends the item.
        if (index < 0 || index > lw->count()) index = lw->count();
        auto* item = new QListWidgetItem(t);
        item->setData(kDataRole, v);
        lw->insertItem(index, item);
        return index;
    }
    if (auto* cb = qobject_cast<QComboBox*>(control(id))) {
        if (index < 0 || index > cb->count()) index = cb->count();
        const int current = cb->currentIndex();
        // Qt makes the first item inserted into an empty drop-down current, so a drop-down that
        // had no selection gets it cleared again below.
        cb->insertItem(index, t, v);
        // A drop-down list keeps no selection until the program sets one.
        if (current < 0) cb->setCurrentIndex(-1);
        return index;
    }
    return -1;
}

void Dialog::listDelete(int id, int index) {
    QuietLists quiet(quietLists_);
    if (auto* lw = qobject_cast<QListWidget*>(control(id))) {
        // takeItem hands the item back to the caller, so it is deleted here. An out-of-range index
        // is ignored.
        if (index >= 0 && index < lw->count()) delete lw->takeItem(index);
    } else if (auto* cb = qobject_cast<QComboBox*>(control(id))) {
        if (index >= 0 && index < cb->count()) cb->removeItem(index);
    }
}

void Dialog::listClear(int id) {
    QuietLists quiet(quietLists_);
    if (auto* lw = qobject_cast<QListWidget*>(control(id)))
        lw->clear();
    else if (auto* cb = qobject_cast<QComboBox*>(control(id)))
        cb->clear();
}

int Dialog::listCount(int id) const {
    if (auto* lw = qobject_cast<QListWidget*>(control(id))) return lw->count();
    if (auto* cb = qobject_cast<QComboBox*>(control(id))) return cb->count();
    return 0;
}

std::string Dialog::listText(int id, int index) const {
    // The range check against listCount lets the branches below index without further checks.
    if (index < 0 || index >= listCount(id)) return {};
    if (auto* lw = qobject_cast<QListWidget*>(control(id))) return lw->item(index)->text().toStdString();
    if (auto* cb = qobject_cast<QComboBox*>(control(id))) return cb->itemText(index).toStdString();
    return {};
}

std::intptr_t Dialog::listData(int id, int index) const {
    if (index < 0 || index >= listCount(id)) return 0;
    QVariant v;
    if (auto* lw = qobject_cast<QListWidget*>(control(id))) v = lw->item(index)->data(kDataRole);
    if (auto* cb = qobject_cast<QComboBox*>(control(id))) v = cb->itemData(index, kDataRole);
    // Missing data converts to 0.
    return static_cast<std::intptr_t>(v.toLongLong());
}

void Dialog::listSetData(int id, int index, std::intptr_t data) {
    if (index < 0 || index >= listCount(id)) return;
    const QVariant v = QVariant::fromValue<qlonglong>(static_cast<qlonglong>(data));
    if (auto* lw = qobject_cast<QListWidget*>(control(id))) lw->item(index)->setData(kDataRole, v);
    if (auto* cb = qobject_cast<QComboBox*>(control(id))) cb->setItemData(index, v, kDataRole);
}

int Dialog::listCurrent(int id) const {
    if (auto* lw = qobject_cast<QListWidget*>(control(id))) {
        const QList<QListWidgetItem*> sel = lw->selectedItems();
        // A single-selection list reports its selected row, because its current row can exist with
        // nothing selected. Other modes report the current row.
        if (lw->selectionMode() == QAbstractItemView::SingleSelection)
            return sel.isEmpty() ? -1 : lw->row(sel.first());
        return lw->currentRow();
    }
    if (auto* cb = qobject_cast<QComboBox*>(control(id))) return cb->currentIndex();
    return -1;
}

void Dialog::listSetCurrent(int id, int index) {
    QuietLists quiet(quietLists_);
    if (auto* lw = qobject_cast<QListWidget*>(control(id))) {
        // An out-of-range index, -1 included, clears both the selection and the current row.
        // Otherwise ClearAndSelect makes the item the only selected one.
        if (index < 0 || index >= lw->count()) {
            lw->clearSelection();
            lw->setCurrentRow(-1);
        } else {
            lw->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        }
    } else if (auto* cb = qobject_cast<QComboBox*>(control(id))) {
        cb->setCurrentIndex(index >= 0 && index < cb->count() ? index : -1);
    }
}

std::vector<int> Dialog::listSelected(int id) const {
    std::vector<int> rows;
    if (auto* lw = qobject_cast<QListWidget*>(control(id))) {
        // Rows come out ascending because the loop walks them in order. A drop-down yields at most
        // its current index.
        for (int i = 0; i < lw->count(); ++i)
            if (lw->item(i)->isSelected()) rows.push_back(i);
    } else if (auto* cb = qobject_cast<QComboBox*>(control(id))) {
        if (cb->currentIndex() >= 0) rows.push_back(cb->currentIndex());
    }
    return rows;
}

void Dialog::listSetSelected(int id, int index, bool on) {
    QuietLists quiet(quietLists_);
    if (auto* lw = qobject_cast<QListWidget*>(control(id))) {
        // Drop-downs have no per-item selection and are ignored.
        if (index >= 0 && index < lw->count()) lw->item(index)->setSelected(on);
    }
}

int Dialog::listFindPrefix(int id, int startAfter, const std::string& prefix) const {
    const int count = listCount(id);
    if (prefix.empty() || count == 0) return -1;
    const QString p = QString::fromStdString(prefix);
    const QStringList texts = Texts(control(id));
    // The search starts just after startAfter and wraps: with 4 items, startAfter 1 checks 2, 3,
    // 0, 1, while startAfter -1 or 3 starts at 0.
    int start = startAfter + 1;
    if (start < 0 || start >= count) start = 0;
    for (int n = 0; n < count; ++n) {
        const int i = (start + n) % count;
        if (texts[i].startsWith(p, Qt::CaseInsensitive)) return i;
    }
    return -1;
}

void Dialog::listSetHorizontalExtent(int id, int pixels) {
    // The value is only recorded as a property; nothing here resizes the list.
    if (QWidget* c = control(id)) c->setProperty("horizontalExtent", pixels);
}

void Dialog::progressSetRange(int id, int low, int high) {
    if (auto* p = qobject_cast<QProgressBar*>(control(id))) p->setRange(low, high);
}

void Dialog::progressSetPos(int id, int pos) {
    if (auto* p = qobject_cast<QProgressBar*>(control(id)))
        p->setValue(std::clamp(pos, p->minimum(), p->maximum()));
}

int Dialog::progressPos(int id) const {
    auto* p = qobject_cast<QProgressBar*>(control(id));
    return p ? std::max(p->value(), p->minimum()) : 0; // a fresh bar reports minimum - 1
}

void Dialog::progressSetStep(int id, int step) {
    if (QWidget* c = control(id)) c->setProperty("step", step);
}

void Dialog::progressStepIt(int id) {
    auto* p = qobject_cast<QProgressBar*>(control(id));
    if (!p) return;
    const QVariant s = p->property("step");
    // Without a step set by progressSetStep, the step is 10.
    const int step = s.isValid() ? s.toInt() : 10;
    // Computed in long long, so value plus step cannot overflow int.
    long long pos = static_cast<long long>(std::max(p->value(), p->minimum())) + step;
    const long long span = static_cast<long long>(p->maximum()) - p->minimum();
    // Past the end, the position wraps by the span: range 0..100, value 95 and step 10 give 105,
    // then 105 % 100 = 5. A zero span is clamped instead.
    if (pos > p->maximum() && span > 0) pos = (pos - p->minimum()) % span + p->minimum();
    p->setValue(static_cast<int>(std::clamp<long long>(pos, p->minimum(), p->maximum())));
}

void Dialog::progressSetBarColour(int id, const QColor& colour) {
    if (auto* p = qobject_cast<QProgressBar*>(control(id))) {
        QPalette pal = p->palette();
        pal.setColor(QPalette::Highlight, colour);
        p->setPalette(pal);
        p->setProperty("barColour", colour);
    }
}

bool Dialog::animationOpen(int id, int animationId) {
    // Any control that is not an AnimationControl gives false here and is ignored by the other
    // animation calls.
    auto* a = dynamic_cast<AnimationControl*>(control(id));
    return a && a->open(animationId);
}

void Dialog::animationPlay(int id) {
    if (auto* a = dynamic_cast<AnimationControl*>(control(id))) a->play();
}

void Dialog::animationStop(int id) {
    if (auto* a = dynamic_cast<AnimationControl*>(control(id))) a->stop();
}

void Dialog::animationClose(int id) {
    if (auto* a = dynamic_cast<AnimationControl*>(control(id))) a->close();
}

} // namespace platform
