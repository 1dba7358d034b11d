#include "Win32FileDialog.h"

#include <commdlg.h>

#include <vector>

#include "SystemLibrary.h"
#include "WideText.h"

namespace nachtwerk {

namespace {

// Long paths too: the dialog writes the chosen name into this buffer.
constexpr std::size_t nameBufferLength = 32768;

}  // namespace

std::wstring Win32FileDialog::dialogFilter(const std::string& filter) {
    if (filter.empty()) return {};
    std::wstring result = wideFromUtf8(filter);
    for (wchar_t& character : result) {
        if (character == L'|') character = L'\0';
    }
    // A lone description without a pattern would be no pair.
    std::size_t parts = 1;
    for (const wchar_t character : result) parts += character == L'\0' ? 1 : 0;
    if (parts % 2 != 0) return {};
    result.push_back(L'\0');
    result.push_back(L'\0');
    return result;
}

std::optional<std::string> Win32FileDialog::chooseFile(const std::string& filter, const std::string& currentName) {
    std::vector<wchar_t> name(nameBufferLength, L'\0');
    const std::wstring current = wideFromUtf8(currentName);
    if (current.size() < name.size()) std::copy(current.begin(), current.end(), name.begin());
    const std::wstring filters = dialogFilter(filter);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_ ? owner_() : nullptr;
    dialog.lpstrFilter = filters.empty() ? nullptr : filters.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    // The current folder stays: a bare sound name is looked for there.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLESIZING | OFN_LONGNAMES;
    // The dialog's library comes with the first dialog, not at start.
    static const auto getOpenFileName =
        systemFunction<decltype(&GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
    if (getOpenFileName == nullptr) return std::nullopt;
    const OpenedDialog opened;
    open_ = &opened;
    const BOOL chosen = getOpenFileName(&dialog);
    open_ = nullptr;
    if (!chosen) return std::nullopt;
    return utf8FromWide(name.data());
}

void Win32FileDialog::cancelOpen() {
    if (open_ != nullptr) open_->cancel();
}

}  // namespace nachtwerk
