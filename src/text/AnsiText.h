// Windows-1251 bytes <-> Unicode, the one place where codes change encoding.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace AnsiText {

// Every byte maps to one character; the one byte the code page leaves undefined (0x98)
// maps to U+0098 and back, so no byte is ever lost.
QString toUnicode(QByteArrayView bytes);

// True when every character of text has a Windows-1251 byte.
bool isRepresentable(const QString &text);
bool isRepresentable(QChar c);

// True when text may be a code typed by the user: representable, and without control
// characters (a tab, CR or LF in a code would break the post's rows).
bool isCodeText(const QString &text);

// Converts text to Windows-1251; text must be representable (check first).
QByteArray fromUnicode(const QString &text);

} // namespace AnsiText
