#pragma once

#include <QObject>
#include <QTimer>

namespace nachtwerk {

// The text cursor stops blinking five seconds after the last key or click
// and stays shown, as Windows' caret and many desktops do; the next key or
// click lets it blink again. A blinking cursor in an idle window repaints
// twice a second.
class CursorBlinkTimeout : public QObject {
public:
    explicit CursorBlinkTimeout(int timeoutMs = 5000, QObject* parent = nullptr);
    ~CursorBlinkTimeout() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setBlinking(bool blinking);

    int flashTime_;
    QTimer timeout_;
};

}  // namespace nachtwerk
