// Qt's own texts (standard buttons, file dialogs) in the user's language.
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

bool QtTranslations::install(QCoreApplication &app, const QLocale &locale)
{
    // The unique_ptr frees the translator if no file loads; once it is parented to app and
    // released, the application owns it.
    auto translator = std::make_unique<QTranslator>();
    // Qt tries file names built from the locale's languages under its translations folder; when
    // none exists, false returns and nothing is installed.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    translator->setParent(&app);
    return QCoreApplication::installTranslator(translator.release());
}
