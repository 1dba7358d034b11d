#include <QApplication>
#include <QLabel>

// Placeholder until the windows exist.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QLabel label("Nachtwerk 3.0");
    label.show();
    return application.exec();
}
