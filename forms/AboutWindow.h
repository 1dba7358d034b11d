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

private:
    void showWindow();

    TAboutBox& form_;
    CoreEvents events_;
    std::unique_ptr<Ui::AboutBox> ui_;
    std::string memoShown_;
    bool placed_ = false;
    std::uint64_t shownActivations_ = 0;
};

}  // namespace nachtwerk
