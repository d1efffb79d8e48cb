// Qt's own texts (standard buttons, file dialogs) in the user's language.
#pragma once

#include <QLocale>

class QCoreApplication;

namespace QtTranslations {

// Installs Qt's translation for locale into app, when the system has one; the
// program's own texts are not translated. Returns whether one was installed.
bool install(QCoreApplication &app, const QLocale &locale);

} // namespace QtTranslations
