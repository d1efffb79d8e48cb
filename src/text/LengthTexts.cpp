// The status bar's texts about length, in one place.
#include "text/LengthTexts.h"

namespace LengthTexts {

QString grouped(qint64 n)
{
    QString digits = QString::number(n < 0 ? -n : n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(' '));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

QString counted(qint64 n, const char *one, const char *few, const char *many)
{
    const qint64 lastTwo = (n < 0 ? -n : n) % 100;
    const qint64 last = lastTwo % 10;
    const char *noun = lastTwo >= 11 && lastTwo <= 14 ? many
                       : last == 1                    ? one
                       : last >= 2 && last <= 4       ? few
                                                      : many;
    return grouped(n) + QLatin1Char(' ') + QString::fromUtf8(noun);
}

QString textLength(qint64 characters)
{
    return QStringLiteral("Текст: ") + counted(characters, "знак", "знака", "знаков");
}

QString overLimit(qint64 characters) { return QLatin1Char('+') + grouped(characters); }

QString part(int part, int count) { return QStringLiteral("Часть %1 из %2").arg(part).arg(count); }

} // namespace LengthTexts
