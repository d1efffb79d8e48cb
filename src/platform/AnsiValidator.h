// The input rule every code editor shares: only characters the Windows-1251 code page can
// store, and no control characters.
#pragma once

#include <QValidator>

// Refuses every character the code page cannot store, so a code reaches the
// configuration record exactly as typed, and every control character (a tab, CR, LF).
class AnsiValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override;
};
