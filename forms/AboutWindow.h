#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "CoreEvents.h"
#include "Nachtwerk.h"

namespace Ui {
class AboutBox;
}

namespace nachtwerk {

// The about window: shows the core's TAboutBox. It is never modal; OK and the
// close box only hide it, and it comes back where the user left it.
class AboutWindow : public QWidget {
    Q_OBJECT

public:
    AboutWindow(Nachtwerk& program, std::function<void()> afterEvent);
    ~AboutWindow() override;

    void sync();

    Ui::AboutBox& ui() { return *ui_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void showWindow();
    // The window with its frame, as far as it is known, in the middle of the
    // screen's free area.
    void centre();

    TAboutBox& form_;
    CoreEvents events_;
    std::unique_ptr<Ui::AboutBox> ui_;
    std::string memoShown_;
    bool placed_ = false;
    bool awaitingFrame_ = false;  // shown the first time, not yet centred with its frame
    std::uint64_t shownActivations_ = 0;
};

}  // namespace nachtwerk
