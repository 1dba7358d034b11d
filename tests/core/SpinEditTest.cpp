/*
 * Checks how the main form's three number fields treat typing, pasting, stepping, leaving and
 * values set by the program. A table drives one parameterised test: it puts the start text into a
 * field, performs the row's step, compares text and beeps, and for some rows also checks the text
 * after the focus is lost. Separate tests cover partial selections, number parsing and change
 * notification. The form is built on fake services and is new for each test.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <ostream>

#include "FakeServices.h"
#include "MainForm.h"

namespace nachtwerk {
namespace {

// The main window's three fields, so that the countdown's own key filter and
// change rule take part as in the program.
class SpinEditRules : public ::testing::Test {
protected:
    FakeServices fake{VirtualTime(2025, 12, 24, 12, 0)};
    // Must stay below fake: members are built in order of declaration, and this constructor takes
    // fake's services.
    TMainForm form{fake.services()};
};

enum class Field { Hour, Minute, Countdown };
enum class Step { Type, Paste, Leave, Up, Down };

struct EditCase {
    const char* name;
    Field field;
    std::string start;
    Step step;
    std::string input;  // typed (the whole text selected first) or pasted
    std::string expected;
    int beeps;
    // Null skips the second check, for rows that say nothing about leaving.
    const char* afterLeaving = nullptr;  // the text once the field has lost the focus
};

// Typing does not enforce the range: 75 stays in the minute field until leaving turns it into 59,
// whereas a step clamps at once. The umlaut row splits its literal because a hex escape takes in
// all hex digits that follow, so the 1 and 2 would otherwise become part of it.
const EditCase editCases[] = {
    {"5000 in the countdown becomes 1439 on leaving", Field::Countdown, "1", Step::Type, "5000", "5000", 0, "1439"},
    {"countdown typing is cut at four characters", Field::Countdown, "1", Step::Type, "123456", "1234", 0},
    {"0 in the countdown becomes 1 on leaving", Field::Countdown, "1", Step::Type, "0", "0", 0, "1"},
    {"plus in the countdown is dropped without a beep", Field::Countdown, "12", Step::Type, "+", "12", 0},
    {"minus and comma in the countdown are dropped silently", Field::Countdown, "12", Step::Type, "-,", "12", 0},
    {"a letter in the countdown beeps", Field::Countdown, "12", Step::Type, "a", "12", 1},
    {"Enter in the countdown beeps", Field::Countdown, "12", Step::Type, "\r", "12", 1},
    {"deleting the countdown's digits gives 0 at once", Field::Countdown, "12", Step::Type, "\b", "0", 0},
    {"plus in the hour is accepted", Field::Hour, "15", Step::Type, "+", "+", 0, "+"},
    {"the decimal separator in the hour is accepted", Field::Hour, "15", Step::Type, ",", ",", 0},
    {"letters in the hour beep and are refused", Field::Hour, "15", Step::Type, "7x", "7", 1},
    {"the hour takes two characters", Field::Hour, "15", Step::Type, "123", "12", 0},
    {"an out-of-range minute stays while typing", Field::Minute, "15", Step::Type, "75", "75", 0, "59"},
    {"pasting inserts text as it stands, cut to the length", Field::Minute, "15", Step::Paste, "4a5", "4a", 0},
    {"pasting counts characters, not bytes", Field::Hour, "15", Step::Paste, "\xC3\xA4" "12", "\xC3\xA4" "1", 0},
    {"pasting into the countdown bypasses its key filter", Field::Countdown, "7", Step::Paste, "+12", "+12", 0},
    {"leaving brings a negative value to the minimum", Field::Hour, "-4", Step::Leave, "", "0", 0},
    {"leaving keeps leading zeros of a value in range", Field::Hour, "07", Step::Leave, "", "07", 0},
    {"up at the maximum stays", Field::Hour, "23", Step::Up, "", "23", 0},
    {"down at the minimum stays", Field::Minute, "0", Step::Down, "", "0", 0},
    {"up writes without leading zeros", Field::Hour, "07", Step::Up, "", "8", 0},
    {"up from an out-of-range value clamps", Field::Minute, "75", Step::Up, "", "59", 0},
    {"up from a text that is no whole number starts at the minimum", Field::Countdown, "+", Step::Up, "", "2", 0},
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// EditCase; without it a failing row would be printed as raw bytes.
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

// WithParamInterface adds just the parameter, because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class SpinEditCases : public SpinEditRules, public ::testing::WithParamInterface<EditCase> {};

TEST_P(SpinEditCases, EditsAsTheFieldRulesSay) {
    const EditCase& c = GetParam();
    SpinEdit& field = c.field == Field::Hour ? form.spStunde : c.field == Field::Minute ? form.spMinute : form.spCountdown;
    field.setText(c.start);
    // Selects the whole start text, so that the first accepted character or the pasted text
    // replaces it.
    EditPosition position{0, field.text().size()};
    int beeps = 0;
    switch (c.step) {
        case Step::Type:
            // The position is carried from one character to the next: with "123456" the 1 replaces
            // the selection, 2 to 4 follow behind it, and 5 and 6 find the field full and are
            // dropped without a beep.
            for (char character : c.input) {
                if (field.typeCharacter(character, position) == KeyVerdict::Beep) ++beeps;
            }
            break;
        case Step::Paste:
            field.paste(c.input, position);
            break;
        case Step::Leave:
            field.focusLost();
            break;
        case Step::Up:
            field.stepUp();
            break;
        case Step::Down:
            field.stepDown();
            break;
    }
    // Compared before the field is left, because focusLost may rewrite the text: "5000" must still
    // stand here and becomes "1439" below.
    EXPECT_EQ(field.text(), c.expected);
    EXPECT_EQ(beeps, c.beeps);
    if (c.afterLeaving != nullptr) {
        field.focusLost();
        EXPECT_EQ(field.text(), c.afterLeaving);
    }
}

// GoogleTest accepts just letters, digits and underscores in these names and needs them unique, so
// two rows must not differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(Table, SpinEditCases, ::testing::ValuesIn(editCases), [](const auto& info) {
    std::string name;
    // The cast matters where char is signed: isalnum is undefined for negative values other than
    // EOF.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST_F(SpinEditRules, TypingReplacesTheSelectionAndGoesOnAtTheCursor) {
    form.spCountdown.setText("1234");
    EditPosition position{1, 2};  // "23" selected
    // The 9 takes the place of "23" between 1 and 4, and the cursor lands behind it at 2, where
    // the 8 then goes in.
    EXPECT_EQ(form.spCountdown.typeCharacter('9', position), KeyVerdict::Accepted);
    EXPECT_EQ(form.spCountdown.text(), "194");
    EXPECT_EQ(position.cursor, 2u);
    EXPECT_EQ(form.spCountdown.typeCharacter('8', position), KeyVerdict::Accepted);
    EXPECT_EQ(form.spCountdown.text(), "1984");
    // Full: a further digit does not go in.
    EXPECT_EQ(form.spCountdown.typeCharacter('7', position), KeyVerdict::Discarded);
    EXPECT_EQ(form.spCountdown.text(), "1984");
    // The cursor stands at 3, behind the 8, so backspace removes that digit and not the last one.
    EXPECT_EQ(form.spCountdown.typeCharacter('\b', position), KeyVerdict::Accepted);
    EXPECT_EQ(form.spCountdown.text(), "194");
}

TEST_F(SpinEditRules, ReadingAndWritingValues) {
    struct ReadCase {
        std::string text;
        int value;
    };
    // An optional sign and digits make a number; anything else, even "1,5" or a leading space,
    // reads as 0, and so does 2147483648, one more than an int holds. The field's range plays no
    // part: 75 minutes read as 75.
    const ReadCase reads[] = {{"75", 75}, {"007", 7}, {"+5", 5}, {"-5", -5}, {"", 0}, {"+", 0},
                              {"-", 0},   {",", 0},   {"1,5", 0}, {" 5", 0}, {"2147483648", 0}};
    for (const ReadCase& r : reads) {
        form.spMinute.setText(r.text);
        EXPECT_EQ(form.spMinute.value(), r.value) << '"' << r.text << '"';
    }
    // The ends of int check that a step cannot overflow: one below INT_MIN must give the minimum,
    // one above INT_MAX the maximum.
    form.spMinute.setText("-2147483648");
    EXPECT_EQ(form.spMinute.value(), INT_MIN);
    form.spMinute.stepDown();
    EXPECT_EQ(form.spMinute.text(), "0");
    form.spMinute.setText("2147483647");
    form.spMinute.stepUp();
    EXPECT_EQ(form.spMinute.text(), "59");

    // Unlike setText, setValue brings the number into the field's range before writing it.
    form.spMinute.setValue(-3);
    EXPECT_EQ(form.spMinute.text(), "0");
    form.spMinute.setValue(99);
    EXPECT_EQ(form.spMinute.text(), "59");
    form.spMinute.setValue(7);
    EXPECT_EQ(form.spMinute.text(), "7");
}

TEST_F(SpinEditRules, EveryChangeOfTheTextIsNotifiedAlsoWhenSetByTheProgram) {
    int changes = 0;
    form.spMinute.onChange = [&] { ++changes; };
    form.spMinute.setText("20");
    // Neither this line nor setValue(20) alters the text, so neither is notified and the count
    // stays at 1.
    form.spMinute.setText("20");
    form.spMinute.setValue(20);
    EXPECT_EQ(changes, 1);
    // Second change; the backspace behind "21" then leaves "2" and makes the third.
    form.spMinute.setValue(21);
    EditPosition end{2, 0};
    form.spMinute.typeCharacter('\b', end);
    EXPECT_EQ(changes, 3);
}

}  // namespace
}  // namespace nachtwerk
