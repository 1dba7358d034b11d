#include "QtMessageBoxes.h"

#include <QMessageBox>
#include <QString>
#include <algorithm>
#include <utility>

namespace nachtwerk {

QtMessageBoxes::QtMessageBoxes(std::function<void()> beforeShowing) : beforeShowing_(std::move(beforeShowing)) {}

void QtMessageBoxes::show(QMessageBox::Icon icon, const std::string& title, const std::string& text) {
    if (beforeShowing_) beforeShowing_();
    QMessageBox box(icon, QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok);
    // Plain text: a file name in an error must not be read as markup.
    box.setTextFormat(Qt::PlainText);
    open_.push_back(&box);
    box.exec();
    open_.erase(std::find(open_.begin(), open_.end(), &box));
}

void QtMessageBoxes::showError(const std::string& title, const std::string& text) {
    show(QMessageBox::Critical, title, text);
}

void QtMessageBoxes::showMessage(const std::string& title, const std::string& text) {
    show(QMessageBox::NoIcon, title, text);
}

void QtMessageBoxes::cancelOpen() {
    // Each box's exec() returns once the loops opened over it have ended.
    for (auto box = open_.rbegin(); box != open_.rend(); ++box) (*box)->reject();
}

}  // namespace nachtwerk
