// The two .pak formats read line by line into one listing.
#include "storage/PakFile.h"

#include <QFileInfo>
#include <QUrl>

namespace {

// phpBB 2 lines are split on this exact three-character sequence.
const QString Pak2Separator = QStringLiteral("=+:");
constexpr int Pak3Fields = 6;

QString fieldsExpected()
{
    return QStringLiteral("ожидались шесть полей в кавычках: 'картинка', 'ширина', 'высота', 'показ', "
                          "'название', 'код'");
}

// The single-quoted fields of a phpBB 3 line, or the reason it has none.
struct Fields {
    QStringList values;
    QString error;
};

// Scans the line character by character. Each field must open with a quote. A backslash takes the
// next character as it is, though a backslash ending the line is kept as plain text. A comma after
// the last field is allowed because the loop ends once spaces are skipped: "'a.gif', '15', '15',
// '1', 'Smile', ':)'," gives six values.
Fields quotedFields(const QString &line)
{
    Fields fields;
    qsizetype at = 0;
    const auto skipSpaces = [&] {
        while (at < line.size() && line[at].isSpace())
            ++at;
    };
    skipSpaces();
    while (at < line.size()) {
        if (line[at] != QLatin1Char('\'')) {
            fields.error = fieldsExpected();
            return fields;
        }
        QString value;
        bool closed = false;
        for (++at; at < line.size(); ++at) {
            const QChar c = line[at];
            if (c == QLatin1Char('\\') && at + 1 < line.size()) {
                value += line[++at];
            } else if (c == QLatin1Char('\'')) {
                closed = true;
                ++at;
                break;
            } else {
                value += c;
            }
        }
        if (!closed) {
            // The field is not yet counted in values, hence size() + 1 for its number.
            fields.error = QStringLiteral("кавычка поля %1 не закрыта").arg(fields.values.size() + 1);
            return fields;
        }
        fields.values << value;
        skipSpaces();
        if (at < line.size() && line[at] == QLatin1Char(','))
            ++at;
        else if (at < line.size()) {
            // Here values already holds the field just closed, so size() is its number.
            fields.error = QStringLiteral("после поля %1 нет запятой").arg(fields.values.size());
            return fields;
        }
        skipSpaces();
    }
    // The count is checked only after the whole line parsed: five well-formed fields still fail.
    if (fields.values.size() != Pak3Fields)
        fields.error = fieldsExpected();
    return fields;
}

QString picturePath(const QString &field)
{
    // Percent-decoding goes through UTF-8 bytes: "my%20smile.gif" becomes "my smile.gif".
    return QUrl::fromPercentEncoding(field.toUtf8());
}

void readPak3Line(PackBuilder &builder, const QString &line, int number, const QString &group, const QString &path)
{
    const Fields fields = quotedFields(line);
    if (!fields.error.isEmpty())
        PackText::raiseAtLine(path, number, fields.error);
    const QStringList &v = fields.values;
    // The fields are used by position: 0 is the picture, 3 the display flag, 4 the title, 5 the
    // code.
    if (v[0].isEmpty())
        PackText::raiseAtLine(path, number, QStringLiteral("не указана картинка"));
    if (v[5].isEmpty())
        PackText::raiseAtLine(path, number, QStringLiteral("пустой код"));
    // The code is hidden only when display, trimmed, is exactly "0".
    builder.add(picturePath(v[0]), v[5], v[4], group, v[3].trimmed() == QLatin1String("0"), number);
}

void readPak2Line(PackBuilder &builder, const QString &line, int number, const QString &group, const QString &path)
{
    // split keeps empty pieces, so "a.gif=+:Smile=+:" yields an empty third field and raises
    // "пустой код".
    const QStringList fields = line.split(Pak2Separator);
    if (fields.size() < 3)
        PackText::raiseAtLine(path, number, QStringLiteral("ожидалось «картинка=+:название=+:код»"));
    if (fields[0].isEmpty())
        PackText::raiseAtLine(path, number, QStringLiteral("не указана картинка"));
    // Every field from the third on is another code for the same picture, title and line. The
    // builder merges them into one entry.
    for (qsizetype i = 2; i < fields.size(); ++i) {
        if (fields[i].isEmpty())
            PackText::raiseAtLine(path, number, QStringLiteral("пустой код"));
        builder.add(picturePath(fields[0]), fields[i], fields[1], group, false, number);
    }
}

} // namespace

namespace PakFile {

PackListing read(QByteArrayView bytes, const QString &path)
{
    // completeBaseName drops only the last suffix: "my.pack.pak" becomes "my.pack". This name
    // becomes both the listing's name and every entry's group.
    const QString name = QFileInfo(path).completeBaseName();
    // The split is on '\n' alone, and the trim below removes the '\r' of CRLF lines. Blank lines
    // still count in the numbering from 1.
    const QStringList lines = PackText::decode(bytes).split(QLatin1Char('\n'));
    PackBuilder builder(path);
    enum { Unknown, Pak3, Pak2 } format = Unknown;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const int number = int(i + 1);
        if (line.isEmpty())
            continue;
        if (format == Unknown) {
            // Only the first non-blank line chooses the format. A later line of the other format
            // fails inside that format's reader.
            format = line.startsWith(QLatin1Char('\'')) ? Pak3 : line.contains(Pak2Separator) ? Pak2 : Unknown;
            if (format == Unknown)
                PackText::raiseAtLine(path, number, QStringLiteral("это не строка файла .pak: ") + fieldsExpected());
        }
        if (format == Pak3)
            readPak3Line(builder, line, number, name, path);
        else
            readPak2Line(builder, line, number, name, path);
    }
    // An empty or all-blank file adds nothing, so finish raises for it.
    return builder.finish(name);
}

} // namespace PakFile
