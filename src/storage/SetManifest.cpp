// set.json as JSON: written with every field, read with every field checked.
#include "storage/SetManifest.h"

#include "storage/FileError.h"
#include "text/LocalName.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// Every manifest is written with this value under "format", and read compares it before anything
// else is taken, so any other JSON object is refused as not a set description.
const QString Format = QStringLiteral("pelmora-set");

// These are the spellings of the "kind" field of "fill". fillObject writes them and Reader::fill
// maps them back; any other spelling raises.
const QString KindNone = QStringLiteral("none");
const QString KindItem = QStringLiteral("item");
const QString KindText = QStringLiteral("text");

// Every check below that calls this ends there, so the value conversion after each check runs only
// when the check passed.
[[noreturn]] void damaged(const QString &path, const QString &reason)
{
    SetManifest::raiseDamaged(path, reason);
}

// An item fill whose id the set no longer has breaks out of the switch and is written as
// {"kind":"none"}, so no dangling id reaches the file. For example, fill {Item, "x"} in a set
// without "x" writes none. A text fill is written as it stands.
QJsonObject fillObject(const SmileySet &set)
{
    switch (set.fill.kind) {
    case SetFill::Item:
        if (set.indexOf(set.fill.value) >= 0)
            return {{QStringLiteral("kind"), KindItem}, {QStringLiteral("item"), set.fill.value}};
        break;
    case SetFill::Text:
        return {{QStringLiteral("kind"), KindText}, {QStringLiteral("text"), set.fill.value}};
    case SetFill::None:
        break;
    }
    return {{QStringLiteral("kind"), KindNone}};
}

// Reads what the manifest gives, each value checked for its type.
class Reader {
public:
    // Only a reference to path is kept, so a Reader must not outlive that string. In read it is a
    // local built from read's own parameter and lives for that call.
    explicit Reader(const QString &path) : path_(path) {}

    // A missing key is treated the same as a value of another type. Both raise a message that
    // names where and the key, so the user sees which entry and which field failed.
    QString string(const QJsonObject &object, const char *key, const QString &where) const
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isString())
            damaged(path_, QStringLiteral("%1: нет строки «%2»").arg(where, QLatin1String(key)));
        return value.toString();
    }
    QJsonArray array(const QJsonObject &object, const char *key, const QString &where) const
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isArray())
            damaged(path_, QStringLiteral("%1: нет списка «%2»").arg(where, QLatin1String(key)));
        return value.toArray();
    }
    // This is used for each element of "items" and for "fill". A value that is not an object
    // raises instead of being read as an empty object.
    QJsonObject object(const QJsonValue &value, const QString &where) const
    {
        if (!value.isObject())
            damaged(path_, QStringLiteral("%1: ожидался объект").arg(where));
        return value.toObject();
    }

    // The checks run in order: id must be a non-empty string, codes must be a list of non-empty
    // strings with at least one, title and group must be present as strings (they may be empty),
    // and hidden must be a JSON boolean. The picture field is read by the caller, not here.
    SetItem item(const QJsonObject &object, const QString &where) const
    {
        SetItem item;
        item.id = string(object, "id", where);
        if (item.id.isEmpty())
            damaged(path_, QStringLiteral("%1: пустой id").arg(where));
        for (const QJsonValue &code : array(object, "codes", where)) {
            if (!code.isString() || code.toString().isEmpty())
                damaged(path_, QStringLiteral("%1: код не строка или пуст").arg(where));
            item.codes << code.toString();
        }
        if (item.codes.isEmpty())
            damaged(path_, QStringLiteral("%1: нет кода").arg(where));
        item.title = string(object, "title", where);
        item.group = string(object, "group", where);
        const QJsonValue hidden = object.value(QLatin1String("hidden"));
        if (!hidden.isBool())
            damaged(path_, QStringLiteral("%1: нет признака «hidden»").arg(where));
        item.hidden = hidden.toBool();
        return item;
    }

    // The fill must be read after the items, because an item fill is kept only when set already
    // has that id. A missing id gives the default SetFill (no fill) rather than an error, which
    // mirrors what fillObject writes.
    SetFill fill(const QJsonObject &root, const SmileySet &set) const
    {
        const QJsonObject object = this->object(root.value(QLatin1String("fill")), QStringLiteral("fill"));
        const QString kind = string(object, "kind", QStringLiteral("fill"));
        if (kind == KindItem) {
            const QString id = string(object, "item", QStringLiteral("fill"));
            return set.indexOf(id) >= 0 ? SetFill{SetFill::Item, id} : SetFill{};
        }
        if (kind == KindText)
            return {SetFill::Text, string(object, "text", QStringLiteral("fill"))};
        if (kind != KindNone)
            damaged(path_, QStringLiteral("fill: неизвестный вид «%1»").arg(kind));
        return {};
    }

private:
    // This refers to the caller's path string; see the constructor.
    const QString &path_;
};

} // namespace

namespace SetManifest {

void raiseDamaged(const QString &path, const QString &reason)
{
    throw FileError(QStringLiteral("Файл набора «%1» повреждён: %2").arg(LocalName::display(path), reason));
}

// The test rejects a leading dot (hidden files, "." and ".."), any slash (a subfolder), and NUL.
// An empty name passes all three, which is how an item without a picture is stored. For example,
// "smile.gif" passes, "../a.gif" fails on the dot, and "a/b.gif" fails on the slash.
bool isPictureName(const QString &name)
{
    return !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QByteArray write(const SmileySet &set, const std::vector<QString> &pictures)
{
    // Each quick slot keeps its position. An id the set lacks is written as an empty string, so
    // the number and order of slots survive a round trip.
    QJsonArray quick;
    for (const QString &id : set.quick)
        quick.append(set.indexOf(id) >= 0 ? id : QString());
    QJsonArray items;
    for (int i = 0; i < set.size(); ++i) {
        const SetItem &item = set.item(i);
        items.append(QJsonObject{
            {QStringLiteral("id"), item.id},
            {QStringLiteral("picture"), size_t(i) < pictures.size() ? pictures[size_t(i)] : QString()},
            {QStringLiteral("codes"), QJsonArray::fromStringList(item.codes)},
            {QStringLiteral("title"), item.title},
            {QStringLiteral("group"), item.group},
            {QStringLiteral("hidden"), item.hidden},
        });
    }
    const QJsonObject root{
        {QStringLiteral("format"), Format}, {QStringLiteral("version"), Version},
        {QStringLiteral("name"), set.name}, {QStringLiteral("fill"), fillObject(set)},
        {QStringLiteral("quick"), quick},   {QStringLiteral("items"), items},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

Manifest read(QByteArrayView bytes, const QString &path)
{
    // The size is checked before parsing, so an oversized file is refused without building a JSON
    // document.
    if (bytes.size() > MaxBytes)
        damaged(path, TooLarge);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError)
        damaged(path, QStringLiteral("это не JSON (%1, знак %2)").arg(error.errorString()).arg(error.offset));
    if (!document.isObject())
        damaged(path, QStringLiteral("это не описание набора"));
    const QJsonObject root = document.object();
    const Reader reader(path);
    const QString top = QStringLiteral("файл");
    if (root.value(QLatin1String("format")).toString() != Format)
        damaged(path, QStringLiteral("это не описание набора"));
    const QJsonValue version = root.value(QLatin1String("version"));
    // version must be a JSON number holding a whole value of at least 1. Both 0 and 1.5 fail,
    // because 1.5 can never equal any int that toInt returns.
    if (!version.isDouble() || version.toDouble() < 1 || version.toDouble() != double(version.toInt()))
        damaged(path, QStringLiteral("нет номера версии"));
    // This runs only after the version is known to be a valid number, so a newer file gets its own
    // message naming the format version instead of a generic one.
    if (version.toInt() > Version)
        damaged(path, QStringLiteral("он записан более новой версией программы (версия формата %1)").arg(version.toInt()));

    Manifest manifest;
    manifest.set.name = reader.string(root, "name", top);
    const QJsonArray items = reader.array(root, "items", top);
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Entries are counted from 1 in messages, so the third element of "items" is reported with
        // the number 3.
        const QString where = QStringLiteral("смайлик %1").arg(i + 1);
        const QJsonObject object = reader.object(items[i], where);
        SetItem item = reader.item(object, where);
        // The id is compared only against the items added so far. A repeated id raises at its
        // second occurrence rather than replacing the first.
        if (manifest.set.indexOf(item.id) >= 0)
            damaged(path, QStringLiteral("%1: id «%2» уже был").arg(where, item.id));
        const QString picture = reader.string(object, "picture", where);
        if (!isPictureName(picture))
            damaged(path, QStringLiteral("%1: имя картинки «%2» не годится").arg(where, picture));
        // The item and its picture are pushed together, so pictures[i] always belongs to item i of
        // the set.
        manifest.set.addItem(std::move(item));
        manifest.pictures.push_back(picture);
    }
    const QJsonArray quick = reader.array(root, "quick", top);
    // Only the first QuickItems entries are read, and extra entries are ignored. A non-string
    // entry, or an id the set lacks, leaves that slot as a new SmileySet has it.
    for (qsizetype i = 0; i < quick.size() && i < QuickItems; ++i) {
        const QString id = quick[i].toString();
        if (manifest.set.indexOf(id) >= 0)
            manifest.set.quick[size_t(i)] = id;
    }
    manifest.set.fill = reader.fill(root, manifest.set);
    return manifest;
}

} // namespace SetManifest
