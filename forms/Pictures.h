#pragma once

#include <QIcon>

namespace nachtwerk {

// Registers the pictures compiled into the forms library; safe to call again.
void loadPictures();

// The program's icon at every size it ships in.
QIcon programIcon();

// The Stop button's no-entry sign.
QIcon noEntryIcon();

}  // namespace nachtwerk
