#pragma once

#include <QFileDialog>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "FileDialog.h"

namespace nachtwerk {

// The file-open dialog on QFileDialog. A typed name that does not exist is
// taken as it stands.
class QtFileDialog : public FileDialog {
public:
    // beforeShowing runs before each dialog is made (Qt's own texts may be read then).
    explicit QtFileDialog(std::function<void()> beforeShowing = {});

    std::optional<std::string> chooseFile(const std::string& filter, const std::string& currentName) override;
    void cancelOpen() override;

    // The "Description|pattern|..." filter as the dialog's name filters.
    // Programs on Linux carry no extension: the filter for *.exe becomes one
    // for executable files, followed by all files.
    static QStringList nameFilters(const std::string& filter);
    // Sets the dialog's filters; with the program filter, the first lists
    // folders and the files this user may run.
    static void applyFilter(QFileDialog& dialog, const std::string& filter);

private:
    std::function<void()> beforeShowing_;
    QPointer<QFileDialog> open_;
};

}  // namespace nachtwerk
