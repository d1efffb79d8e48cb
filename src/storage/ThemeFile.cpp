// A theme's headers and its [default] section read into one listing.
#include "storage/ThemeFile.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

// The words of a smiley line, or the reason it has none.
struct Words {
    // error is empty when the line split cleanly; otherwise values holds only what was read before
    // the fault.
    QStringList values;
    QString error;
};

Words wordsOf(const QString &line)
{
    Words words;
    QString word;
    bool inWord = false;
    for (qsizetype at = 0; at < line.size(); ++at) {
        const QChar c = line[at];
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inWord)
                words.values << word;
            word.clear();
            inWord = false;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            if (++at == line.size()) {
                words.error = QStringLiteral("обратная косая черта в конце строки");
                return words;
            }
            word += line[at];
        } else {
            word += c;
        }
        inWord = true;
    }
    if (inWord)
        words.values << word;
    return words;
}

} // namespace

namespace ThemeFile {

PackListing read(QByteArrayView bytes, const QString &path)
{
    // The default name is the name of the folder that holds the theme file; a non-empty Name
    // header replaces it.
    QString name = QDir(QFileInfo(path).path()).dirName();
    const QStringList lines = PackText::decode(bytes).split(QLatin1Char('\n'));
    PackBuilder builder(path);
    std::optional<QString> section;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // The trailing CR is chopped so that files with CRLF line ends split the same as files
        // with LF.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        const int number = int(i + 1);
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (trimmed.startsWith(QLatin1Char('['))) {
            if (!trimmed.endsWith(QLatin1Char(']')))
                PackText::raiseAtLine(path, number, QStringLiteral("скобка раздела не закрыта"));
            // The brackets are dropped and the inside is trimmed, so "[ Default ]" still matches
            // DefaultSection.
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
            continue;
        }
        // Before any section, every line must contain '=' after at least one character. A line
        // starting with '=' or lacking '=' raises. Only Name is taken, and a blank Name value
        // keeps the folder name.
        if (!section) {
            const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
            if (equals <= 0)
                PackText::raiseAtLine(path, number, QStringLiteral("ожидалось «Ключ=значение» или [раздел]"));
            if (trimmed.left(equals).trimmed() == QLatin1String("Name") && !trimmed.mid(equals + 1).trimmed().isEmpty())
                name = trimmed.mid(equals + 1).trimmed();
            continue;
        }
        // Lines in other sections are skipped without being parsed, so an error in them is never
        // reported.
        if (section->compare(DefaultSection, Qt::CaseInsensitive) != 0)
            continue;
        // Not trimmed at its end: an escaped space may end the last code.
        const QString content = line.mid(line.indexOf(trimmed.front()));
        // The '!' is stripped before splitting so it never becomes part of the picture name.
        const bool hidden = content.startsWith(QLatin1Char('!'));
        const Words words = wordsOf(hidden ? content.mid(1) : content);
        if (!words.error.isEmpty())
            PackText::raiseAtLine(path, number, words.error);
        if (words.values.size() < 2)
            PackText::raiseAtLine(path, number, QStringLiteral("нет кода после картинки «%1»").arg(words.values.value(0)));
        // One entry is added per code, and all share the picture, a title made from the file name
        // without its last extension, the section as group, and the hidden flag. For example,
        // "a.b.gif :) :-)" adds two entries titled "a.b".
        for (qsizetype w = 1; w < words.values.size(); ++w)
            builder.add(words.values[0], words.values[w], QFileInfo(words.values[0]).completeBaseName(), *section,
                        hidden, number);
    }
    // finish receives the name found above; a theme with nothing in [default] is refused there.
    return builder.finish(name);
}

} // namespace ThemeFile
