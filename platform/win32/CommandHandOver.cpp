/*
 * Carries a command line from a later start to the running program and the answer back, both as
 * WM_COPYDATA between message-only windows. handOverToRunningProgram() finds the receiver's
 * window, sends the encoded command and pumps messages until its own AnswerWindow holds an answer
 * or the deadline passes. CommandReceiver decodes the command and gives its handler a callback
 * that sends the encoded answer to the caller's window. Each message carries a tag, and one with a
 * wrong tag or unreadable bytes is refused with FALSE.
 */
#include "CommandHandOver.h"

#include <memory>

#include "WideText.h"

namespace nachtwerk {

namespace {

// The system gives every program that registers the same text the same number, so both sides agree
// on the tag. It travels in dwData and is not itself sent as a message.
UINT commandTag() {
    static const UINT tag = RegisterWindowMessageW(L"Nachtwerk.Command");
    return tag;
}

UINT answerTag() {
    static const UINT tag = RegisterWindowMessageW(L"Nachtwerk.Answer");
    return tag;
}

// The field must hold no NUL of its own: fields() would read it back as two.
void appendField(std::string& bytes, const std::string& field) {
    bytes += field;
    bytes += '\0';
}

// The NUL-ended fields of the bytes; nothing when the last one is not ended.
std::optional<std::vector<std::string>> fields(const std::string& bytes) {
    std::vector<std::string> result;
    std::size_t begin = 0;
    while (begin < bytes.size()) {
        const std::size_t end = bytes.find('\0', begin);
        if (end == std::string::npos) return std::nullopt;
        result.push_back(bytes.substr(begin, end - begin));
        begin = end + 1;
    }
    return result;
}

// Decimal digits only: an empty text, a sign, a space or a value beyond 64 bits gives nothing.
std::optional<std::uint64_t> number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') return std::nullopt;
        const auto next = static_cast<std::uint64_t>(digit - '0');
        // Checked before multiplying, as the product could wrap. With value 1844674407370955161 a
        // next digit of 5 just reaches UINT64_MAX and passes; for 6 the limit drops to
        // 1844674407370955160 and the text is refused.
        if (value > (UINT64_MAX - next) / 10) return std::nullopt;
        value = value * 10 + next;
    }
    return value;
}

// True only if the receiver handled the message in time and returned TRUE. The call blocks until
// then, so the bytes need to live no longer than it.
bool sendBytes(HWND to, HWND from, UINT tag, const std::string& bytes, UINT timeoutMs) {
    COPYDATASTRUCT data{};
    data.dwData = tag;
    data.cbData = static_cast<DWORD>(bytes.size());
    data.lpData = const_cast<char*>(bytes.data());
    DWORD_PTR result = 0;
    // Without SMTO_BLOCK this thread still takes messages sent to its windows while it waits, so
    // an answer sent during the command's own handling can get in.
    return SendMessageTimeoutW(to, WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&data),
                               SMTO_ABORTIFHUNG, timeoutMs, &result) != 0 &&
           result == TRUE;
}

// Copied, because the system keeps the received data valid only while the message is handled. The
// length comes from cbData, as the bytes contain NULs.
std::string bytesOf(const COPYDATASTRUCT& data) {
    return data.lpData == nullptr ? std::string() : std::string(static_cast<const char*>(data.lpData), data.cbData);
}

// The later start's own window, which takes the answer.
class AnswerWindow : public WindowBase {
public:
    AnswerWindow() { create(L"NachtwerkAnswer", 0, WS_POPUP, L"", HWND_MESSAGE, nullptr); }
    std::optional<HandOverAnswer> answer;

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COPYDATA) {
            const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            if (data.dwData != answerTag()) return FALSE;
            answer = decodeAnswer(bytesOf(data));
            // FALSE tells the sender that the answer could not be read; the wait in
            // handOverToRunningProgram() then goes on.
            return answer ? TRUE : FALSE;
        }
        return defaultProcedure(message, wParam, lParam);
    }
};

}  // namespace

// Deadline 5000, folder "C:\a" and the word "/x" become "5000", NUL, "C:\a", NUL, "/x", NUL. An
// empty word is kept as a lone NUL.
std::string encodeCommand(const HandedOverCommand& command) {
    std::string bytes;
    appendField(bytes, std::to_string(command.deadline));
    appendField(bytes, command.folder);
    for (const std::string& word : command.words) appendField(bytes, word);
    return bytes;
}

std::optional<HandedOverCommand> decodeCommand(const std::string& bytes) {
    const auto all = fields(bytes);
    // Deadline and folder must be there; the words may be none.
    if (!all || all->size() < 2) return std::nullopt;
    const auto deadline = number((*all)[0]);
    if (!deadline) return std::nullopt;
    HandedOverCommand command;
    command.deadline = *deadline;
    command.folder = (*all)[1];
    command.words.assign(all->begin() + 2, all->end());
    return command;
}

// The status must lie between 0 and 255, or decodeAnswer() refuses the whole answer.
std::string encodeAnswer(const HandOverAnswer& answer) {
    std::string bytes;
    appendField(bytes, std::to_string(answer.status));
    appendField(bytes, answer.standardOutput);
    appendField(bytes, answer.standardError);
    return bytes;
}

std::optional<HandOverAnswer> decodeAnswer(const std::string& bytes) {
    const auto all = fields(bytes);
    if (!all || all->size() != 3) return std::nullopt;
    const auto status = number((*all)[0]);
    if (!status || *status > 255) return std::nullopt;
    return HandOverAnswer{static_cast<int>(*status), (*all)[1], (*all)[2]};
}

CommandReceiver::CommandReceiver(Handler handler) : handler_(std::move(handler)) {
    // Message-only: found by a later start of the same user, never shown.
    create(windowClass, 0, WS_POPUP, L"", HWND_MESSAGE, nullptr);
}

// TRUE says only that the command was taken; its outcome travels in the answer. On FALSE the
// caller gives up at once.
LRESULT CommandReceiver::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COPYDATA) return defaultProcedure(message, wParam, lParam);
    const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (data.dwData != commandTag()) return FALSE;
    const auto command = decodeCommand(bytesOf(data));
    const auto caller = reinterpret_cast<HWND>(wParam);
    if (!command || caller == nullptr) return FALSE;
    // The answer may come later than this message (arming waits for the
    // system): it goes to the caller's window, which lives while it waits.
    handler_(*command, [caller, self = hwnd()](const HandOverAnswer& answer) {
        // At most a second, so that a caller that no longer responds cannot hold up the running
        // program for longer.
        sendBytes(caller, self, answerTag(), encodeAnswer(answer), 1000);
    });
    return TRUE;
}

std::optional<HandOverAnswer> handOverToRunningProgram(const std::vector<std::string>& words,
                                                       const std::string& folder, DWORD timeoutMs) {
    // The tick count is the same for all processes, so the deadline can be sent along and compared
    // in the running program.
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    const auto remaining = [deadline]() -> DWORD {
        const ULONGLONG now = GetTickCount64();
        // The unsigned difference would wrap once the deadline has passed, hence the comparison
        // first.
        return now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
    };
    // The running program may still be starting: its window comes once its core exists.
    HWND running = nullptr;
    while ((running = FindWindowExW(HWND_MESSAGE, nullptr, CommandReceiver::windowClass, nullptr)) == nullptr) {
        // Checked after each failed search: with 250 ms allowed, the searches come at about 0,
        // 100, 200 and 300 ms, and the last one gives up.
        if (remaining() == 0) return std::nullopt;
        Sleep(100);
    }
    DWORD process = 0;
    GetWindowThreadProcessId(running, &process);
    // The running program may then bring its window to the front.
    AllowSetForegroundWindow(process);

    // Made before the command is sent, since its handle goes along as the address for the answer.
    AnswerWindow answerWindow;
    const HandedOverCommand command{words, folder, deadline};
    if (!sendBytes(running, answerWindow.hwnd(), commandTag(), encodeCommand(command), remaining())) {
        return std::nullopt;
    }
    // The answer may already be there; otherwise it comes as a sent message while this waits.
    while (!answerWindow.answer) {
        const DWORD left = remaining();
        if (left == 0) return std::nullopt;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, left, QS_ALLINPUT);
        // PeekMessageW itself delivers sent messages to their windows, so the answer is stored
        // during that call even if it returns no message. The dispatch serves posted ones.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    return answerWindow.answer;
}

}  // namespace nachtwerk
