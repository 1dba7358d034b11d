#pragma once

#include <windows.h>

#include <functional>

#include "Opener.h"

namespace nachtwerk {

// The one Win32 call of the opener, replaceable so that a test sees its arguments.
struct Win32ShellCalls {
    std::function<HINSTANCE(HWND owner, const wchar_t* operation, const wchar_t* file, const wchar_t* parameters,
                            const wchar_t* folder, INT show)>
        shellExecute;
};
Win32ShellCalls systemShellCalls();

// Opens a program, a document or an address with its default handler by
// ShellExecute (wide form): no owner, the default operation, the text whole as
// the file, no parameters, no working folder, a normally shown window. No
// command interpreter is involved, and nothing is split off the path. A
// program the shell could not open is told.
class Win32Opener : public Opener {
public:
    explicit Win32Opener(Win32ShellCalls calls = systemShellCalls());
    FileCheck checkProgram(const std::string& path) const override;
    FileCheck startProgram(const std::string& path) override;
    void openAddress(const std::string& address) override;

private:
    // ShellExecute's answer: above 32 when the file was opened.
    INT_PTR open(const std::string& file);

    Win32ShellCalls calls_;
};

}  // namespace nachtwerk
