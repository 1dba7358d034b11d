#pragma once

#include <QAbstractSpinBox>
#include <functional>
#include <string>

#include "SpinEdit.h"

namespace nachtwerk {

// A spin box whose text is the core's SpinEdit text. Typing, pasting, the
// arrows and leaving the field each become one call into the SpinEdit, which
// holds the rules; the field only shows the text that results.
class SpinEditWidget : public QAbstractSpinBox {
    Q_OBJECT

public:
    // Runs one event through the error dispatcher and shows the state afterwards.
    using EventRunner = std::function<void(const std::function<void()>&)>;

    explicit SpinEditWidget(QWidget* parent = nullptr);

    void bind(SpinEdit& model, EventRunner runEvent);
    // From here on the field passes nothing on (the window is going away).
    void unbind();
    // Copies the SpinEdit's text into the field; the cursor stays where it can.
    void showModelText();

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    EditPosition editPosition() const;
    void placeCursor(const EditPosition& position);
    // One character in UTF-8, as the keyboard typed it.
    void typeCharacter(const std::string& character);
    void pasteClipboard();
    void deleteForward();
    void cutSelection();
    void takeEditedText(const QString& text);

    SpinEdit* model_ = nullptr;
    EventRunner runEvent_;
};

}  // namespace nachtwerk
