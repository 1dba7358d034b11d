#pragma once

#include <QIcon>
#include <QPixmap>

namespace nachtwerk {

// Registers the pictures compiled into the forms library; safe to call again.
void loadPictures();

// The program's icon at the sizes of a window's icon. Start-up sets it once on the
// application, and every window shows it from there.
QIcon programIcon();

// The logo of the about and warning windows.
QPixmap logoPicture();

// The Stop button's no-entry sign.
QIcon noEntryIcon();

// The buttons' pictures: OK's tick, Info's sign, the open folder of the
// program to start, and the warning window's cancel cross.
QIcon okIcon();
QIcon infoIcon();
QIcon openFolderIcon();
QIcon cancelIcon();

}  // namespace nachtwerk
