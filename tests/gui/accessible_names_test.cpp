// Accessible names: every visible control of every dialog template is named as
// an assistive tool will hear it, and the names follow the texts that the
// program and the language packs set.
#include "gui/language_pack.h"
#include "gui/platform/dialog.h"
#include "ids/controls.h"
#include "ids/test_dialogs.h"
#include "tests/gui/shell_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>

namespace names_test = ids::accessible_names;

namespace {

bool IsControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QProgressBar*>(w) ||
           qobject_cast<const QAbstractSlider*>(w);
}

// What a screen reader says for the control. Qt on Linux names a drop-down by
// its value and tells its label through the "labelled by" relation.
std::string SpokenName(QWidget* w) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    if (!face) return {};
    if (qobject_cast<QComboBox*>(w)) {
        for (const auto& [label, relation] : face->relations(QAccessible::Label))
            if (!label->text(QAccessible::Name).isEmpty())
                return label->text(QAccessible::Name).toStdString();
        return {};
    }
    return face->text(QAccessible::Name).toStdString();
}

// Controls made by the template (not the parts Qt adds inside them), visible
// unless the template hides them: a hidden one is never presented.
std::vector<QWidget*> VisibleControls(QWidget* top) {
    std::vector<QWidget*> controls;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || !IsControl(w)) continue;
        if (w->isVisibleTo(top)) controls.push_back(w);
    }
    return controls;
}

std::string Describe(const QWidget* w) {
    return (w->objectName() + " (" + w->metaObject()->className() + ")").toStdString();
}

} // namespace

TEST(AccessibleNames, EveryVisibleControlOfEveryTemplateIsNamed) {
    const QDir dir(QStringLiteral(LINTAVA_SOURCE_DIR "/resources/dialogs"));
    const QStringList templates = dir.entryList({QStringLiteral("*.ui")}, QDir::Files);
    ASSERT_FALSE(templates.isEmpty());
    for (const QString& file : templates) {
        SCOPED_TRACE(file.toStdString());
        platform::Dialog d(file.chopped(3).toStdString());
        ASSERT_TRUE(d.createModeless(nullptr));
        for (QWidget* w : VisibleControls(d.widget())) {
            const std::string name = SpokenName(w);
            EXPECT_FALSE(QString::fromStdString(name).trimmed().isEmpty())
                << Describe(w) << " has no accessible name";
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
                EXPECT_EQ(name, QString(b->text()).remove(QRegularExpression("&(?!&)")).toStdString())
                    << Describe(w) << ": a button is named by its caption without the marker";
            } else if (auto* box = qobject_cast<QGroupBox*>(w->parentWidget()); box && !b) {
                // Without a label Qt names a field after its group box, which
                // tells the listener nothing about the field.
                EXPECT_NE(name, QString(box->title()).remove(QRegularExpression("&(?!&)")).toStdString())
                    << Describe(w) << " is named only by its group box";
            }
        }
        d.destroy();
    }
}

TEST(AccessibleNames, ALabelNamesItsFieldAndTheNameFollowsItsText) {
    platform::Dialog d(names_test::kTemplate);
    ASSERT_TRUE(d.createModeless(nullptr));
    QWidget* books = d.control(names_test::kBooks);
    EXPECT_EQ(SpokenName(books), "Books:");
    d.setText(names_test::kBooksLabel, "&Livres:");
    EXPECT_EQ(SpokenName(books), "Livres:");
    EXPECT_EQ(static_cast<QLabel*>(d.control(names_test::kBooksLabel))->text(),
              "&Livres:"); // still its mnemonic
    d.destroy();
}

TEST(AccessibleNames, CountersAreReadWithTheirValues) {
    platform::Dialog d(ids::decoding_window::kTemplate);
    ASSERT_TRUE(d.createModeless(nullptr));
    struct Counter {
        int id;
        const char* value;
        const char* spoken;
    } counters[] = {{ids::decoding_window::kFileNumber, "2/3", "File: 2/3"},
                    {ids::decoding_window::kPageNumber, "7/120", "Page: 7/120"},
                    {ids::decoding_window::kProcessed, "6", "Processed pages: 6"},
                    {ids::decoding_window::kProblems, "1", "Problems: 1"}};
    for (const Counter& c : counters) {
        d.setText(c.id, c.value);
        EXPECT_EQ(SpokenName(d.control(c.id)), c.spoken);
    }
    d.destroy();
}

// Every accessible object under an interface, depth first.
void CollectAccessibles(QAccessibleInterface* face, std::vector<QObject*>& into) {
    into.push_back(face->object());
    for (int i = 0; i < face->childCount(); ++i)
        if (QAccessibleInterface* child = face->child(i)) CollectAccessibles(child, into);
}

TEST(AccessibleNames, ControlsNeverShownAreNotPresentedButStillWork) {
    platform::Dialog d(names_test::kTemplate);
    ASSERT_TRUE(d.createModeless(nullptr));
    QWidget* held = d.control(names_test::kHeld);
    ASSERT_NE(held, nullptr);
    std::vector<QObject*> presented;
    CollectAccessibles(QAccessible::queryAccessibleInterface(d.widget()), presented);
    EXPECT_NE(std::find(presented.begin(), presented.end(), d.control(names_test::kBooks)), presented.end());
    EXPECT_EQ(std::find(presented.begin(), presented.end(), held), presented.end());
    EXPECT_FALSE(held->isVisible());

    d.setText(names_test::kHeld, "Still held");
    d.enable(names_test::kHeld, false);
    EXPECT_EQ(d.text(names_test::kHeld), "Still held");
    EXPECT_FALSE(d.isEnabled(names_test::kHeld));
    d.destroy();
}

using AccessibleNamesInPacks = ShellTest;

// A pack translates names like any other text: captions, visible labels and
// the hidden labels that name fields the dialog shows no label for.
TEST_F(AccessibleNamesInPacks, NamesFollowTheLanguagePack) {
    installShippedPack("Russian.ini");
    gui::Lang().ScanLanguages();
    ASSERT_EQ(gui::Lang().Languages().size(), 1u);
    platform::Dialog frame(1213);
    ASSERT_TRUE(frame.createModeless(nullptr));
    EXPECT_EQ(SpokenName(frame.control(ids::wizard_frame::kLanguageList)), "Language");
    EXPECT_EQ(SpokenName(frame.control(ids::wizard_frame::kContactLine)), "Contact");
    EXPECT_EQ(SpokenName(frame.control(9)), "Help");

    ASSERT_EQ(gui::Lang().LoadPack(&gui::Lang().Languages()[0]), 1);
    gui::ApplyToDialog(frame, "main_DLG");
    EXPECT_EQ(SpokenName(frame.control(ids::wizard_frame::kLanguageList)), "Язык");
    EXPECT_EQ(SpokenName(frame.control(ids::wizard_frame::kContactLine)), "Контакт");
    EXPECT_EQ(SpokenName(frame.control(9)), "Справка");
    EXPECT_EQ(SpokenName(frame.control(ids::wizard_frame::kEnglishHelp)), "Справка по-английски");
    frame.destroy();
}
