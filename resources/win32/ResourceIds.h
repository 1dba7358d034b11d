#pragma once

// Numbers of the Windows program's resources, shared by Nachtwerk.rc and the code.
#define NACHTWERK_ICON_PROGRAM 1
// The tray image list: picture n is NACHTWERK_ICON_TRAY_FIRST + n.
#define NACHTWERK_ICON_TRAY_FIRST 100
#define NACHTWERK_ICON_LOGO 200
#define NACHTWERK_ICON_OK 201
#define NACHTWERK_ICON_CANCEL 202
#define NACHTWERK_ICON_INFO 203
#define NACHTWERK_ICON_OPEN_FOLDER 204
#define NACHTWERK_ICON_NO_ENTRY 205
