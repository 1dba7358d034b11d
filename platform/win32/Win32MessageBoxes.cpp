#include "Win32MessageBoxes.h"

#include "WideText.h"

namespace nachtwerk {

void Win32MessageBoxes::showError(const std::string& title, const std::string& text) {
    show(title, text, MB_ICONERROR);
}

void Win32MessageBoxes::showMessage(const std::string& title, const std::string& text) { show(title, text, 0); }

void Win32MessageBoxes::show(const std::string& title, const std::string& text, UINT icon) {
    HWND owner = owner_ ? owner_() : nullptr;
    const OpenedDialog box;
    open_.push_back(&box);
    MessageBoxW(owner, wideFromUtf8(text).c_str(), wideFromUtf8(title).c_str(), MB_OK | MB_SETFOREGROUND | icon);
    open_.pop_back();
}

void Win32MessageBoxes::cancelOpen() {
    for (auto box = open_.rbegin(); box != open_.rend(); ++box) (*box)->cancel();
}

}  // namespace nachtwerk
