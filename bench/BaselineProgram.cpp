// The floor the benchmark measures Nachtwerk against: a bare Qt window whose
// label shows the time, changed once a second, and a tray icon. With
// --hidden the window is never shown: the floor of a program that waits in
// the tray while its clock ticks unseen.
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const bool hidden = QApplication::arguments().contains(QStringLiteral("--hidden"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    QLabel clock;
    QVBoxLayout layout(&window);
    layout.addWidget(&clock);
    const auto showTime = [&clock] { clock.setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))); };
    showTime();
    QTimer seconds;
    QObject::connect(&seconds, &QTimer::timeout, &clock, showTime);
    seconds.start(1000);

    QPixmap picture(22, 22);
    picture.fill(Qt::darkGreen);
    QSystemTrayIcon tray{QIcon(picture)};
    tray.show();

    if (!hidden) window.show();
    return application.exec();
}
