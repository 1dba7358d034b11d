/*
 * Creates fonts and icons and hands them over as owning pointers, empty where Windows could not
 * create them.
 */
#include "GdiObjects.h"

#include "Dpi.h"

namespace nachtwerk {

OwnedFont createFont(const FontLook& look, UINT dpi) {
    LOGFONTW font{};
    // A negative height is the character height without the internal leading.
    font.lfHeight = look.pixelHeight != 0 ? -scaled(look.pixelHeight, dpi)
                                          : -MulDiv(look.points, static_cast<int>(dpi), 72);
    font.lfWeight = look.bold ? FW_BOLD : FW_NORMAL;
    font.lfUnderline = look.underline ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    lstrcpynW(font.lfFaceName, look.face, LF_FACESIZE);
    return OwnedFont(CreateFontIndirectW(&font));
}

OwnedIcon loadIcon(int resourceId, int size) {
    // Loaded without LR_SHARED, so the icon is the holder's to destroy, as IconDeleter does.
    return OwnedIcon(static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
}

}  // namespace nachtwerk
