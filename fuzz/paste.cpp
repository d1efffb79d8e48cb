// Arbitrary bytes as sixteen codes and a pasted text: the text is read under the codes,
// and every character must be accounted for exactly once.
//
// Input: sixteen length bytes (the low three bits, so codes are short and often alike;
// 0xFF for a 255-byte code), the codes' bytes one after the other, then the text: each
// byte its Windows-1251 character, except that 0xFF takes the next two bytes as any
// UTF-16 unit (surrogates and characters the code page lacks included).
#include "text/AnsiText.h"
#include "text/SmilePaste.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Lives until the process ends: libFuzzer exits without unwinding.
TSmileyPalette *palette = nullptr;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

struct Input {
    const uint8_t *data;
    size_t size;
    size_t at = 0;

    bool done() const { return at >= size; }
    uint8_t next() { return data[at++]; }
};

void takeCodes(Input &input)
{
    uint8_t lengths[SmileyCount] = {};
    for (uint8_t &length : lengths)
        length = input.done() ? 0 : input.next();
    for (int i = 0; i < SmileyCount; ++i) {
        const int wanted = lengths[i] == 0xFF ? MaxCodeLength : lengths[i] % 8;
        QByteArray code;
        while (int(code.size()) < wanted && !input.done())
            code += char(input.next());
        palette->SetCode(i, code);
    }
}

QString takeText(Input &input)
{
    QString text;
    while (!input.done()) {
        const uint8_t byte = input.next();
        if (byte == 0xFF && input.size - input.at >= 2) {
            const uint8_t high = input.next();
            text += QChar(char16_t(high << 8 | input.next()));
        } else {
            const char c = char(byte);
            text += AnsiText::toUnicode(QByteArrayView(&c, 1));
        }
    }
    return text;
}

bool isLowestSlotOfItsCode(SmileyIndex value)
{
    if (value < 0 || value >= SmileyCount)
        return false;
    const SmileyCode &code = palette->Code(value);
    if (code.isEmpty() || code.contains('\r') || code.contains('\n'))
        return false;
    for (int i = 0; i < value; ++i)
        if (palette->Code(i) == code)
            return false;
    return true;
}

// Code points other than line breaks, and lines (a last line break starts none).
void countText(const QString &text, int &characters, int &lines)
{
    characters = 0;
    lines = 0;
    bool lineOpen = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            ++lines;
            lineOpen = false;
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            continue;
        }
        lineOpen = true;
        if (!(c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++characters;
    }
    lines += lineOpen;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    palette = new TSmileyPalette;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input input{data, size};
    takeCodes(input);
    const QString text = takeText(input);
    const SmilePaste paste = readSmileSource(text, *palette);

    int characters = 0;
    int lines = 0;
    countText(text, characters, lines);
    check(paste.block.height() == std::min(lines, MaxBlockSize));

    int cells = 0;
    int codeCharacters = 0;
    for (const auto &row : paste.block.rows) {
        check(int(row.size()) <= MaxBlockSize);
        for (const SmileyIndex value : row) {
            check(isLowestSlotOfItsCode(value));
            codeCharacters += int(palette->Code(value).size());
        }
        cells += int(row.size());
    }
    check(paste.smileys == cells);
    check(paste.skipped >= 0 && paste.beyond >= 0);
    check(codeCharacters + paste.skipped + paste.beyond == characters);
    return 0;
}
