#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Controls.h"

class QAbstractButton;
class QLabel;
class QRadioButton;
class QWidget;

namespace nachtwerk {

// Copies of the core's control values into widgets. Each writes only what
// differs, so that a copy never repaints, and so never repaints in a loop.

void showVisible(QWidget& widget, bool visible);
// Both return whether the text changed, so that a label sized to its text
// is measured again only then.
bool showText(QLabel& label, const std::string& text);
bool showLabel(QLabel& label, const Label& value);
void showToolTip(QWidget& widget, const std::string& hint);
// Caption, visible flag and chosen flag, and a tab stop only on the chosen
// button; the tooltip only where the button shows one.
void showRadioButton(QRadioButton& button, const RadioButton& value, bool withToolTip);
// Whether a hidden window stays hidden at this copy: it then copies nothing,
// and catches up in the copy that shows it.
bool staysHidden(const QWidget& window, const WindowState& state, std::uint64_t shownActivations);
// Shows or hides a window as the core says, and brings it to the front,
// un-minimised, and makes it active once for each of the core's requests. appear is how the
// window comes up (placed, focused). Returns whether it was activated now.
bool showWindowState(QWidget& window, const WindowState& state, std::uint64_t& shownActivations,
                     const std::function<void()>& appear);

}  // namespace nachtwerk
