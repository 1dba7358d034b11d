#include "GermanLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace nachtwerk {

GermanLanguage::GermanLanguage(QCoreApplication& application) {
    const QLocale german(QLocale::German, QLocale::Germany);
    QLocale::setDefault(german);
    // Without the translations installed Qt's texts stay English; the program runs on.
    if (qtTexts_.load(german, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        application.installTranslator(&qtTexts_);
    }
}

}  // namespace nachtwerk
