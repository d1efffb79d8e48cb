// A smiley pack as its file lists it, before any picture is read: what each pack reader gives.
#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

// One picture of a pack and the codes the pack gives it.
struct PackEntry {
    QString picture; // as the pack names it, relative to the pack's folder
    QStringList codes; // at least one, none empty, none another entry's
    QString title;
    QString group;
    bool hidden = false;
    int line = 0; // the line (from 1) that named it first; 0 for a picture of a folder
};

// A code the pack gives again after an earlier line gave it: the first one stands.
struct RepeatedCode {
    QString code;
    int line = 0;
};

struct PackListing {
    QString name;
    std::vector<PackEntry> entries;
    std::vector<RepeatedCode> repeated;
};

// What a pack file may be: far beyond any real pack (a thousand smileys take some 60 KB),
// small enough that a file of junk is refused before it is read whole.
constexpr qint64 MaxPackBytes = 1 << 20;
constexpr int MaxPackEntries = 5000;

namespace PackText {

// The pack file's text: UTF-8 (a byte-order mark left out), or Windows-1251 where the
// bytes are no valid UTF-8, as older packs were written.
QString decode(QByteArrayView bytes);

// "Файл набора «<path>», строка <line>: <reason>", or, for line 0,
// "Папка набора «<path>»: <reason>".
QString atLine(const QString &path, int line, const QString &reason);
[[noreturn]] void raiseAtLine(const QString &path, int line, const QString &reason);

// "Файл набора «<path>» слишком большой: можно не больше 1 МБ".
[[noreturn]] void raiseTooLarge(const QString &path);

// For the window after an import: "Повторные коды пропущены, действует первый: «:)»
// (строка 7), «:D» (строка 9)", the first twenty and then "и ещё N"; empty for none.
QString repeatedText(const std::vector<RepeatedCode> &repeated);

} // namespace PackText

// Builds a listing one code at a time, in the pack's order. Codes naming the same
// picture make one entry, in the order given; the entry is hidden only when every code
// that made it was. A code the pack gave before is kept out and noted as repeated.
class PackBuilder {
public:
    // path names the pack in messages: a pack file, or with folder a folder of pictures.
    explicit PackBuilder(QString path, bool folder = false) : path_(std::move(path)), folder_(folder) {}
    // Raises when this would make more than MaxPackEntries entries.
    void add(const QString &picture, const QString &code, const QString &title, const QString &group, bool hidden,
             int line);
    // The listing so far; raises "В файле набора «<path>» нет ни одного смайлика" (or
    // "В папке набора …") when it has no entry.
    PackListing finish(QString name);

private:
    QString path_;
    bool folder_;
    PackListing listing_;
    QHash<QString, int> byPicture_;
    QSet<QString> codes_;
};
