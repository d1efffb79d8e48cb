// Text the code page cannot store is refused outright, as a keystroke or a paste.
#include "platform/AnsiValidator.h"

#include "text/AnsiText.h"

QValidator::State AnsiValidator::validate(QString &input, int &) const
{
    return AnsiText::isCodeText(input) ? Acceptable : Invalid;
}
