#pragma once

#include <windows.h>

#include <map>
#include <string>

namespace nachtwerk {

// The tooltips of one window's controls, shown on hover.
class Tooltips {
public:
    explicit Tooltips(HWND window);
    ~Tooltips();
    Tooltips(const Tooltips&) = delete;
    Tooltips& operator=(const Tooltips&) = delete;

    // Adds the control's tooltip, or changes its text when it differs.
    void show(HWND control, const std::string& text);

private:
    HWND window_;
    HWND tooltip_;
    std::map<HWND, std::wstring> texts_;
};

}  // namespace nachtwerk
