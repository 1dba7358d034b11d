#pragma once

#include <QAccessible>
#include <QObject>
#include <QTranslator>

class QCoreApplication;

namespace nachtwerk {

// The program speaks German whatever the system's locale: dates and numbers
// from the start, Qt's own texts ("Abbrechen", the file dialog, the context
// menus of the text fields) from the first moment one of them can be shown.
// Most runs show none of them, and the translations hold 0.2 MiB once read.
// They are read before the first context menu, before a key or a click in
// a date field (its calendar), when the accessibility bridge comes on (it
// names the roles once), and before a file dialog or a box, through
// loadQtTexts().
class GermanLanguage : public QObject, private QAccessible::ActivationObserver {
public:
    explicit GermanLanguage(QCoreApplication& application);
    ~GermanLanguage() override;

    // Qt's own texts in German from now on; nothing once they are.
    void loadQtTexts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void accessibilityActiveChanged(bool active) override;

    QCoreApplication& application_;
    QTranslator qtTexts_;
    bool looked_ = false;
};

}  // namespace nachtwerk
