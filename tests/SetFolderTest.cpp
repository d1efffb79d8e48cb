// Sets in the user's data folder: installed whole or not at all, listed, loaded, saved and removed.
#include "model/SmileyIndex.h"
#include "storage/FileError.h"
#include "storage/SetFolder.h"
#include "support/FailureText.h"
#include "support/Files.h"
#include "support/Printing.h"
#include "support/RestrictedChild.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

QImage square(QRgb colour)
{
    // A transparent cell-sized picture with an 8 × 8 block of colour at 4..11. Its middle pixel
    // (8, 8) carries the colour, which is what described() reads.
    QImage picture(CellPixels, CellPixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            picture.setPixel(x, y, colour);
    return picture;
}

SmileySet sampleSet(const QString &name)
{
    SmileySet set;
    set.name = name;
    // The items differ in code count and hidden flag. The third has a null picture, so it should
    // get no file.
    set.addItem({"smile.gif", {":)", ":-)"}, "Smile", name, false});
    set.addItem({"sad.gif", {":("}, "Sad", name, true});
    set.addItem({"gone.gif", {":gone:"}, "Gone", name, false});
    set.quick[0] = "sad.gif";
    set.pictures = std::make_shared<StoredPictures>(std::vector<QImage>{square(0xffff0000), square(0x80008000), {}});
    return set;
}

// A set's items and pictures in one text: "id:codes:picture's middle pixel or null".
QString described(const SmileySet &set)
{
    // The fill is written as its kind's number followed by its value, and the first two quick
    // slots are joined.
    QStringList parts{set.id, set.name, QString::number(set.fill.kind) + set.fill.value, set.quick[0] + set.quick[1]};
    for (int i = 0; i < set.size(); ++i) {
        const QImage picture = set.picture(i);
        parts << set.item(i).id + ':' + set.item(i).codes.join(' ') + (set.item(i).hidden ? "!" : "") + ':' +
                     (picture.isNull() ? "null" : QString::number(picture.pixel(8, 8), 16));
    }
    return parts.join("; ");
}

QStringList entries(const QString &folder)
{
    // Hidden entries are listed too, so a leftover working folder such as ".install-x" would show
    // in the comparisons.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class SetFolderTest : public ::testing::Test {
protected:
    QTemporaryDir home;
    // The root lies inside the temporary home but need not exist yet.
    QString root = SetFolder::under(home.path());
};

TEST_F(SetFolderTest, InstallsASetWholeUnderAnIdOfItsNameAndLoadsItBack)
{
    // The id is the name lowercased with punctuation dropped and spaces as hyphens. A second name
    // giving the same id gets "-2".
    EXPECT_EQ(SetFolder::install(root, sampleSet("My Pack!")), "my-pack");
    EXPECT_EQ(SetFolder::install(root, sampleSet("my pack")), "my-pack-2");
    EXPECT_EQ(entries(root), QStringList({"my-pack", "my-pack-2"}));
    // Only the two real pictures are written, as 1.png and 2.png, next to the manifest.
    EXPECT_EQ(entries(root + "/my-pack"), QStringList({"1.png", "2.png", "set.json"}));
    EXPECT_EQ(described(SetFolder::load(root, "my-pack")),
              "my-pack; My Pack!; 0; sad.gif; smile.gif::) :-):ffff0000; sad.gif::(!:80008000; gone.gif::gone::null");
}

TEST_F(SetFolderTest, GivesEachSetAnIdNoBuiltInSetHas)
{
    const struct {
        QString name;
        QString id;
    } cases[] = {
        {"Smileys", "smileys"}, {"  Мои  смайлики (2)  ", "мои-смайлики-2"}, {"../..", "set"},
        {"", "set"},            {"classic", "classic-2"},                   {"Emoji", "emoji-2"},
        {QString(40, 'a'), QString(32, 'a')},
    };
    // Each set is removed after its check, so earlier cases cannot push a later id to "-2".
    for (const auto &c : cases) {
        const QString id = SetFolder::install(root, sampleSet(c.name));
        EXPECT_EQ(id, c.id) << c.name.toStdString();
        SetFolder::remove(root, id);
    }
}

TEST_F(SetFolderTest, ListsTheSetsByNameAndSkipsADamagedOneNamingIt)
{
    SetFolder::install(root, sampleSet("beta"));
    SetFolder::install(root, sampleSet("Alpha"));
    SetFolder::install(root, sampleSet("broken"));
    // The manifest is cut short, so it is no longer valid JSON.
    writeFile(root + "/broken/set.json", "{\"format\": \"pelmora-set\"");
    ASSERT_TRUE(QDir(root).mkdir("no-manifest"));
    // A folder starting with a dot and a plain file are skipped without a problem being reported.
    // The folder without a manifest is reported.
    ASSERT_TRUE(QDir(root).mkdir(".install-x")); // an install under way
    writeFile(root + "/a-file", "");

    const SetFolder::Listing listing = SetFolder::list(root);
    QStringList sets;
    for (const SetFolder::Installed &set : listing.sets)
        sets << set.id + '=' + set.name;
    // Sorted by name ignoring case: "Alpha" comes before "beta". The two damaged entries are left
    // out.
    EXPECT_EQ(sets, QStringList({"alpha=Alpha", "beta=beta"}));
    const QString brokenText = "Файл набора «" + root + "/broken/set.json» повреждён: это не JSON (unterminated string, знак 24)";
    EXPECT_EQ(listing.problems, QStringList({"Файл «" + root + "/no-manifest/set.json» не прочитан: No such file or directory", brokenText}));
    EXPECT_EQ(failureOf([&] { SetFolder::load(root, "broken"); }), brokenText);
    EXPECT_TRUE(SetFolder::list(home.path() + "/nothing-here").sets.empty());
}

TEST_F(SetFolderTest, LoadsAMissingOrBrokenPictureAsNone)
{
    SetFolder::install(root, sampleSet("p"));
    writeFile(root + "/p/1.png", "not a picture");
    // A picture one pixel wider than a cell, which loads as none just like the unreadable file.
    QImage big(CellPixels + 1, CellPixels, QImage::Format_ARGB32);
    big.fill(Qt::red);
    ASSERT_TRUE(big.save(root + "/p/2.png"));
    EXPECT_EQ(described(SetFolder::load(root, "p")), "p; p; 0; sad.gif; smile.gif::) :-):null; sad.gif::(!:null; gone.gif::gone::null");
}

TEST_F(SetFolderTest, SavesTheManifestKeepingThePictures)
{
    // The changed set drops "gone.gif", swaps the order and alters codes, quick slots and fill,
    // but lists no pictures.
    SmileySet set = SetFolder::load(root, SetFolder::install(root, sampleSet("p")));
    SmileySet changed;
    changed.id = set.id;
    changed.name = "renamed";
    changed.addItem({"sad.gif", {":-("}, "Sad", "p", false});
    changed.addItem({"smile.gif", {":)"}, "Smile", "p", false});
    changed.quick[1] = "smile.gif";
    changed.fill = {SetFill::Item, "sad.gif"};
    SetFolder::save(root, changed);
    // Pictures stay with their ids: "sad.gif" keeps 80008000 though it is now first.
    EXPECT_EQ(described(SetFolder::load(root, "p")), "p; renamed; 1sad.gif; smile.gif; sad.gif::-(:80008000; smile.gif::):ffff0000");
    EXPECT_EQ(entries(root + "/p"), QStringList({"1.png", "2.png", "set.json"}));

    SetFolder::remove(root, "p");
    // Saving a set that was removed fails and does not create its folder again.
    EXPECT_EQ(failureOf([&] { SetFolder::save(root, changed); }), "Набора «renamed» больше нет в «" + root + "»");
    EXPECT_TRUE(entries(root).isEmpty());
}

TEST_F(SetFolderTest, RemovesOnlyInstalledSets)
{
    SetFolder::install(root, sampleSet("p"));
    SetFolder::remove(root, "p");
    EXPECT_TRUE(entries(root).isEmpty());
    EXPECT_EQ(failureOf([&] { SetFolder::remove(root, "p"); }), "Набор «p» не удалён: такого набора нет");
    EXPECT_EQ(failureOf([&] { SetFolder::remove(root, "classic"); }), "Набор «classic» не удалён: это встроенный набор");
    EXPECT_EQ(failureOf([&] { SetFolder::remove(root, ".."); }), "Набор «..» не удалён: такого набора нет");
    // ".." and "../x" are treated as ids that do not exist, not as paths.
    EXPECT_EQ(failureOf([&] { SetFolder::load(root, "../x"); }), "Набора «../x» нет");
}

TEST_F(SetFolderTest, AnInstallThatFailsLeavesNothing)
{
    ASSERT_TRUE(QDir().mkpath(root));
    // The install runs in a child process whose files may not grow past 100 bytes, so writing
    // fails partway through.
    const QString failure = failureInChild(ChildRestrictions::fileSize(100), [&] {
        SetFolder::install(root, sampleSet("p"));
    });
    EXPECT_TRUE(failure.startsWith("Набор «p» не сохранён в «" + root + "»: ")) << failure.toStdString();
    // A failed install leaves neither the set nor a working folder under the root.
    EXPECT_TRUE(entries(root).isEmpty());
}

} // namespace
