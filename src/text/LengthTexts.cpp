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

QString textLength(qint64 characters)
{
    const qint64 lastTwo = characters % 100;
    const qint64 last = characters % 10;
    const char *noun = lastTwo >= 11 && lastTwo <= 14 ? "знаков"
                       : last == 1                    ? "знак"
                       : last >= 2 && last <= 4       ? "знака"
                                                      : "знаков";
    return QStringLiteral("Текст: %1 %2").arg(grouped(characters), QString::fromUtf8(noun));
}

QString overLimit(qint64 characters) { return QLatin1Char('+') + grouped(characters); }

QString part(int part, int count) { return QStringLiteral("Часть %1 из %2").arg(part).arg(count); }

} // namespace LengthTexts
