#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace nachtwerk {

// Owned GDI objects and icons, released with the object that holds them.
struct GdiObjectDeleter {
    void operator()(void* object) const { DeleteObject(static_cast<HGDIOBJ>(object)); }
};
struct IconDeleter {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
using OwnedFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using OwnedBrush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiObjectDeleter>;
using OwnedIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

// A font of the layout: a point size, or a character height in pixels at 96 DPI.
struct FontLook {
    const wchar_t* face = L"MS Sans Serif";
    int points = 8;
    int pixelHeight = 0;  // used instead of points when not 0
    bool bold = false;
    bool underline = false;
};

OwnedFont createFont(const FontLook& look, UINT dpi);
// An icon of the program's resources at the given size in pixels.
OwnedIcon loadIcon(int resourceId, int size);

}  // namespace nachtwerk
