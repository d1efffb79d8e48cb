// Smiley codes tests share.
#pragma once

#include <QByteArray>

// "Привет" in Windows-1251: a code of letters beyond ASCII.
inline const QByteArray CyrillicCode("\xCF\xF0\xE8\xE2\xE5\xF2");
