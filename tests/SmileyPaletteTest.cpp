// The built-in palette (codes, pictures, backgrounds), the eraser, and the slot bookkeeping.
#include "model/SmileyPalette.h"
#include "support/ConfFolder.h"
#include "support/ModelReports.h"
#include "support/SampleCodes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>

#include <vector>

namespace {

// What each built-in slot should have: its code, its picture size, the bit depth stored in its
// BMP, and the background colour at its bottom-left pixel.
struct BuiltInSlot {
    const char *code;
    int size;    // width and height
    int bits;    // bits per pixel in the stored BMP
    QRgb background;
};

constexpr QRgb PaleYellowWhite = 0xFFFBF0;
constexpr QRgb White = 0xFFFFFF;
constexpr QRgb Magenta = 0xFF00FF;
constexpr QRgb Pink = 0xFFC0CB;
constexpr QRgb LightGrey = 0xC0C0C0;
constexpr QRgb Grey = 0x808080;

// In slot order; slot i is the resource ":/smileys/<i+1>.bmp".
const BuiltInSlot BuiltInSlots[SmileyCount] = {
    {"Love", 15, 4, PaleYellowWhite},   {"Cool", 15, 24, White},
    {"Mischief", 15, 4, PaleYellowWhite}, {"Angry", 15, 24, Magenta},
    {"Blush", 15, 24, Magenta},         {"Laugh", 15, 8, Pink},
    {"Wink", 16, 8, LightGrey},         {"Devil", 16, 8, Grey},
    {"Grin", 16, 8, LightGrey},         {"Shocked", 16, 8, LightGrey},
    {"Plain", 16, 8, LightGrey},        {"Sad", 16, 8, LightGrey},
    {"Silly", 16, 8, LightGrey},        {"Confused", 16, 8, LightGrey},
    {"Happy", 16, 8, LightGrey},        {"Cry", 16, 8, LightGrey},
};

QImage::Format decodedFormat(int bits)
{
    // A 24-bit BMP decodes to RGB32; the 4- and 8-bit ones decode to Indexed8.
    return bits == 24 ? QImage::Format_RGB32 : QImage::Format_Indexed8;
}

// biBitCount of a BMP resource, read from its header.
int storedBits(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // biBitCount sits at offset 28: the 14-byte file header plus 14 bytes into the info header. A
    // file that cannot be opened, or is shorter than 30 bytes, gives -1.
    const QByteArray header = file.read(30);
    return header.size() == 30 ? qFromLittleEndian<quint16>(header.constData() + 28) : -1;
}

QRgb bottomLeft(const QImage &picture)
{
    // The bottom-left pixel is taken as the transparent colour, with alpha masked off.
    return picture.pixel(0, picture.height() - 1) & RGB_MASK;
}

// Pixels of the transparent colour that the background around the picture cannot reach:
// they would show as holes in the face.
int holes(const QImage &picture)
{
    // A flood fill from every border pixel through key-coloured neighbours marks the background
    // that can be reached from outside.
    const QRgb key = bottomLeft(picture);
    const int w = picture.width(), h = picture.height();
    auto isKey = [&](int x, int y) { return (picture.pixel(x, y) & RGB_MASK) == key; };
    std::vector<bool> outside(size_t(w * h), false);
    std::vector<QPoint> todo;
    for (int x = 0; x < w; ++x)
        todo.insert(todo.end(), {QPoint(x, 0), QPoint(x, h - 1)});
    for (int y = 0; y < h; ++y)
        todo.insert(todo.end(), {QPoint(0, y), QPoint(w - 1, y)});
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        // The fill stops at pixels off the picture, already marked, or not of the key colour.
        if (p.x() < 0 || p.y() < 0 || p.x() >= w || p.y() >= h || outside[p.y() * w + p.x()]
            || !isKey(p.x(), p.y()))
            continue;
        outside[p.y() * w + p.x()] = true;
        // Spreads to the four direct neighbours only, so key pixels touching diagonally stay
        // separate.
        todo.insert(todo.end(), {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)});
    }
    // Key-coloured pixels never marked are enclosed by the face: these are the holes.
    int count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            count += isKey(x, y) && !outside[y * w + x];
    return count;
}

int countOf(const QImage &picture, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += (picture.pixel(x, y) & RGB_MASK) == colour;
    return count;
}

} // namespace

TEST(SmileyPalette, BuiltInSlotsMatchTheTable)
{
    const TSmileyPalette palette;
    for (int i = 0; i < SmileyCount; ++i) {
        const BuiltInSlot &slot = BuiltInSlots[i];
        SCOPED_TRACE(slot.code);
        // A fresh palette's codes equal the built-in ones, slot by slot.
        EXPECT_EQ(palette.Code(i), SmileyCode(slot.code));
        EXPECT_EQ(TSmileyPalette::builtInCode(i), SmileyCode(slot.code));

        const QImage picture = TSmileyPalette::builtInPicture(i);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(slot.size, slot.size));
        // The stored depth is read from the file, since the decoded format alone does not show it.
        EXPECT_EQ(storedBits(QStringLiteral(":/smileys/%1.bmp").arg(i + 1)), slot.bits);
        EXPECT_EQ(picture.format(), decodedFormat(slot.bits));
        EXPECT_EQ(bottomLeft(picture), slot.background);
        EXPECT_TRUE(samePixels(palette.Picture(i).corner(), picture));
        // keyColour is the background with full alpha added.
        EXPECT_EQ(palette.Picture(i).keyColour(), slot.background | 0xff000000);
    }
}

TEST(SmileyPalette, BuiltInFacesHaveNoHolesOfTheTransparentColour)
{
    for (int i = 0; i < SmileyCount; ++i) {
        SCOPED_TRACE(BuiltInSlots[i].code);
        const QImage picture = TSmileyPalette::builtInPicture(i);
        EXPECT_EQ(holes(picture), 0);
        // A real face: most of the picture and its centre are not background.
        const QRgb key = bottomLeft(picture);
        // Fewer than half of the pixels may be background.
        EXPECT_LT(countOf(picture, key) * 2, picture.width() * picture.height());
        EXPECT_NE(picture.pixel(picture.width() / 2, picture.height() / 2) & RGB_MASK, key);
    }
}

TEST(SmileyPalette, PicturesAreDistinct)
{
    for (int i = 0; i < SmileyCount; ++i)
        for (int j = i + 1; j < SmileyCount; ++j)
            EXPECT_NE(TSmileyPalette::builtInPicture(i).convertToFormat(QImage::Format_RGB32),
                      TSmileyPalette::builtInPicture(j).convertToFormat(QImage::Format_RGB32))
                << i << " and " << j;
}

TEST(SmileyPalette, EraserIsOpaqueWhite16x16)
{
    const QImage &eraser = TSmileyPalette::eraserPicture();
    ASSERT_EQ(eraser.size(), QSize(16, 16));
    EXPECT_EQ(storedBits(QStringLiteral(":/eraser.bmp")), 24);
    EXPECT_EQ(eraser.format(), QImage::Format_RGB32);
    EXPECT_FALSE(eraser.hasAlphaChannel());
    EXPECT_EQ(countOf(eraser, White), 16 * 16);
}

TEST(SmileyPalette, LogoAndIcon)
{
    const QImage logo(QStringLiteral(":/logo.bmp"), "BMP");
    EXPECT_EQ(logo.size(), QSize(32, 32));
    EXPECT_EQ(holes(logo), 0);
    // The logo's centre pixel is not its background colour.
    EXPECT_NE(logo.pixel(16, 16) & RGB_MASK, bottomLeft(logo));

    const QImage icon(QStringLiteral(":/icon.bmp"), "BMP");
    EXPECT_EQ(icon.size(), QSize(64, 64));
    EXPECT_EQ(storedBits(QStringLiteral(":/icon.bmp")), 24);
    EXPECT_EQ(icon.format(), QImage::Format_RGB32);
}

TEST(SmileyPalette, SelectSmileySetsTheCurrentChoiceAndItsPicture)
{
    TSmileyPalette palette;
    // A fresh palette's current choice is EmptyCell, and its current picture is the eraser.
    EXPECT_EQ(palette.CurrentSmiley(), EmptyCell);
    // The eraser's address is kept to check that choosing EmptyCell again returns the same object.
    const SmileyPicture *eraser = &palette.CurrentPicture();
    EXPECT_TRUE(samePixels(eraser->corner(), TSmileyPalette::eraserPicture()));

    for (SmileyIndex i = 0; i < SmileyCount; ++i) {
        palette.SelectSmiley(i);
        EXPECT_EQ(palette.CurrentSmiley(), i);
        // The current picture is the slot's own object, compared by address.
        EXPECT_EQ(&palette.CurrentPicture(), &palette.Picture(i)) << i;
    }
    palette.SelectSmiley(EmptyCell);
    EXPECT_EQ(palette.CurrentSmiley(), EmptyCell);
    EXPECT_EQ(&palette.CurrentPicture(), eraser);
}

TEST(SmileyPalette, SetPictureReplacesOneSlotAndReportsIt)
{
    TSmileyPalette palette;
    ModelReports reports;
    palette.addListener(&reports);
    QImage replacement(15, 15, QImage::Format_RGB32);
    replacement.fill(Qt::red);

    palette.SelectSmiley(4);
    palette.SetPicture(4, replacement);
    EXPECT_EQ(palette.Picture(4).corner(), replacement);
    EXPECT_EQ(&palette.CurrentPicture(), &palette.Picture(4));
    // A null image is accepted, leaves the slot empty, and is reported too.
    palette.SetPicture(4, QImage());
    EXPECT_TRUE(palette.Picture(4).isNull());
    EXPECT_EQ(reports.lines, QStringList({"picture 4", "picture 4"})) << "choosing a smiley is no change of a slot";

    for (int i = 0; i < SmileyCount; ++i) {
        if (i == 4)
            continue;
        EXPECT_TRUE(samePixels(palette.Picture(i).corner(), TSmileyPalette::builtInPicture(i))) << i;
    }
}

TEST(SmileyPalette, SetCodeKeepsTheExactBytes)
{
    QByteArray everyByte;
    // Bytes 1 to 255: every non-zero byte once, 255 bytes long.
    for (int b = 1; b <= MaxCodeLength; ++b)
        everyByte.append(char(b));
    const SmileyCode codes[] = {
        SmileyCode(),
        SmileyCode("Hi"),
        SmileyCode(CyrillicCode),
        SmileyCode(":-)\x98\xFF"),
        SmileyCode("a\0b", 3),
        everyByte, // 255 bytes, the longest code
    };
    TSmileyPalette palette;
    ModelReports reports;
    palette.addListener(&reports);
    for (const SmileyCode &code : codes) {
        palette.SetCode(11, code);
        EXPECT_EQ(palette.Code(11), code) << code.toHex().constData();
        EXPECT_EQ(palette.Code(11).size(), code.size());
    }
    // Each of the six SetCode calls is reported once.
    EXPECT_EQ(reports.lines, QStringList(std::size(codes), QStringLiteral("code 11")));
    // Slots 10 and 12 on either side of slot 11 keep their built-in codes.
    EXPECT_EQ(palette.Code(10), SmileyCode("Plain"));
    EXPECT_EQ(palette.Code(12), SmileyCode("Silly"));
}
