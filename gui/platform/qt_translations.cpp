#include "gui/platform/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace platform {

namespace {
std::unique_ptr<QTranslator> active;
}

bool UseQtTranslations(const std::string& locale) {
    if (active) {
        QCoreApplication::removeTranslator(active.get());
        active.reset();
    }
    // The chooser's dates, sizes and file type names follow the default locale.
    QLocale::setDefault(locale.empty() || locale == "en" ? QLocale::system()
                                                         : QLocale(QString::fromStdString(locale)));
    if (locale.empty() || locale == "en") return true;
    auto translator = std::make_unique<QTranslator>();
    // qtbase_<locale>.qm holds the widgets' texts: message box buttons, file and folder choosers.
    if (!translator->load(QStringLiteral("qtbase_") + QString::fromStdString(locale),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    active = std::move(translator);
    return true;
}

} // namespace platform
