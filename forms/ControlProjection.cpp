#include "ControlProjection.h"

#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QString>
#include <QWidget>

#include "WindowActivation.h"

namespace nachtwerk {

void showVisible(QWidget& widget, bool visible) {
    // isHidden, not isVisible: a child of a hidden group keeps its own flag.
    if (widget.isHidden() == visible) widget.setVisible(visible);
}

bool showText(QLabel& label, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (label.text() == shown) return false;
    label.setText(shown);
    return true;
}

bool showLabel(QLabel& label, const Label& value) {
    const bool changed = showText(label, value.caption);
    showVisible(label, value.visible);
    return changed;
}

void showToolTip(QWidget& widget, const std::string& hint) {
    const QString shown = QString::fromStdString(hint);
    if (widget.toolTip() != shown) widget.setToolTip(shown);
}

void showRadioButton(QRadioButton& button, const RadioButton& value, bool withToolTip) {
    const QString caption = QString::fromStdString(value.caption);
    if (button.text() != caption) button.setText(caption);
    if (withToolTip) showToolTip(button, value.hint);
    showVisible(button, value.visible);
    if (button.isChecked() != value.chosen()) {
        const QSignalBlocker blocker(button);
        // An exclusive group refuses to clear its checked button by itself.
        const bool exclusive = button.autoExclusive();
        button.setAutoExclusive(false);
        button.setChecked(value.chosen());
        button.setAutoExclusive(exclusive);
    }
    // Tab stops only on the chosen button of a group, however it was chosen;
    // Qt itself fixes this only when a chosen button takes the focus.
    const Qt::FocusPolicy policy = value.chosen() ? Qt::StrongFocus : Qt::ClickFocus;
    if (button.focusPolicy() != policy) button.setFocusPolicy(policy);
}

bool staysHidden(const QWidget& window, const WindowState& state, std::uint64_t shownActivations) {
    return window.isHidden() && !state.visible && state.activationRequests == shownActivations;
}

bool showWindowState(QWidget& window, const WindowState& state, std::uint64_t& shownActivations,
                     const std::function<void()>& appear) {
    if (state.visible && window.isHidden()) appear();
    if (!state.visible && !window.isHidden()) window.hide();
    if (state.activationRequests == shownActivations) return false;
    shownActivations = state.activationRequests;
    appear();
    // Raising and activating leave a window the desktop minimised where it is.
    if (window.isMinimized()) window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.raise();
    activateNow(window);
    return true;
}

}  // namespace nachtwerk
