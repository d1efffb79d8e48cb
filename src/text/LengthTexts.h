// What the status bar says about the text's length, its limit and the copied part.
#pragma once

#include <QString>
#include <QtGlobal>

namespace LengthTexts {

// n with its thousands set apart by spaces: "3 812", "10 000", "212".
QString grouped(qint64 n);
// n grouped, with the noun's form that agrees with it: one ("1 знак", "21 знак"), few
// ("2 знака", "34 знака") or many ("5 знаков", "11 знаков", "0 знаков").
QString counted(qint64 n, const char *one, const char *few, const char *many);
// "Текст: 3 812 знаков", the noun agreeing with the number ("1 знак", "2 знака").
QString textLength(qint64 characters);
// How far the text is over its limit: "+212".
QString overLimit(qint64 characters);
// "Часть 2 из 3": part (from 1) of count.
QString part(int part, int count);

} // namespace LengthTexts
