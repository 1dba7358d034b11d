#include "Pictures.h"

// Q_INIT_RESOURCE must be used outside any namespace. A static library's
// resources are not registered by themselves, so the windows do it here.
static void registerPictureResources() { Q_INIT_RESOURCE(nachtwerk); }

namespace nachtwerk {

void loadPictures() {
    static const bool registered = [] {
        registerPictureResources();
        return true;
    }();
    (void)registered;
}

QIcon programIcon() {
    loadPictures();
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/pictures/nachtwerk-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

QIcon noEntryIcon() {
    loadPictures();
    QIcon icon;
    for (int size : {16, 32}) {
        icon.addFile(QStringLiteral(":/pictures/no-entry-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace nachtwerk
