/*
 * Choosing rewrites the chosen flag of the whole group before the handler runs, so a handler
 * already sees the new choice. The flags live in the buttons; the group holds plain pointers, so
 * they must outlive it.
 */
#include "RadioGroup.h"

#include <algorithm>

namespace nachtwerk {

void RadioGroup::add(RadioButton& button, std::function<void()> onClick) {
    members_.push_back({&button, std::move(onClick)});
}

void RadioGroup::choose(RadioButton& button) {
    const auto found = std::find_if(members_.begin(), members_.end(), [&](const Member& member) { return member.button == &button; });
    if (found == members_.end() || button.chosen_) return;
    presetChosen(button);
    // Copied: the handler may choose another button of this group.
    const std::function<void()> onClick = found->onClick;
    if (onClick) onClick();
}

// For a button that was not added, this clears the flags and chosen() gives null.
void RadioGroup::presetChosen(RadioButton& button) {
    for (Member& member : members_) member.button->chosen_ = member.button == &button;
}

RadioButton* RadioGroup::chosen() const {
    const auto found = std::find_if(members_.begin(), members_.end(), [](const Member& member) { return member.button->chosen_; });
    return found == members_.end() ? nullptr : found->button;
}

}  // namespace nachtwerk
