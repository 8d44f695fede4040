// The real message boxes and choosers, on Qt's standard dialogs.
#include "gui/platform/prompter.h"

#include "gui/platform/dialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>

namespace platform {

namespace {

// Keeps folders and the files the user may run (the model's own permission
// filter cannot say "executable" alone).
class ExecutableFilesOnly : public QSortFilterProxyModel {
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

  protected:
    // With a source other than a QFileSystemModel, every row passes. Otherwise the file info of
    // the row's first column decides.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files == nullptr) return true;
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        return info.isDir() || info.isExecutable();
    }
};

class QtPrompter : public Prompter {
  public:
    int messageBox(QWidget* owner, const std::string& text, const std::string& caption,
                   unsigned style) override {
        QMessageBox box(owner);
        box.setWindowTitle(QString::fromStdString(caption));
        box.setText(QString::fromStdString(text));
        // Only the icon bits are read. MbYesNo | MbIconQuestion = 0x24 gives icon 0x20 here and
        // buttons 0x4 below. An unknown icon value shows no icon.
        switch (style & kMbIconMask) {
        case MbIconError:
            box.setIcon(QMessageBox::Critical);
            break;
        case MbIconQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case MbIconWarning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MbIconInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
        }
        // Every set with Cancel or No names an Escape button, so Escape returns a defined answer.
        // An unknown button value falls back to OK alone.
        switch (style & kMbButtonMask) {
        case MbOkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case MbYesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case MbYesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setEscapeButton(QMessageBox::No);
            break;
        default:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        }
        // Cancel, and any result that is not a listed button, maps to IdCancel. The exception is
        // an OK-only box, where it maps to IdOk, so the caller always gets one of the four ids.
        switch (box.exec()) {
        case QMessageBox::Ok:
            return IdOk;
        case QMessageBox::Yes:
            return IdYes;
        case QMessageBox::No:
            return IdNo;
        default:
            return (style & kMbButtonMask) == MbOk ? IdOk : IdCancel;
        }
    }

    std::vector<std::string> chooseFiles(QWidget* owner, const FileRequest& request) override {
        QFileDialog dialog(owner);
        SetUpFileDialog(dialog, request);
        std::vector<std::string> paths;
        // A cancelled chooser returns an empty list, as the Prompter interface promises.
        if (dialog.exec() != QDialog::Accepted) return paths;
        for (const QString& f : dialog.selectedFiles()) paths.push_back(f.toStdString());
        return paths;
    }

    std::string browseFolder(QWidget* owner, const std::string& initialFolder) override {
        const QString folder =
            QFileDialog::getExistingDirectory(owner, QString(), QString::fromStdString(initialFolder));
        return folder.toStdString();
    }
};

QtPrompter& RealPrompter() {
    // Built on first use and kept for the life of the program.
    static QtPrompter real;
    return real;
}

// Not owned; null means the real prompter.
Prompter* current = nullptr;

QWidget* OwnerWidget(const Dialog* owner) {
    // The owner's top-level window parents the box, so it centres on and blocks that window. A
    // null dialog, or one with no widget, gives a parentless box.
    return owner && owner->widget() ? owner->widget()->window() : nullptr;
}

} // namespace

Prompter& Prompts() {
    // Every shortcut below goes through here, so a prompter installed by a test receives all
    // calls.
    return current ? *current : RealPrompter();
}

void SetPrompter(Prompter* p) {
    current = p;
}

int MessageBox(const Dialog* owner, const std::string& text, const std::string& caption, unsigned style) {
    return Prompts().messageBox(OwnerWidget(owner), text, caption, style);
}

std::vector<std::string> ChooseFiles(const Dialog* owner, const FileRequest& request) {
    return Prompts().chooseFiles(OwnerWidget(owner), request);
}

std::string BrowseFolder(const Dialog* owner, const std::string& initialFolder) {
    return Prompts().browseFolder(OwnerWidget(owner), initialFolder);
}

void SetUpFileDialog(QFileDialog& dialog, const FileRequest& request) {
    dialog.setWindowTitle(QString::fromStdString(request.title));
    dialog.setDirectory(QString::fromStdString(request.initialFolder));
    QStringList filters;
    // Each filter is converted to Qt's "text (patterns)" form.
    for (const FileFilter& f : request.filters) filters << QString::fromStdString(QtFilterText(f));
    dialog.setNameFilters(filters);
    if (request.executablesOnly) {
        // The desktop's own chooser may not honour the model's filter.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // Parented to the dialog, so it is deleted with it.
        dialog.setProxyModel(new ExecutableFilesOnly(&dialog));
    }
    switch (request.mode) {
    case FileMode::Open:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileMode::OpenMany:
        dialog.setFileMode(QFileDialog::ExistingFiles);
        break;
    case FileMode::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Only a name to be written gets the suffix: a chosen existing file is
        // taken as it is named.
        if (!request.defaultExtension.empty())
            dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
        // The proposed name is preselected in the name field.
        if (!request.proposedName.empty()) dialog.selectFile(QString::fromStdString(request.proposedName));
        break;
    }
}

std::string QtFilterText(const FileFilter& filter) {
    std::string patterns = filter.pattern;
    // Qt separates patterns with spaces, so "*.djvu;*.djv" becomes "*.djvu *.djv".
    for (char& c : patterns)
        if (c == ';') c = ' ';
    // A text that already names its patterns ("TXT Files (*.txt)") stays as it is.
    if (filter.text.size() >= patterns.size() + 2 &&
        filter.text.compare(filter.text.size() - patterns.size() - 2, std::string::npos,
                            "(" + patterns + ")") == 0)
        return filter.text;
    // "DJVU Files" with "*.djvu;*.djv" gives "DJVU Files (*.djvu *.djv)". "TXT Files (*.txt)" with
    // "*.txt" already ends in "(*.txt)" and is returned unchanged by the check above.
    return filter.text + " (" + patterns + ")";
}

} // namespace platform
