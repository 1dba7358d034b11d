#include "DatePickerColour.h"

#include <commctrl.h>

namespace nachtwerk {

namespace {

constexpr UINT_PTR subclassId = 1;

// A grey of the field (black text on white, and its smoothed edges) becomes
// the same mix of the colour and white; any other pixel, such as a selected
// part on the highlight colour, stays as drawn.
void tint(DWORD* pixels, int width, int height, int textWidth, COLORREF colour) {
    const int red = GetRValue(colour), green = GetGValue(colour), blue = GetBValue(colour);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < textWidth; ++x) {
            DWORD& pixel = pixels[y * width + x];
            const int b = pixel & 0xFF, g = (pixel >> 8) & 0xFF, r = (pixel >> 16) & 0xFF;
            if (r != g || g != b || r == 255) continue;
            const int ink = 255 - r;
            const auto mix = [ink](int channel) { return static_cast<DWORD>(255 - (255 - channel) * ink / 255); };
            pixel = (mix(red) << 16) | (mix(green) << 8) | mix(blue);
        }
    }
}

// The width of the field left of the drop-down button.
int textWidth(HWND picker, const RECT& client) {
    DATETIMEPICKERINFO info{};
    info.cbSize = sizeof info;
    if (SendMessageW(picker, DTM_GETDATETIMEPICKERINFO, 0, reinterpret_cast<LPARAM>(&info)) &&
        info.rcButton.right > info.rcButton.left) {
        return info.rcButton.left;
    }
    return client.right - GetSystemMetrics(SM_CXVSCROLL);
}

LRESULT CALLBACK paintTinted(HWND picker, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    if (message == WM_NCDESTROY) RemoveWindowSubclass(picker, &paintTinted, subclassId);
    if (message != WM_PAINT || wParam != 0 || !IsWindowEnabled(picker)) {
        return DefSubclassProc(picker, message, wParam, lParam);
    }
    PAINTSTRUCT paint;
    HDC screen = BeginPaint(picker, &paint);
    RECT client;
    GetClientRect(picker, &client);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = client.right;
    format.bmiHeader.biHeight = -client.bottom;  // top-down rows
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = bitmap != nullptr ? CreateCompatibleDC(screen) : nullptr;
    if (memory == nullptr) {
        // Out of GDI objects: the plain drawing is better than none.
        if (bitmap != nullptr) DeleteObject(bitmap);
        DefSubclassProc(picker, WM_PAINT, reinterpret_cast<WPARAM>(screen), 0);
        EndPaint(picker, &paint);
        return 0;
    }
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // The control paints into a device context handed to it, as WM_PRINTCLIENT
    // does; its background first, which it would otherwise leave to the erase.
    FillRect(memory, &client, GetSysColorBrush(COLOR_WINDOW));
    DefSubclassProc(picker, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0);
    DefSubclassProc(picker, WM_PAINT, reinterpret_cast<WPARAM>(memory), 0);
    GdiFlush();
    tint(static_cast<DWORD*>(bits), client.right, client.bottom, textWidth(picker, client),
         static_cast<COLORREF>(data));
    BitBlt(screen, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(bitmap);
    EndPaint(picker, &paint);
    return 0;
}

}  // namespace

void showDateTextIn(HWND picker, COLORREF colour) {
    SetWindowSubclass(picker, &paintTinted, subclassId, static_cast<DWORD_PTR>(colour));
    InvalidateRect(picker, nullptr, TRUE);
}

}  // namespace nachtwerk
