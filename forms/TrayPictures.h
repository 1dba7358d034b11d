#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <array>
#include <vector>

// The tray icon's image list: 15 pictures drawn by code, each at every size
// a panel may ask for, so that none of them is a blurred 16-pixel bitmap.
// A picture is drawn when it is first asked for; most are never shown.
//   0 idle: green clock face with a tick
//   1 armed: red clock face with a tick
//   3, 4, 13, 5..12 the last minute: a yellow face filling with red clockwise
//   2, 14 never shown (a red face, an open folder); they keep the indexes
class TrayPictures {
public:
    static constexpr int count = 15;
    static constexpr std::array<int, 6> sizes{16, 22, 24, 32, 48, 64};

    TrayPictures();

    // An index outside the list gives an empty icon.
    const QIcon& icon(int index) const;

    // The twelfths of the face that a last-minute picture shows red; 0 for the others.
    static int redTwelfths(int index);
    // One picture drawn for one size, on a transparent background.
    static QPixmap draw(int index, int size);
    // All pictures, one row per size, for documentation.
    static QImage sheet();

private:
    mutable std::vector<QIcon> icons_;
    QIcon none_;
};
