#include "SpinEditWidget.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace nachtwerk {

namespace {

// Offsets in the SpinEdit are bytes of UTF-8; the line edit counts characters.
std::size_t byteOffset(const QString& text, int characters) {
    return static_cast<std::size_t>(text.left(characters).toUtf8().size());
}

int characterOffset(const std::string& text, std::size_t bytes) {
    return static_cast<int>(QString::fromUtf8(text.data(), static_cast<qsizetype>(std::min(bytes, text.size()))).size());
}

}  // namespace

SpinEditWidget::SpinEditWidget(QWidget* parent) : QAbstractSpinBox(parent) {
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAccelerated(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    // Changes that come not from the keys (the context menu, a drop, an input
    // method) reach the SpinEdit as a new text.
    connect(lineEdit(), &QLineEdit::textEdited, this, &SpinEditWidget::takeEditedText);
}

void SpinEditWidget::bind(SpinEdit& model, EventRunner runEvent) {
    model_ = &model;
    runEvent_ = std::move(runEvent);
    lineEdit()->setMaxLength(static_cast<int>(model.maxLength()));
    showModelText();
}

void SpinEditWidget::unbind() {
    model_ = nullptr;
    runEvent_ = nullptr;
}

void SpinEditWidget::showModelText() {
    if (model_ == nullptr) return;
    const QString text = QString::fromStdString(model_->text());
    QLineEdit* edit = lineEdit();
    if (edit->text() == text) return;
    const QSignalBlocker blocker(edit);
    const int cursor = edit->cursorPosition();
    edit->setText(text);
    edit->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
}

void SpinEditWidget::stepBy(int steps) {
    if (model_ == nullptr || steps == 0) return;
    EditPosition position;
    runEvent_([&] { model_->step(steps, position); });
    showModelText();
    placeCursor(position);
}

QAbstractSpinBox::StepEnabled SpinEditWidget::stepEnabled() const {
    // The SpinEdit keeps the limits: a step at the limit leaves the value.
    return StepUpEnabled | StepDownEnabled;
}

void SpinEditWidget::keyPressEvent(QKeyEvent* event) {
    if (model_ == nullptr) {
        QAbstractSpinBox::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // The window's default and cancel buttons take these.
            event->ignore();
            return;
        case Qt::Key_Up:
            stepBy(1);
            return;
        case Qt::Key_Down:
            stepBy(-1);
            return;
        case Qt::Key_Backspace:
            if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::ShiftModifier) {
                typeCharacter("\b");
                return;
            }
            break;
        case Qt::Key_Delete:
            if (event->modifiers() == Qt::NoModifier) {
                deleteForward();
                return;
            }
            break;
        default:
            break;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteClipboard();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        cutSelection();
        return;
    }
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        // The line edit's undo history would bypass the SpinEdit.
        return;
    }
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    if (printable && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        for (const QChar character : typed) typeCharacter(QString(character).toStdString());
        return;
    }
    // Cursor movement, selection, copy: the line edit's own business.
    QAbstractSpinBox::keyPressEvent(event);
}

void SpinEditWidget::focusOutEvent(QFocusEvent* event) {
    QAbstractSpinBox::focusOutEvent(event);
    // A context menu over the field does not take the field's focus away.
    if (model_ == nullptr || event->reason() == Qt::PopupFocusReason) return;
    runEvent_([&] { model_->focusLost(); });
    showModelText();
}

EditPosition SpinEditWidget::editPosition() const {
    const QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    EditPosition position;
    if (edit->hasSelectedText()) {
        const int start = edit->selectionStart();
        position.cursor = byteOffset(text, start);
        position.selectionLength = byteOffset(text, start + static_cast<int>(edit->selectedText().size())) - position.cursor;
    } else {
        position.cursor = byteOffset(text, edit->cursorPosition());
    }
    return position;
}

void SpinEditWidget::placeCursor(const EditPosition& position) {
    lineEdit()->setCursorPosition(characterOffset(model_->text(), position.cursor));
}

void SpinEditWidget::typeCharacter(const std::string& character) {
    EditPosition position = editPosition();
    KeyVerdict verdict = KeyVerdict::Accepted;
    runEvent_([&] { verdict = model_->typeCharacter(character, position); });
    showModelText();
    // A refused or dropped character leaves the cursor and the selection alone.
    if (verdict == KeyVerdict::Accepted) placeCursor(position);
    if (verdict == KeyVerdict::Beep) QApplication::beep();
}

void SpinEditWidget::pasteClipboard() {
    const QString pasted = QApplication::clipboard()->text();
    if (pasted.isEmpty()) return;
    EditPosition position = editPosition();
    runEvent_([&] { model_->paste(pasted.toStdString(), position); });
    showModelText();
    placeCursor(position);
}

void SpinEditWidget::deleteForward() {
    EditPosition position = editPosition();
    runEvent_([&] { model_->deleteForward(position); });
    showModelText();
    placeCursor(position);
}

void SpinEditWidget::cutSelection() {
    QLineEdit* edit = lineEdit();
    if (!edit->hasSelectedText()) return;
    QApplication::clipboard()->setText(edit->selectedText());
    deleteForward();
}

void SpinEditWidget::takeEditedText(const QString& text) {
    if (model_ == nullptr) return;
    const int cursor = lineEdit()->cursorPosition();
    runEvent_([&] { model_->setText(text.toStdString()); });
    showModelText();
    lineEdit()->setCursorPosition(cursor);
}

}  // namespace nachtwerk
