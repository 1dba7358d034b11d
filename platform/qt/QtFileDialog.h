#pragma once

#include <QFileDialog>
#include <QPointer>
#include <QStringList>

#include "FileDialog.h"

namespace nachtwerk {

// The file-open dialog on QFileDialog. A typed name that does not exist is
// taken as it stands.
class QtFileDialog : public FileDialog {
public:
    std::optional<std::string> chooseFile(const std::string& filter, const std::string& currentName) override;
    void cancelOpen() override;

    // The "Description|pattern|..." filter as the dialog's name filters. Since
    // programs on Linux carry no extension, a filter for *.exe also offers all files.
    static QStringList nameFilters(const std::string& filter);

private:
    QPointer<QFileDialog> open_;
};

}  // namespace nachtwerk
