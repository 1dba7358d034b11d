#pragma once

#include <QTranslator>

class QCoreApplication;

namespace nachtwerk {

// The program speaks German whatever the system's locale: dates, numbers and
// Qt's own buttons and dialogs ("Abbrechen", the file dialog).
class GermanLanguage {
public:
    explicit GermanLanguage(QCoreApplication& application);

private:
    QTranslator qtTexts_;
};

}  // namespace nachtwerk
