// A set's manifest: every field written and read back, and every damage refused with the file's name.
#include "storage/FileError.h"
#include "storage/SetManifest.h"
#include "support/FailureText.h"
#include "support/Printing.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Used only in error texts; nothing is read from this path.
const QString Path = QStringLiteral("/sets/mine/set.json");

SmileySet sampleSet()
{
    SmileySet set;
    set.name = QStringLiteral("Мой набор");
    set.addItem({"smile.gif", {":)", ":-)"}, "Улыбка", "Лица", false});
    // Codes with a backslash and a quote, an empty title and group, and the hidden flag test how
    // text is written and read.
    set.addItem({"a/b.png", {"C:\\", "\"q\""}, "", "", true});
    set.addItem({"x", {"😀"}, "t", "g", false});
    set.quick[0] = "x";
    set.quick[3] = "smile.gif";
    set.fill = {SetFill::Text, QStringLiteral(" . ")};
    return set;
}

// Everything a manifest keeps of a set, in one text.
QString described(const SetManifest::Manifest &m)
{
    QStringList parts{m.set.name, QString::number(m.set.fill.kind) + ':' + m.set.fill.value};
    QStringList quick;
    for (const QString &id : m.set.quick)
        quick << id;
    parts << quick.join(',');
    for (int i = 0; i < m.set.size(); ++i) {
        const SetItem &item = m.set.item(i);
        parts << item.id + '|' + m.pictures[size_t(i)] + '|' + item.codes.join(' ') + '|' + item.title + '|' +
                     item.group + (item.hidden ? "!" : "");
    }
    return parts.join("; ");
}

// Gives the description on success, or else the failure's text, so both compare as strings.
QString read(const QByteArray &bytes)
{
    QString result;
    const QString failure = failureOf([&] { result = described(SetManifest::read(bytes, Path)); });
    return failure == NoError ? result : failure;
}

// The sample's manifest with one top-level value replaced (or removed, for an undefined value).
QByteArray changed(const char *key, const QJsonValue &value)
{
    // The sample is written, parsed back, and one key is replaced or removed, so each damage case
    // differs from a valid manifest in one place.
    QJsonObject root = QJsonDocument::fromJson(SetManifest::write(sampleSet(), {"1.png", "", "3.png"})).object();
    if (value.isUndefined())
        root.remove(QLatin1String(key));
    else
        root.insert(QLatin1String(key), value);
    return QJsonDocument(root).toJson();
}

QJsonObject item(const char *id, const QJsonValue &codes, const QString &picture = {})
{
    return {{"id", id}, {"picture", picture}, {"codes", codes}, {"title", ""}, {"group", ""}, {"hidden", false}};
}

TEST(SetManifest, KeepsEveryFieldOfASet)
{
    const std::vector<QString> pictures{"1.png", "", "3.png"};
    const QByteArray bytes = SetManifest::write(sampleSet(), pictures);
    // The quick list always reads back as 16 slots, with x in slot 0 and smile.gif in slot 3. Fill
    // kind 2 is text, and an empty picture name stays empty.
    EXPECT_EQ(read(bytes), "Мой набор; 2: . ; x,,,smile.gif,,,,,,,,,,,,; smile.gif|1.png|:) :-)|Улыбка|Лица; "
                           "a/b.png||C:\\ \"q\"||!; x|3.png|😀|t|g");
    EXPECT_TRUE(bytes.contains("\"version\": 1"));

    SmileySet itemFill = sampleSet();
    itemFill.fill = {SetFill::Item, "x"};
    EXPECT_TRUE(read(SetManifest::write(itemFill, pictures)).startsWith("Мой набор; 1:x;"));
}

TEST(SetManifest, LeavesOutQuickItemsAndAFillTheSetDoesNotHave)
{
    // "nope" names no item and 5 is not a string, so both slots stay empty, while "x" keeps slot
    // 1.
    EXPECT_TRUE(read(changed("quick", QJsonArray{"nope", "x", 5})).startsWith("Мой набор; 2: . ; ,x,,,,,,,,,,,,,,;"));
    // A fill naming no item reads back as kind 0 with no value.
    EXPECT_TRUE(read(changed("fill", QJsonObject{{"kind", "item"}, {"item", "nope"}})).startsWith("Мой набор; 0:;"));
    SmileySet set = sampleSet();
    set.quick[1] = "gone";
    set.fill = {SetFill::Item, "gone"};
    // Writing drops the same things: "gone" names no item of the set.
    EXPECT_TRUE(read(SetManifest::write(set, {"1.png", "", "3.png"})).startsWith("Мой набор; 0:; x,,,smile.gif,"));
}

TEST(SetManifest, RefusesDamageNamingTheFile)
{
    const QString damaged = QStringLiteral("Файл набора «/sets/mine/set.json» повреждён: ");
    const struct {
        const char *what;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"no JSON", "{\"format\": ", "это не JSON (unterminated object, знак 11)"},
        {"an array", "[1, 2]", "это не описание набора"},
        {"another format", changed("format", "other"), "это не описание набора"},
        {"no version", changed("version", QJsonValue::Undefined), "нет номера версии"},
        {"a later version", changed("version", 2), "он записан более новой версией программы (версия формата 2)"},
        {"no name", changed("name", 3), "файл: нет строки «name»"},
        {"no items", changed("items", QJsonValue::Undefined), "файл: нет списка «items»"},
        {"an item no object", changed("items", QJsonArray{1}), "смайлик 1: ожидался объект"},
        {"an item without codes", changed("items", QJsonArray{item("a", QJsonArray{})}), "смайлик 1: нет кода"},
        {"an empty code", changed("items", QJsonArray{item("a", QJsonArray{""})}), "смайлик 1: код не строка или пуст"},
        {"an empty id", changed("items", QJsonArray{item("", QJsonArray{":a:"})}), "смайлик 1: пустой id"},
        {"an id twice", changed("items", QJsonArray{item("a", QJsonArray{":a:"}), item("a", QJsonArray{":b:"})}),
         "смайлик 2: id «a» уже был"},
        {"a picture in another folder", changed("items", QJsonArray{item("a", QJsonArray{":a:"}, "../a.png")}),
         "смайлик 1: имя картинки «../a.png» не годится"},
        {"a hidden picture", changed("items", QJsonArray{item("a", QJsonArray{":a:"}, ".a.png")}),
         "смайлик 1: имя картинки «.a.png» не годится"},
        {"no quick list", changed("quick", "x"), "файл: нет списка «quick»"},
        {"an unknown fill", changed("fill", QJsonObject{{"kind", "colour"}}), "fill: неизвестный вид «colour»"},
        {"a text fill without text", changed("fill", QJsonObject{{"kind", "text"}}), "fill: нет строки «text»"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(read(c.bytes), damaged + c.reason) << c.what;
    // One byte over MaxBytes is refused with TooLarge, even though it is only spaces.
    EXPECT_EQ(read(QByteArray(SetManifest::MaxBytes + 1, ' ')), damaged + SetManifest::TooLarge);
}

} // namespace
