#pragma once

#include <functional>
#include <vector>

#include "Controls.h"

namespace nachtwerk {

// Exactly one button of a group is chosen. Choosing a button that was not
// chosen takes the choice from the others and then runs its click handler;
// choosing the chosen one runs nothing.
class RadioGroup {
public:
    void add(RadioButton& button, std::function<void()> onClick = {});
    void choose(RadioButton& button);
    // The layout's initial choice: no handler runs.
    void presetChosen(RadioButton& button);
    RadioButton* chosen() const;

private:
    struct Member {
        RadioButton* button;
        std::function<void()> onClick;
    };
    std::vector<Member> members_;
};

}  // namespace nachtwerk
