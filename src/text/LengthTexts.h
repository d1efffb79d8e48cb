// What the status bar says: the text's length, its limit and the copied part, and counts
// with their nouns in the Russian forms.
#pragma once

#include <QString>
#include <QtGlobal>

namespace LengthTexts {

// n with its thousands set apart by spaces: "3 812", "10 000", "212".
QString grouped(qint64 n);

// A Russian noun in the three forms a count takes: "1 знак", "2 знака", "5 знаков".
struct Noun {
    const char *one;  // 1, 21, 101, ...
    const char *few;  // 2-4, 22-24, ...
    const char *many; // 0, 5-20, 11-14, 111-114, 25-30, ...
};
inline constexpr Noun Characters{"знак", "знака", "знаков"};
inline constexpr Noun Smileys{"смайлик", "смайлика", "смайликов"};
inline constexpr Noun Megapixels{"мегапиксель", "мегапикселя", "мегапикселей"};
inline constexpr Noun Parts{"часть", "части", "частей"};

// The form of noun that agrees with n (of any sign).
QString plural(qint64 n, const Noun &noun);
// n grouped, then its noun: "39 996 знаков", "1 смайлик".
QString counted(qint64 n, const Noun &noun);

// "Текст: 3 812 знаков".
QString textLength(qint64 characters);
// How far the text is over its limit: "+212".
QString overLimit(qint64 characters);
// "Часть 2 из 15: 3 721 знак": part (from 1) of count, of characters.
QString part(int part, int count, qint64 characters);
// "Скопированы все части (15)".
QString allParts(int count);
// A block's way so far: "→ 3, ↓ 2" (columns right, rows down; "←" and "↑" for the
// other ways).
QString moved(int columns, int rows);
// After a paste: "Вставлено: 5 смайликов", and ", пропущено: 39 996 знаков" when
// characters were not read.
QString pasted(qint64 smileys, qint64 skippedCharacters = 0);

} // namespace LengthTexts
