// The picture import dialog driven through its own controls: the starting settings,
// the size kept in proportion or not, a preview that shows only the newest settings, and
// the cells it hands back.
#include "ui/PictureImportDialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace {

// 300 x 200: red left, blue right.
QImage sample()
{
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < 200; ++y)
        for (int x = 150; x < 300; ++x)
            picture.setPixel(x, y, qRgb(20, 40, 220));
    return picture;
}

template <class Control>
Control *control(const QDialog &dialog, const char *name)
{
    auto *found = dialog.findChild<Control *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Types value into spin as a user would: select all, then the digits.
void type(QSpinBox *spin, const char *value)
{
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, QLatin1String(value));
}

// Clicks button on its indicator, where a click always lands on the button itself.
void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

struct Shown {
    TSmileyPalette palette;
    PictureImportDialog dialog;
    QSignalSpy previews{&dialog, &PictureImportDialog::previewShown};

    explicit Shown(QPoint topLeft = {0, 0}) : dialog(sample(), palette, topLeft)
    {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    // Waits for the next preview and no later one; returns its size in cells.
    QSize nextPreview()
    {
        if (previews.isEmpty()) {
            EXPECT_TRUE(previews.wait(10000));
        }
        QTest::qWait(50);
        EXPECT_EQ(previews.size(), 1) << "a stale preview was shown";
        const QSize cells = previews.isEmpty() ? QSize() : previews.takeFirst().at(0).toSize();
        previews.clear();
        return cells;
    }
};

} // namespace

TEST(PictureImportDialog, StartsWithTheLargestSizeAndEverySmileyButTheEraser)
{
    Shown shown({70, 0});
    PictureImportDialog &dialog = shown.dialog;
    EXPECT_EQ(control<QSpinBox>(dialog, "width")->value(), 30);
    EXPECT_EQ(control<QSpinBox>(dialog, "height")->value(), 20);
    EXPECT_TRUE(control<QCheckBox>(dialog, "keepAspect")->isChecked());
    for (int i = 1; i <= SmileyCount; ++i)
        EXPECT_TRUE(control<QCheckBox>(dialog, QStringLiteral("smiley%1").arg(i).toLatin1().constData())->isChecked());
    EXPECT_FALSE(control<QCheckBox>(dialog, "eraser")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(dialog, "byColour")->isChecked());
    EXPECT_EQ(control<QRadioButton>(dialog, "byPicture")->text(), QStringLiteral("По рисунку"));
    EXPECT_EQ(control<QPushButton>(dialog, "ok")->text(), QStringLiteral("ОК"));
    EXPECT_EQ(control<QPushButton>(dialog, "cancel")->text(), QStringLiteral("Отмена"));

    EXPECT_EQ(shown.nextPreview(), QSize(30, 20));
    EXPECT_EQ(control<QLabel>(dialog, "preview")->pixmap().size(), QSize(320, 213));
}

TEST(PictureImportDialog, SettingsChangedThroughTheControlsGiveTheCellsPreviewed)
{
    Shown shown;
    PictureImportDialog &dialog = shown.dialog;
    QSpinBox *width = control<QSpinBox>(dialog, "width");
    QSpinBox *height = control<QSpinBox>(dialog, "height");
    EXPECT_EQ(shown.nextPreview(), QSize(40, 27));

    // Typed digit by digit: 2 x 1, then 20 x 13; only the last is ever shown.
    type(width, "20");
    EXPECT_EQ(height->value(), 13);
    EXPECT_EQ(shown.nextPreview(), QSize(20, 13));

    click(control<QCheckBox>(dialog, "keepAspect"));
    type(height, "5");
    EXPECT_EQ(width->value(), 20);
    click(control<QRadioButton>(dialog, "byPicture"));
    click(control<QCheckBox>(dialog, "dithering"));
    click(control<QCheckBox>(dialog, "smiley3"));
    EXPECT_EQ(shown.nextPreview(), QSize(20, 5));

    const ImportSettings settings = dialog.settings();
    EXPECT_EQ(settings.matching, Matching::ByPicture);
    EXPECT_TRUE(settings.dithering);
    EXPECT_FALSE(settings.allowed[2]);
    const CellArray cells = dialog.cells();
    ASSERT_EQ(cells.size, QSize(20, 5));
    const SmileyLooks looks(cellPictures(shown.palette));
    EXPECT_EQ(cells.cells, pictureToCells(reducedForImport(sample()), looks, settings).cells);
    EXPECT_EQ(std::count(cells.cells.begin(), cells.cells.end(), 2), 0);

    QTest::mouseClick(control<QPushButton>(dialog, "ok"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(PictureImportDialog, WithNoSmileyAllowedOkWaitsForOne)
{
    Shown shown;
    PictureImportDialog &dialog = shown.dialog;
    QPushButton *ok = control<QPushButton>(dialog, "ok");
    for (int i = 1; i <= SmileyCount; ++i)
        click(control<QCheckBox>(dialog, QStringLiteral("smiley%1").arg(i).toLatin1().constData()));
    EXPECT_FALSE(ok->isEnabled());
    click(control<QCheckBox>(dialog, "eraser"));
    EXPECT_TRUE(ok->isEnabled());
    const CellArray cells = dialog.cells();
    EXPECT_EQ(std::count(cells.cells.begin(), cells.cells.end(), EmptyCell), 40 * 27);

    QTest::mouseClick(control<QPushButton>(dialog, "cancel"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}
