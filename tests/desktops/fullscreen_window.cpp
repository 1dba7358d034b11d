// A window of another program over the whole screen, as a film or a game is:
// the end-to-end tests on the desktop shells click into it while the warning counts.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Vollbild"));
    window.setStyleSheet(QStringLiteral("background: black"));
    window.showFullScreen();
    return application.exec();
}
