// The status bar's texts about length and counts, in one place.
#include "text/LengthTexts.h"

#include <cstdlib>

namespace LengthTexts {

QString grouped(qint64 n)
{
    QString digits = QString::number(n < 0 ? -n : n);
    // Spaces go in from the right every three digits: "1234567" takes one at 4, then one at 1,
    // giving "1 234 567"; fewer than four digits take none.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(' '));
    // The sign goes back in front of the grouped digits, so -1234 reads "-1 234".
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

QString plural(qint64 n, const Noun &noun)
{
    // Only the last two digits decide: 112 ends in 12 and takes many, 21 takes one, 23 takes few
    // and 25 takes many.
    const qint64 lastTwo = (n < 0 ? -n : n) % 100;
    const qint64 last = lastTwo % 10;
    const char *form = lastTwo >= 11 && lastTwo <= 14 ? noun.many
                       : last == 1                    ? noun.one
                       : last >= 2 && last <= 4       ? noun.few
                                                      : noun.many;
    return QString::fromUtf8(form);
}

QString counted(qint64 n, const Noun &noun)
{
    return grouped(n) + QLatin1Char(' ') + plural(n, noun);
}

QString textLength(qint64 characters)
{
    return QStringLiteral("Текст: ") + counted(characters, Characters);
}

QString overLimit(qint64 characters) { return QLatin1Char('+') + grouped(characters); }

QString part(int part, int count, qint64 characters)
{
    return QStringLiteral("Часть %1 из %2: ").arg(part).arg(count) + counted(characters, Characters);
}

QString allParts(int count) { return QStringLiteral("Скопированы все части (%1)").arg(count); }

QString moved(int columns, int rows)
{
    // A zero shift shows as "→ 0" or "↓ 0".
    return QStringLiteral("%1 %2, %3 %4")
        .arg(columns < 0 ? QStringLiteral("←") : QStringLiteral("→"))
        .arg(std::abs(columns))
        .arg(rows < 0 ? QStringLiteral("↑") : QStringLiteral("↓"))
        .arg(std::abs(rows));
}

QString pasted(qint64 smileys, qint64 skippedCharacters)
{
    QString text = QStringLiteral("Вставлено: ") + counted(smileys, Smileys);
    // The skipped part appears only when something was skipped.
    if (skippedCharacters > 0)
        text += QStringLiteral(", пропущено: ") + counted(skippedCharacters, Characters);
    return text;
}

} // namespace LengthTexts
