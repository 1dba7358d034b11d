#include "QtFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace nachtwerk {

QStringList QtFileDialog::nameFilters(const std::string& filter) {
    QStringList result;
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    bool offersPrograms = false;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        const QString patternList = patterns.join(QLatin1Char(' '));
        for (const QString& pattern : patterns) {
            if (pattern.trimmed().compare(QLatin1String("*.exe"), Qt::CaseInsensitive) == 0) offersPrograms = true;
        }
        // Qt filters by the patterns in the last brackets; a description that
        // already names them is shown as it stands.
        const QString bracketed = QLatin1Char('(') + patternList + QLatin1Char(')');
        result << (description.endsWith(bracketed) ? description : description + QLatin1Char(' ') + bracketed);
    }
    if (offersPrograms) result << QStringLiteral("Alle Dateien (*)");
    return result;
}

std::optional<std::string> QtFileDialog::chooseFile(const std::string& filter, const std::string& currentName) {
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = nameFilters(filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!currentName.empty()) {
        const QFileInfo current(QString::fromStdString(currentName));
        if (current.isAbsolute()) dialog.setDirectory(current.absolutePath());
        dialog.selectFile(current.fileName());
    }
    open_ = &dialog;
    const int answer = dialog.exec();
    open_ = nullptr;
    if (answer != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.first().toStdString();
}

void QtFileDialog::cancelOpen() {
    if (open_) open_->reject();
}

}  // namespace nachtwerk
