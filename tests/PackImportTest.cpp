// Packs imported from real files: each format's items and pictures, every failure naming the pack, and the set installed.
#include "import/PackImport.h"
#include "model/SmileyIndex.h"
#include "storage/FileError.h"
#include "storage/PackListing.h"
#include "storage/SetFolder.h"
#include "support/FailureText.h"
#include "support/Files.h"
#include "support/Printing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

// Every pack path below is built by appending to this, so the trailing slash lets a name such as
// "forum/forum.pak" be added by plain concatenation.
const QString Packs = QStringLiteral(PELMORA_TESTDATA "/packs/");

// "id|codes|title|group" for each item, "!" after a hidden one, then "quick: …".
QString items(const SmileySet &set)
{
    // The set's name leads the string, so a wrong name fails the whole comparison even when every
    // item matches.
    QStringList parts{set.name};
    // Codes are joined by single spaces, so ":) :-)" is two codes; a hidden item gets "!" after
    // its group, as in "cool.jpg|8)|Cool|forum!".
    for (const SetItem &item : set.items())
        parts << item.id + '|' + item.codes.join(' ') + '|' + item.title + '|' + item.group + (item.hidden ? "!" : "");
    QStringList quick;
    // Empty ids are skipped, so a quick slot holding no item adds nothing between the commas.
    for (const QString &id : set.quick)
        if (!id.isEmpty())
            quick << id;
    parts << "quick: " + quick.join(',');
    // Parts are joined with "; ", giving for example "old; smile.gif|…|old; wink.png|…|old; quick:
    // smile.gif,wink.png".
    return parts.join("; ");
}

// The picture in rows of characters: "." transparent, "#" opaque, "+" partly transparent.
QString shape(const QImage &picture)
{
    QString rows;
    // Each row ends in a newline, the same as in squareShape, so the two strings compare equal
    // character for character.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // qAlpha gives the alpha byte whether or not the format is premultiplied; a 2 x 1
            // picture with alphas 0 and 255 draws as ".#\n".
            const int alpha = qAlpha(picture.pixel(x, y));
            rows += alpha == 0 ? '.' : alpha == 255 ? '#' : '+';
        }
        rows += '\n';
    }
    return rows;
}

// The unpremultiplied colour of a pixel, without alpha.
QRgb colourAt(const QImage &picture, int x, int y)
{
    // The conversion undoes premultiplication, so a half-transparent red reads 0xff0000 rather
    // than about 0x800000; the mask drops the alpha byte.
    return picture.convertToFormat(QImage::Format_ARGB32).pixel(x, y) & 0xffffff;
}

bool near(QRgb a, QRgb b)
{
    // Each channel may differ by up to 7, which leaves room for scaling, lossy JPEG and WebP
    // decoding, and rounding through premultiplication.
    return std::abs(qRed(a) - qRed(b)) < 8 && std::abs(qGreen(a) - qGreen(b)) < 8 && std::abs(qBlue(a) - qBlue(b)) < 8;
}

// A cell's shape (as shape() draws it) opaque in filled, partly transparent in partly,
// transparent elsewhere.
QString squareShape(QRect filled, QRect partly = {})
{
    // Partly is tested before filled, so a pixel in both draws '+'. The default empty QRect
    // contains no point, so with only filled given the cell has no '+'.
    QString rows;
    for (int y = 0; y < CellPixels; ++y) {
        for (int x = 0; x < CellPixels; ++x)
            rows += partly.contains(x, y) ? '+' : filled.contains(x, y) ? '#' : '.';
        rows += '\n';
    }
    return rows;
}

TEST(PackImport, ReadsAForumPakWithItsCodesInOrder)
{
    const ImportedPack pack = PackImport::read(Packs + "forum/forum.pak");
    // Items keep the order of the .pak lines. cool.jpg is hidden and is also the one item missing
    // from the quick list. The C++ text ":\\p" is the code ":\p".
    EXPECT_EQ(items(pack.set), "forum; smile.gif|:) :-)|Smile|forum; wink.png|;)|It's a wink|forum; big.png|:big:|Big|forum; "
                               "sad.bmp|:(|Sad|forum; cool.jpg|8)|Cool|forum!; tongue.webp|:\\p|Tongue|forum; "
                               "my smile.png|:mine:|Mine|forum; "
                               "quick: smile.gif,wink.png,big.png,sad.bmp,tongue.webp,my smile.png");
    // The notice reports the repeated code and the line it came from, while the item list keeps
    // only the first use.
    EXPECT_EQ(pack.notice, "Повторные коды пропущены, действует первый: «:)» (строка 9)");
    // Importing the pack leaves the set's fill at its default value.
    EXPECT_EQ(pack.set.fill, SetFill());

    const ImportedPack old = PackImport::read(Packs + "forum/old.pak");
    // Three codes land on one item here, and because nothing repeats, no notice is produced.
    EXPECT_EQ(items(old.set), "old; smile.gif|:) :-) :smile:|Smile|old; wink.png|;)|Wink|old; quick: smile.gif,wink.png");
    EXPECT_TRUE(old.notice.isEmpty());
}

TEST(PackImport, FitsEveryFormatsPictureToACellKeepingItsTransparency)
{
    const ImportedPack pack = PackImport::read(Packs + "forum/forum.pak");
    const struct {
        // An empty shape means the cell is not compared pixel by pixel, and only its corner alpha
        // and one sample colour are checked.
        const char *id;
        QString shape;
        QPoint at;
        QRgb colour;
    } cases[] = {
        // A circle: its corners transparent, its middle yellow.
        {"smile.gif", {}, {8, 8}, 0xffd800},
        {"wink.png", squareShape({2, 2, 12, 12}, {8, 2, 6, 12}), {3, 3}, 0x00a0ff},
        // 32 x 20 down to 16 x 10, in the middle of the cell.
        {"big.png", squareShape({0, 3, 16, 10}), {8, 8}, 0xe02020},
        // The bottom-left pixel's colour (magenta) is the BMP's transparency.
        {"sad.bmp", {}, {8, 8}, 0x0000ff},
        {"cool.jpg", squareShape({0, 0, 16, 16}), {8, 8}, 0x40c040},
        {"tongue.webp", squareShape({3, 3, 10, 10}), {8, 8}, 0xff8000},
        // 12 x 10, smaller than a cell: kept, centred.
        {"my smile.png", squareShape({2, 3, 12, 10}), {2, 3}, 0x8040ff},
    };
    for (const auto &c : cases) {
        // The picture is looked up by its id and not by position, so the order of the cases does
        // not need to match the set.
        const QImage picture = pack.set.picture(pack.set.indexOf(c.id));
        EXPECT_EQ(picture.size(), QSize(CellPixels, CellPixels)) << c.id;
        // Every format, opaque JPEG included, has to come out as premultiplied ARGB32.
        EXPECT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied) << c.id;
        if (!c.shape.isEmpty()) {
            EXPECT_EQ(shape(picture), c.shape) << c.id;
        }
        // With no shape given or a shape starting with '.', the top-left corner must be fully
        // transparent; otherwise it must be opaque, as with cool.jpg.
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), c.shape.isEmpty() || c.shape.startsWith('.') ? 0 : 255) << c.id;
        // On a failure the colour actually read is printed in hex, next to the id.
        EXPECT_TRUE(near(colourAt(picture, c.at.x(), c.at.y()), c.colour))
            << c.id << " " << std::hex << colourAt(picture, c.at.x(), c.at.y());
    }
    // Half-transparent red kept half transparent.
    const QImage wink = pack.set.picture(pack.set.indexOf("wink.png"));
    // Pixel (10, 8) lies in wink's '+' columns 8 to 13, and its alpha must be 127 to 129.
    EXPECT_NEAR(qAlpha(wink.pixel(10, 8)), 0x80, 1);
    // Read unpremultiplied, the half-transparent pixel still has to be pure red.
    EXPECT_TRUE(near(colourAt(wink, 10, 8), 0xff0000));
}

TEST(PackImport, CentresAPictureInACellScalingDownOnlyWhatIsLarger)
{
    const struct {
        QSize size;
        QRect drawn;
    } cases[] = {
        {{16, 16}, {0, 0, 16, 16}}, {{15, 15}, {0, 0, 15, 15}}, {{3, 5}, {6, 5, 3, 5}},
        {{20, 40}, {4, 0, 8, 16}},  {{64, 48}, {0, 2, 16, 12}}, {{1000, 1}, {0, 7, 16, 1}},
    };
    for (const auto &c : cases) {
        // The input is opaque blue, so every pixel drawn reads '#' and any '.' marks part of the
        // cell the picture does not cover.
        QImage picture(c.size, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QImage cell = PackImport::fitToCell(picture);
        EXPECT_EQ(shape(cell), squareShape(c.drawn)) << c.size.width() << " x " << c.size.height();
        // Even an opaque RGB32 input comes back premultiplied.
        EXPECT_EQ(cell.format(), QImage::Format_ARGB32_Premultiplied);
    }
}

TEST(PackImport, ReadsAThemesDefaultSection)
{
    const ImportedPack pack = PackImport::read(Packs + "theme/theme");
    // The set's name and its items come from the theme's default section. hidden.png carries "!"
    // and is left out of the quick list.
    EXPECT_EQ(items(pack.set), "Чат; smile.gif|:) :-)|smile|default; mono.bmp|:a b C:\\|mono|default; "
                               "hidden.png|:secret:|hidden|default!; quick: smile.gif,mono.bmp");
    EXPECT_TRUE(pack.notice.isEmpty());
    // Two colours: white is the transparency, the black square stays.
    EXPECT_EQ(shape(pack.set.picture(1)), squareShape({4, 4, 8, 8}));
}

TEST(PackImport, MakesAFolderOfPicturesASetInNameOrder)
{
    const ImportedPack pack = PackImport::read(Packs + "folder");
    // Each code is the file name without its extension between colons, the title is that name, and
    // the group is the folder's name.
    EXPECT_EQ(items(pack.set), "folder; cool.jpg|:cool:|cool|folder; sad.bmp|:sad:|sad|folder; "
                               "smile.gif|:smile:|smile|folder; tongue.webp|:tongue:|tongue|folder; "
                               "Wink.png|:Wink:|Wink|folder; quick: cool.jpg,sad.bmp,smile.gif,tongue.webp,Wink.png");
    // A folder set has to load every picture, not just list the names.
    for (int i = 0; i < pack.set.size(); ++i)
        EXPECT_FALSE(pack.set.picture(i).isNull()) << i;
}

class PackImportFailures : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder, which is removed together with whatever the test
    // writes into it.
    QTemporaryDir folder;
    QString at(const char *name) const { return folder.filePath(name); }
    QString failureFor(const QString &path) const
    {
        // The pack read is discarded, and only the text of the failure it raises is compared.
        return failureOf([&] { PackImport::read(path); });
    }
};

TEST_F(PackImportFailures, RefusesAPackWhosePicturesCannotBeReadNamingFileAndLine)
{
    const QString broken = Packs + "broken/";
    // The message gives the pack file, its line and the picture path resolved beside the pack, and
    // ends with the system's reason.
    EXPECT_EQ(failureFor(broken + "missing.pak"),
              "Файл набора «" + broken + "missing.pak», строка 1: Cannot read picture \"" + broken +
                  "nothere.gif\". No such file or directory");
    // Only the start is compared, because the reason after it comes from the image decoder.
    EXPECT_TRUE(failureFor(broken + "junk.pak")
                    .startsWith("Файл набора «" + broken + "junk.pak», строка 1: Cannot read picture \"" + broken +
                                "junk.png\". "));

    writeFile(at("up.pak"), "'a.gif', '1', '1', '1', 'A', ':a:', \n'../b.gif', '1', '1', '1', 'B', ':b:', ");
    writeFile(at("a.gif"), readFile(Packs + "forum/smile.gif"));
    EXPECT_EQ(failureFor(at("up.pak")), "Файл набора «" + at("up.pak") + "», строка 2: картинка «../b.gif» вне папки набора");
    // An absolute path is refused the same way, before any attempt to read it.
    writeFile(at("root.pak"), "'/etc/passwd', '1', '1', '1', 'A', ':a:', ");
    EXPECT_EQ(failureFor(at("root.pak")), "Файл набора «" + at("root.pak") + "», строка 1: картинка «/etc/passwd» вне папки набора");
    // A folder named like a picture gets its own reason, saying it is a folder and not a file.
    ASSERT_TRUE(QDir(folder.path()).mkdir("dir.gif"));
    writeFile(at("dir.pak"), "'dir.gif', '1', '1', '1', 'A', ':a:', ");
    EXPECT_EQ(failureFor(at("dir.pak")), "Файл набора «" + at("dir.pak") + "», строка 1: Cannot read picture \"" +
                                             at("dir.gif") + "\". Это не файл, а папка");
}

TEST_F(PackImportFailures, RefusesJunkAndHugeFilesAtOnce)
{
    QByteArray junk;
    for (int i = 0; i < 10'000; ++i)
        junk += "\x01\x02 junk line " + QByteArray::number(i) + "\n";
    writeFile(at("junk.pak"), junk);
    // The same bytes in a file without the .pak ending are read as key=value sections, so the
    // first-line message differs.
    writeFile(at("theme"), junk);
    // One byte over MaxPackBytes is enough for a refusal by size alone, before any line is parsed.
    writeFile(at("huge.pak"), QByteArray(MaxPackBytes + 1, '\n'));
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(failureFor(at("junk.pak")).startsWith("Файл набора «" + at("junk.pak") + "», строка 1: "));
    EXPECT_EQ(failureFor(at("theme")),
              "Файл набора «" + at("theme") + "», строка 1: ожидалось «Ключ=значение» или [раздел]");
    EXPECT_EQ(failureFor(at("huge.pak")), "Файл набора «" + at("huge.pak") + "» слишком большой: можно не больше 1 МБ");
    // The junk, theme and oversize refusals together must finish within two seconds.
    EXPECT_LT(timer.elapsed(), 2000);
    // The temporary folder is still empty, because every file above was written inside it only by
    // name and none of them is a picture.
    EXPECT_EQ(failureFor(folder.path()), "В папке набора «" + folder.path() + "» нет ни одного смайлика");
    // none.pak was never written, so the message reports the file itself as unreadable, with the
    // system's reason.
    EXPECT_EQ(failureFor(at("none.pak")), "Файл «" + at("none.pak") + "» не прочитан: No such file or directory");
}

TEST_F(PackImportFailures, RefusesAPictureTooLargeForASmiley)
{
    // 5000 x 4000 is 20,000,000 pixels, above the 16-megapixel limit in the message. Mono format
    // keeps the saved PNG small.
    QImage huge(5000, 4000, QImage::Format_Mono);
    huge.fill(0);
    ASSERT_TRUE(huge.save(at("huge.png")));
    writeFile(at("huge.pak"), "'huge.png', '1', '1', '1', 'A', ':a:', ");
    EXPECT_EQ(failureFor(at("huge.pak")),
              "Файл набора «" + at("huge.pak") + "», строка 1: Cannot read picture \"" + at("huge.png") +
                  "\". Картинка слишком большая: 5 000 × 4 000 точек (20 мегапикселей), можно не больше 16 мегапикселей");
}

TEST(PackImportInstall, InstallsThePackSoItsOwnFilesCanGo)
{
    QTemporaryDir home;
    QTemporaryDir copy;
    // Every file of the forum folder is copied, so the pack's pictures resolve beside the copied
    // .pak.
    for (const QString &name : QDir(Packs + "forum").entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(Packs + "forum/" + name, copy.filePath(name)));
    // The set root is placed under a temporary home, so installing writes nothing outside it.
    const QString root = SetFolder::under(home.path());
    const ImportedPack pack = PackImport::install(copy.filePath("forum.pak"), root);
    EXPECT_EQ(pack.set.id, "forum");
    // Removing the copied source before loading shows that the installed set no longer needs the
    // original files.
    ASSERT_TRUE(copy.remove());

    const SmileySet loaded = SetFolder::load(root, "forum");
    // Loading back from the root has to give the same items and the same pictures, pixel for
    // pixel.
    EXPECT_EQ(items(loaded), items(pack.set));
    for (int i = 0; i < pack.set.size(); ++i)
        EXPECT_EQ(loaded.picture(i), pack.set.picture(i)) << i;
}

} // namespace
