#include "QtMessageBoxes.h"

#include <QMessageBox>
#include <QString>

namespace nachtwerk {

namespace {

void showBox(QMessageBox::Icon icon, const std::string& title, const std::string& text) {
    QMessageBox box(icon, QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok);
    // Plain text: a file name in an error must not be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

void QtMessageBoxes::showError(const std::string& title, const std::string& text) {
    showBox(QMessageBox::Critical, title, text);
}

void QtMessageBoxes::showMessage(const std::string& title, const std::string& text) {
    showBox(QMessageBox::NoIcon, title, text);
}

}  // namespace nachtwerk
