#pragma once

#include <windows.h>

#include <functional>

#include "FileDialog.h"
#include "OpenedDialog.h"

namespace nachtwerk {

// The file-open dialog by GetOpenFileName (wide form), owned by the main
// window like the message boxes. A typed name is taken without a check.
class Win32FileDialog : public FileDialog {
public:
    void setOwner(std::function<HWND()> owner) { owner_ = std::move(owner); }

    std::optional<std::string> chooseFile(const std::string& filter, const std::string& currentName) override;
    void cancelOpen() override;

    // "Description|pattern|..." as the dialog wants it: pairs ended by NUL, the list by a second NUL.
    static std::wstring dialogFilter(const std::string& filter);

private:
    std::function<HWND()> owner_;
    const OpenedDialog* open_ = nullptr;
};

}  // namespace nachtwerk
