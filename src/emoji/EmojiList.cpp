// The emoji list read line by line: comments carry the groups, data lines the emoji.
#include "emoji/EmojiList.h"

#include "storage/FileError.h"
#include "storage/PosixFile.h"
#include "text/LocalName.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <fcntl.h>

namespace EmojiList {
namespace {

// Far above the real list (some 600 KB), so a wrong file cannot exhaust memory.
constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
constexpr char32_t FirstSkinTone = 0x1F3FB;
constexpr char32_t LastSkinTone = 0x1F3FF;

// The four statuses statusOf accepts. Builder::data drops Component lines and keeps the other
// statuses apart from FullyQualified only as extra forms.
enum class Status { Component, FullyQualified, MinimallyQualified, Unqualified };

// One parsed data line: its code points as text, its status, and the name taken from its comment.
struct Line {
    QString text;
    Status status;
    QString name;
};

// A line that does not parse: its reason, the line number added by the caller.
struct Refusal {
    QString reason;
};

// Every parsing helper below can leave mid-line through this throw. parse catches the Refusal,
// adds the line number and rethrows it as a FileError.
[[noreturn]] void refuse(const QString &reason)
{
    throw Refusal{reason};
}

QString errorText(const QString &path, const QString &detail)
{
    return QStringLiteral("Cannot read emoji list \"%1\". %2").arg(LocalName::display(QFileInfo(path).absoluteFilePath()), detail);
}

// Accepts at most six hex digits and refuses values above 0x10FFFF and surrogates. For example
// "1F600" gives U+1F600, while "D800", "+41" and "0x41" are refused.
char32_t codePoint(QByteArrayView hex)
{
    // Hex digits only: toUInt alone would take a sign or a 0x prefix as well.
    bool ok = hex.size() <= 6 && std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(uchar(c)); });
    const uint value = ok ? QByteArray(hex.data(), hex.size()).toUInt(&ok, 16) : 0;
    if (!ok || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        refuse(QStringLiteral("\"%1\" is no code point").arg(QString::fromLatin1(hex)));
    return value;
}

QString codePoints(QByteArrayView field)
{
    QString text;
    // simplified() collapses runs of whitespace into single spaces, so each split piece is one hex
    // number. A field of spaces only still yields one empty piece, which is skipped.
    for (const QByteArrayView hex : QByteArray(field.data(), field.size()).simplified().split(' ')) {
        if (hex.isEmpty())
            continue;
        const char32_t c = codePoint(hex);
        text += QString::fromUcs4(&c, 1);
    }
    // Refused when the field before the semicolon held no hex at all.
    if (text.isEmpty())
        refuse(QStringLiteral("No code points before \";\""));
    return text;
}

Status statusOf(QByteArrayView field)
{
    // The field is trimmed and then must match one of the four words exactly, case included; any
    // other word is refused.
    const QByteArray status = QByteArray(field.data(), field.size()).trimmed();
    if (status == "fully-qualified")
        return Status::FullyQualified;
    if (status == "minimally-qualified")
        return Status::MinimallyQualified;
    if (status == "unqualified")
        return Status::Unqualified;
    if (status == "component")
        return Status::Component;
    refuse(QStringLiteral("Unknown status \"%1\"").arg(QString::fromUtf8(status)));
}

// Accepts "E" followed only by digits and dots. A lone "E" fails the size check.
bool isVersion(QStringView word)
{
    // "E0.6", "E15.0": the version that brought the emoji.
    if (word.size() < 2 || word[0] != u'E')
        return false;
    for (const QChar c : word.mid(1))
        if (!c.isDigit() && c != u'.')
            return false;
    return true;
}

// "# 😀 E1.0 grinning face": the emoji as text, its version, its name.
QString nameIn(const QString &comment, const QString &text)
{
    QString rest = comment.trimmed();
    // The emoji must be followed by a space or end the comment. This keeps a longer sequence that
    // starts with the same code points from passing as this emoji.
    if (!rest.startsWith(text) || (rest.size() > text.size() && !rest[text.size()].isSpace()))
        refuse(QStringLiteral("The emoji after \"#\" is not the code points'"));
    rest = rest.mid(text.size()).trimmed();
    const qsizetype space = rest.indexOf(u' ');
    // Only a leading version word is dropped. In "😀 E1.0 grinning face" the rest after the emoji
    // is "E1.0 grinning face", and the name becomes "grinning face". A first word that is no
    // version stays part of the name.
    if (isVersion(QStringView(rest).left(space < 0 ? rest.size() : space)))
        rest = space < 0 ? QString() : rest.mid(space + 1).trimmed();
    if (rest.isEmpty())
        refuse(QStringLiteral("No name after the emoji"));
    return rest;
}

Line dataLine(QByteArrayView bytes)
{
    const qsizetype semicolon = bytes.indexOf(';');
    if (semicolon < 0)
        refuse(QStringLiteral("No \";\" after the code points"));
    // The '#' is looked for only after the semicolon, so the status field lies between the two.
    const qsizetype hash = bytes.indexOf('#', semicolon);
    if (hash < 0)
        refuse(QStringLiteral("No \"#\" before the name"));
    Line line;
    line.text = codePoints(bytes.first(semicolon));
    line.status = statusOf(bytes.sliced(semicolon + 1, hash - semicolon - 1));
    // Decodes only the comment. hasError then reports bytes that are not valid UTF-8, instead of
    // letting them pass as replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString comment = utf8(bytes.sliced(hash + 1));
    if (utf8.hasError())
        refuse(QStringLiteral("The name is not UTF-8"));
    line.name = nameIn(comment, line.text);
    return line;
}

bool hasSkinTone(const QString &text)
{
    // toUcs4 turns surrogate pairs into whole code points, so the skin-tone range above U+FFFF can
    // be compared directly.
    for (const char32_t c : text.toUcs4())
        if (c >= FirstSkinTone && c <= LastSkinTone)
            return true;
    return false;
}

// Builds the list as lines come, keeping which form belongs to which emoji.
class Builder {
public:
    void comment(QByteArrayView line)
    {
        const QByteArray text = QByteArray(line.data(), line.size()).trimmed();
        // A new group clears the subgroup, so an emoji listed before the group's first subgroup
        // line never inherits the previous group's subgroup.
        if (text.startsWith("# group:")) {
            group_ = QString::fromUtf8(text.mid(8)).trimmed();
            subgroup_.clear();
        } else if (text.startsWith("# subgroup:")) {
            subgroup_ = QString::fromUtf8(text.mid(11)).trimmed();
        }
    }

    void data(const Line &line)
    {
        if (line.status == Status::Component)
            return;
        // Lines that are neither fully-qualified nor components wait in forms_ until finish, when
        // all fully-qualified emoji are known.
        if (line.status != Status::FullyQualified) {
            forms_.append(line.text);
            return;
        }
        if (group_.isEmpty())
            refuse(QStringLiteral("An emoji before the first group"));
        // codes_ holds every text claimed so far. A second fully-qualified line with the same text
        // is refused.
        if (codes_.contains(line.text))
            refuse(QStringLiteral("The emoji %1 is listed twice").arg(line.text));
        codes_.insert(line.text);
        list_.push_back(Emoji{line.text, {}, line.name, group_, subgroup_, hasSkinTone(line.text)});
        // Maps the selector-free text to the emoji's index. If two emoji share a plain form,
        // QHash::insert keeps the later one.
        byPlainForm_.insert(withoutSelectors(line.text), int(list_.size()) - 1);
    }

    // The emoji, with every other form given to the emoji it is a form of: first the
    // plainest, which a text may hold even when the list does not give it.
    std::vector<Emoji> finish()
    {
        // Each emoji's selector-free form goes first, so it leads otherForms. add skips it when it
        // equals the text, which is already in codes_.
        for (Emoji &emoji : list_)
            add(emoji, withoutSelectors(emoji.text));
        for (const QString &form : std::as_const(forms_)) {
            // A form whose plain text matches no fully-qualified emoji is dropped.
            const int at = byPlainForm_.value(withoutSelectors(form), -1);
            if (at >= 0)
                add(list_[size_t(at)], form);
        }
        return std::move(list_);
    }

private:
    // Any text already claimed, as an emoji or an earlier form, is skipped. No form repeats across
    // the list, and none equals an emoji's text.
    void add(Emoji &emoji, const QString &form)
    {
        if (codes_.contains(form))
            return;
        codes_.insert(form);
        emoji.otherForms.append(form);
    }

    QString group_;
    QString subgroup_;
    std::vector<Emoji> list_;
    QStringList forms_;
    QSet<QString> codes_;
    QHash<QString, int> byPlainForm_;
};

} // namespace

QString withoutSelectors(const QString &text)
{
    QString plain = text;
    plain.remove(QChar(EmojiSelector));
    return plain;
}

std::vector<Emoji> parse(QByteArrayView bytes, const QString &path)
{
    Builder builder;
    int number = 0;
    for (qsizetype at = 0; at < bytes.size();) {
        // number counts every line from 1, blank lines and comments included, so it matches the
        // file's own numbering.
        ++number;
        // Lines are split on '\n'. A last line with no newline runs to the end of the bytes, and
        // at then passes the size, which ends the loop.
        qsizetype end = bytes.indexOf('\n', at);
        if (end < 0)
            end = bytes.size();
        QByteArrayView line = bytes.sliced(at, end - at);
        at = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        // Comments go to the builder trimmed. Data lines go untrimmed, because codePoints and
        // statusOf trim their own fields.
        const QByteArray trimmed = QByteArray(line.data(), line.size()).trimmed();
        try {
            if (trimmed.startsWith('#'))
                builder.comment(trimmed);
            else if (!trimmed.isEmpty())
                builder.data(dataLine(line));
        } catch (const Refusal &refusal) {
            throw FileError(errorText(path, QStringLiteral("Line %1: %2").arg(number).arg(refusal.reason)));
        }
    }
    std::vector<Emoji> list = builder.finish();
    if (list.empty())
        throw FileError(errorText(path, QStringLiteral("It lists no emoji")));
    return list;
}

std::vector<Emoji> read(const QString &path)
{
    QByteArray bytes;
    int err = 0;
    {
        // Non-blocking, so a pipe in the list's place cannot stall the program.
        const PosixFile::Descriptor fd(PosixFile::openFile(LocalName::encode(path), O_RDONLY | O_NONBLOCK));
        if (fd.get() < 0)
            err = errno;
        else
            bytes = PosixFile::readUpTo(fd.get(), MaxFileBytes + 1, err);
    }
    if (err)
        throw FileError(QStringLiteral("Cannot open file \"%1\". %2").arg(LocalName::display(path), FileRunTime::systemDescription(err)));
    if (bytes.size() > MaxFileBytes)
        throw FileError(errorText(path, QStringLiteral("The file is larger than an emoji list can be")));
    return parse(bytes, path);
}

} // namespace EmojiList
