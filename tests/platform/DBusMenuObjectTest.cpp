// The tray menu as com.canonical.dbusmenu lays it out and passes clicks on,
// its slots called as QtDBus calls them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "DBusMenuObject.h"

using namespace nachtwerk;

namespace {

// A label's place in this list fixes its menu id: the entry at index i has id i + 1, and id 0 is
// the root. "Stop" at index 2 is therefore id 3 in the tests below.
const QStringList labels{QStringLiteral("Öffnen"), QStringLiteral("Start"), QStringLiteral("Stop"),
                         QStringLiteral("Beenden")};

// Runs the event loop for 50 ms, so that a click which Event has put off until after its own call
// reaches the handler.
void spinBriefly() {
    QDeadlineTimer deadline(50);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace

TEST(DBusMenuObject, TheRootHoldsOneEnabledEntryPerLabelWithTheIdsFromOneTopToBottom) {
    DBusMenuObject menu(labels);
    DBusMenuLayout root;
    EXPECT_EQ(menu.GetLayout(0, -1, {}, root), 1u);
    EXPECT_EQ(root.id, 0);
    EXPECT_EQ(root.properties.value("children-display").toString(), "submenu");
    ASSERT_EQ(root.children.size(), 4u);
    for (int index = 0; index < 4; ++index) {
        const DBusMenuLayout& entry = root.children[static_cast<std::size_t>(index)];
        EXPECT_EQ(entry.id, index + 1);
        EXPECT_EQ(entry.properties.value("label").toString(), labels[index]);
        EXPECT_TRUE(entry.properties.value("enabled").toBool());
        EXPECT_TRUE(entry.properties.value("visible").toBool());
        EXPECT_TRUE(entry.children.empty());
    }
}

TEST(DBusMenuObject, DepthAndPropertyNamesLimitTheAnswer) {
    DBusMenuObject menu(labels);
    DBusMenuLayout layout;
    // Depth 0 asks for the root alone, while the -1 used elsewhere sets no limit.
    menu.GetLayout(0, 0, {}, layout);
    EXPECT_TRUE(layout.children.empty());

    menu.GetLayout(3, -1, {QStringLiteral("label")}, layout);
    EXPECT_EQ(layout.id, 3);
    EXPECT_EQ(layout.properties, (QVariantMap{{"label", "Stop"}}));

    // Id 9 does not exist and is left out without failing the call, so the two known ids come back
    // in the order asked.
    const DBusMenuItems items = menu.GetGroupProperties({2, 9, 4}, {QStringLiteral("enabled")});
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].id, 2);
    EXPECT_EQ(items[1].id, 4);
    EXPECT_EQ(items[1].properties, (QVariantMap{{"enabled", true}}));
    EXPECT_EQ(menu.GetProperty(1, QStringLiteral("label")).variant().toString(), labels[0]);
}

TEST(DBusMenuObject, AClickOnAnEntryIsPassedOnAfterTheCallOthersAreNot) {
    DBusMenuObject menu(labels);
    std::vector<int> clicked;
    menu.setOnClicked([&clicked](int index) { clicked.push_back(index); });

    menu.Event(3, QStringLiteral("clicked"), QDBusVariant(0), 0);
    // Not within the call: the handler may open a box.
    EXPECT_TRUE(clicked.empty());
    spinBriefly();
    // The handler gets the index of the label, not the menu id: id 3 arrives as 2.
    EXPECT_EQ(clicked, std::vector<int>{2});

    // Hovering, the root and ids outside the menu choose nothing.
    menu.Event(1, QStringLiteral("hovered"), QDBusVariant(0), 0);
    menu.Event(0, QStringLiteral("clicked"), QDBusVariant(0), 0);
    menu.Event(5, QStringLiteral("clicked"), QDBusVariant(0), 0);
    // One bad id does not spoil the group: id 4 is still passed on as index 3, and -1 comes back
    // as the error.
    const QList<int> errors = menu.EventGroup({{4, QStringLiteral("clicked"), QDBusVariant(0), 0},
                                               {-1, QStringLiteral("clicked"), QDBusVariant(0), 0}});
    EXPECT_EQ(errors, QList<int>{-1});
    spinBriefly();
    // The 2 is left from the first click, so just one of the events sent since then has added
    // anything.
    EXPECT_EQ(clicked, (std::vector<int>{2, 3}));

    QList<int> idErrors;
    // The returned list names menus that need a fresh layout, and there are none; the unknown id 7
    // is reported through the second argument.
    EXPECT_TRUE(menu.AboutToShowGroup({0, 7}, idErrors).isEmpty());
    EXPECT_EQ(idErrors, QList<int>{7});
}

TEST(DBusMenuObject, AnUnderscoreInALabelIsShownAsOneNotAsAMnemonic) {
    EXPECT_EQ(DBusMenuObject::escapedLabel(QStringLiteral("Start")), "Start");
    // Every underscore is doubled, even next to another: one becomes two, and two become four.
    EXPECT_EQ(DBusMenuObject::escapedLabel(QStringLiteral("a_b__c")), "a__b____c");
}
