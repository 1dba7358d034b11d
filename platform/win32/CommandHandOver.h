#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "HandOverAnswer.h"
#include "WindowBase.h"

namespace nachtwerk {

// A later start's command line as it reaches the running program.
struct HandedOverCommand {
    std::vector<std::string> words;  // UTF-8, after the program's name
    std::string folder;              // the caller's working folder, UTF-8
    // The caller's deadline on the system's tick count (GetTickCount64): a
    // command whose caller has stopped waiting is not carried out.
    std::uint64_t deadline = 0;
};

// The texts of the hand-over, WM_COPYDATA's bytes: fields ended by NUL.
std::string encodeCommand(const HandedOverCommand& command);
std::optional<HandedOverCommand> decodeCommand(const std::string& bytes);
std::string encodeAnswer(const HandOverAnswer& answer);
std::optional<HandOverAnswer> decodeAnswer(const std::string& bytes);

// In the running program: a hidden window of its own that a later start
// finds, which takes its command (WM_COPYDATA tagged with the registered
// message "Nachtwerk.Command") and sends the answer back to the caller's
// window when the command is through (tagged "Nachtwerk.Answer").
class CommandReceiver : public WindowBase {
public:
    using Answer = std::function<void(const HandOverAnswer&)>;
    using Handler = std::function<void(const HandedOverCommand& command, const Answer& answer)>;

    static constexpr const wchar_t* windowClass = L"NachtwerkCommands";

    explicit CommandReceiver(Handler handler);

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    Handler handler_;
};

// In a later start: hands the words over to the running program and waits
// for its answer until timeoutMs have passed since the start; nothing when
// the program did not answer in time (or none was found).
std::optional<HandOverAnswer> handOverToRunningProgram(const std::vector<std::string>& words,
                                                       const std::string& folder, DWORD timeoutMs);

}  // namespace nachtwerk
