/*
 * Turns the program's filter string into Qt name filters, runs a modal QFileDialog and hands back
 * the first chosen path, or nothing when the dialog was cancelled. When the string asks for *.exe,
 * a proxy model between the file system and the dialog's list leaves only folders and executable
 * files. While the dialog runs, open_ points to it, so that cancelOpen can end it from a handler
 * inside its event loop.
 */
#include "QtFileDialog.h"

#include <QDir>
#include <algorithm>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <utility>

namespace nachtwerk {

namespace {

const QString programsFilter = QStringLiteral("Programme (*)");
const QString allFilesFilter = QStringLiteral("Alle Dateien (*)");

// Lists the folders and the files this user may run, while the program
// filter is chosen; everything else passes.
class ExecutableFilesProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // The rows already listed are judged again only through invalidateFilter; without it a new
    // choice of filter would leave the old list standing.
    void setOnlyPrograms(bool only) {
        onlyPrograms_ = only;
        invalidateFilter();
    }

protected:
    // Folders pass so that the user can still walk through them to a program.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!onlyPrograms_ || files == nullptr) return true;
        const QFileInfo file = files->fileInfo(files->index(row, 0, parent));
        return file.isDir() || file.isExecutable();
    }

private:
    // Starts as true to match applyFilter, which selects the program filter at first.
    bool onlyPrograms_ = true;
};

bool isProgramPattern(const QString& pattern) {
    return pattern.trimmed().compare(QLatin1String("*.exe"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// "Programme|*.exe|Text|*.txt;*.log" gives "Text (*.txt *.log)", "Programme (*)" and "Alle Dateien
// (*)": a pair with *.exe only sets the flag, and its two replacements come last wherever it
// stood.
QStringList QtFileDialog::nameFilters(const std::string& filter) {
    QStringList result;
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    bool offersPrograms = false;
    // Takes description and pattern in pairs; a last part without a partner is left out, and an
    // empty string gives no filters at all.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (std::any_of(patterns.begin(), patterns.end(), isProgramPattern)) {
            offersPrograms = true;
            continue;
        }
        const QString patternList = patterns.join(QLatin1Char(' '));
        // Qt filters by the patterns in the last brackets; a description that
        // already names them is shown as it stands.
        const QString bracketed = QLatin1Char('(') + patternList + QLatin1Char(')');
        result << (description.endsWith(bracketed) ? description : description + QLatin1Char(' ') + bracketed);
    }
    if (offersPrograms) result << programsFilter << allFilesFilter;
    return result;
}

void QtFileDialog::applyFilter(QFileDialog& dialog, const std::string& filter) {
    const QStringList filters = nameFilters(filter);
    if (filters.isEmpty()) return;
    dialog.setNameFilters(filters);
    if (!filters.contains(programsFilter)) return;
    // Qt's own dialog lists through the proxy; a native one lists all files.
    auto* programs = new ExecutableFilesProxy(&dialog);
    // The dialog is the proxy's parent, so the proxy lives as long as the dialog and the pointer
    // held by the lambda below stays valid.
    dialog.setProxyModel(programs);
    QObject::connect(&dialog, &QFileDialog::filterSelected, programs,
                     [programs](const QString& chosen) { programs->setOnlyPrograms(chosen == programsFilter); });
    dialog.selectNameFilter(programsFilter);
}

QtFileDialog::QtFileDialog(std::function<void()> beforeShowing) : beforeShowing_(std::move(beforeShowing)) {}

std::optional<std::string> QtFileDialog::chooseFile(const std::string& filter, const std::string& currentName) {
    if (beforeShowing_) beforeShowing_();
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    applyFilter(dialog, filter);
    if (!currentName.empty()) {
        const QFileInfo current(QString::fromStdString(currentName));
        // Only an absolute name tells a folder; with a bare one the dialog opens where it would by
        // itself.
        if (current.isAbsolute()) dialog.setDirectory(current.absolutePath());
        dialog.selectFile(current.fileName());
    }
    open_ = &dialog;
    // Blocks in an event loop of its own. A reject() from cancelOpen makes it return something
    // other than Accepted, and the caller gets nullopt as if the user had cancelled.
    const int answer = dialog.exec();
    open_ = nullptr;
    if (answer != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.first().toStdString();
}

// Does nothing when no dialog is open, since open_ is null outside exec.
void QtFileDialog::cancelOpen() {
    if (open_) open_->reject();
}

}  // namespace nachtwerk
