/*
 * Checks how a RadioGroup moves its choice. Presetting marks a button without running a handler,
 * while choosing another button updates both buttons before the new one's handler runs. A group
 * ignores a button that was not added to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RadioGroup.h"

namespace nachtwerk {
namespace {

TEST(RadioGroup, ChoosingAnotherButtonMovesTheChoiceThenRunsItsHandlerOnce) {
    RadioButton first{"A", ""}, second{"B", ""};
    RadioGroup group;
    std::vector<std::string> clicks;
    // Each handler records the state it sees, so "B+" proves that the second button was already
    // chosen and the first already released when the handler ran.
    group.add(first, [&] { clicks.push_back(std::string("A") + (first.chosen() ? "+" : "-")); });
    group.add(second, [&] { clicks.push_back(std::string("B") + (second.chosen() && !first.chosen() ? "+" : "-")); });
    group.presetChosen(first);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(group.chosen(), &first);

    group.choose(first);
    EXPECT_TRUE(clicks.empty());
    group.choose(second);
    group.choose(second);
    EXPECT_EQ(clicks, (std::vector<std::string>{"B+"}));
    EXPECT_FALSE(first.chosen());
    EXPECT_EQ(group.chosen(), &second);
}

TEST(RadioGroup, TwoGroupsNeverAffectEachOther) {
    RadioButton a{"A", ""}, b{"B", ""}, x{"X", ""}, y{"Y", ""};
    RadioGroup letters, others;
    letters.add(a);
    letters.add(b);
    others.add(x);
    others.add(y);
    letters.presetChosen(a);
    others.presetChosen(x);
    letters.choose(b);
    others.choose(b);  // not a member: nothing happens
    EXPECT_TRUE(x.chosen());
    EXPECT_TRUE(b.chosen());
    EXPECT_FALSE(a.chosen());
}

}  // namespace
}  // namespace nachtwerk
