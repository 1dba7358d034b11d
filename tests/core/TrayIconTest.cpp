/*
 * Checks that the tray icon's revision counters, which show whether there is something new to
 * send, and its tooltip limit work as intended.
 */
#include <gtest/gtest.h>

#include <string>

#include "TrayIcon.h"

namespace nachtwerk {
namespace {

TEST(TrayIcon, TheSameTooltipSendsNothingAndEveryPictureIsSent) {
    TrayIcon icon;
    EXPECT_EQ(icon.hint(), "Nachtwerk");
    icon.setHint("Nachtwerk");
    // The text equals the initial one, so the counter stays at 0.
    EXPECT_EQ(icon.hintRevision(), 0u);
    icon.setHint("Restzeit: 5 Minuten");
    icon.setHint("Restzeit: 5 Minuten");
    EXPECT_EQ(icon.hintRevision(), 1u);

    icon.setImageIndex(1);
    icon.setImageIndex(1);
    EXPECT_EQ(icon.imageIndex(), 1);
    // Unlike the tooltip, setting the same picture again counts as a change.
    EXPECT_EQ(icon.imageRevision(), 2u);
}

TEST(TrayIcon, ALongTooltipKeepsItsFirst63Characters) {
    TrayIcon icon;
    icon.setHint(std::string(64, 'x'));
    EXPECT_EQ(icon.hint(), std::string(63, 'x'));

    // Counted in characters: 70 umlauts keep 63 whole ones.
    std::string umlauts;
    for (int i = 0; i < 70; ++i) umlauts += "\xC3\xA4";
    icon.setHint(umlauts);
    // An umlaut takes two bytes in UTF-8, so 63 characters are 126 bytes; a cut at 63 bytes would
    // split one.
    EXPECT_EQ(icon.hint(), umlauts.substr(0, 126));
    // Exactly at the limit, so nothing is cut.
    icon.setHint(std::string(63, 'y'));
    EXPECT_EQ(icon.hint(), std::string(63, 'y'));
}

}  // namespace
}  // namespace nachtwerk
