#pragma once

#include <QIcon>
#include <QPixmap>

namespace nachtwerk {

// The program's icon at the sizes of a window's icon. Start-up sets it once on the
// application, and every window shows it from there.
QIcon programIcon();

// The logo of the about and warning windows.
QPixmap logoPicture();

// Fusion's group-box frame, as Fusion draws it.
QPixmap groupBoxFramePicture();

// The Stop button's no-entry sign.
QIcon noEntryIcon();

// The buttons' pictures: OK's tick, Info's sign, the open folder of the
// program to start, and the warning window's cancel cross.
QIcon okIcon();
QIcon infoIcon();
QIcon openFolderIcon();
QIcon cancelIcon();

}  // namespace nachtwerk
