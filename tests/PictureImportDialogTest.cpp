// The picture import dialog driven through its own controls: the starting settings,
// the size kept in proportion or not, a preview that shows only the newest settings while
// the last one stays, where the cells land, and the cells it hands back.
#include "ui/PictureImportDialog.h"

#include "import/AutoChoice.h"
#include "import/PictureBackground.h"
#include "support/ManyCandidates.h"
#include "ui/PicturePane.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

// 300 x 200: red left, blue right.
QImage sample()
{
    // The sample is 300 x 200, an aspect of 3:2, and the sizes expected below follow from it
    // rounded to the nearest cell: 40 columns give 27 rows (26.67), 20 give 13 (13.33), 24 give 16
    // and 10 give 7 (6.67).
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Blue starts at column 150, half of 300, so the two colours cover equal halves and every
    // preview holds both.
    for (int y = 0; y < 200; ++y)
        for (int x = 150; x < 300; ++x)
            picture.setPixel(x, y, qRgb(20, 40, 220));
    return picture;
}

// EXPECT rather than ASSERT is used because gtest's ASSERT macros return from the function and so
// only compile in functions returning void; a missing name is reported with the name and nullptr
// is still returned.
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
    // Focus comes first so the key clicks reach the spin box; Ctrl+A selects the old text so the
    // digits replace it instead of being appended. Each digit is its own key event, so the dialog
    // sees the partial values, such as 2 before 20.
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, QLatin1String(value));
}

// Clicks button on its indicator, where a click always lands on the button itself.
void click(QAbstractButton *button)
{
    // QTest clicks a widget's centre by default; this clicks 8 pixels from the left edge at half
    // height instead.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// Members are built in declaration order: fresh clears the saved group before dialog reads it,
// palette exists before its candidates are passed to dialog, and the spy is attached only once
// dialog exists.
struct Shown {
    // The settings an earlier test accepted must not reach this dialog.
    struct FreshSettings {
        FreshSettings() { QSettings().remove(QStringLiteral("pictureImport")); }
    } fresh;
    TSmileyPalette palette;
    PictureImportDialog dialog;
    // Each previewShown carries the preview's size in cells as its first argument, which
    // nextPreview reads back.
    QSignalSpy previews{&dialog, &PictureImportDialog::previewShown};

    // The defaults place the picture at cell (0, 0), with no current smiley (EmptyCell) and the
    // 300 x 200 sample.
    explicit Shown(QPoint topLeft = {0, 0}, SmileyIndex current = EmptyCell, const QImage &picture = sample())
        : dialog(picture, paletteCandidates(palette), topLeft, nullptr, current)
    {
        // The window must be exposed before QTest key and mouse events are sent to its controls.
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    // Waits for the next preview and no later one; returns its size in cells.
    QSize nextPreview()
    {
        // A spy records signals as they come, so a preview that arrived before this call is not
        // waited for again; only an empty spy waits, for up to ten seconds.
        if (previews.isEmpty()) {
            EXPECT_TRUE(previews.wait(10000));
        }
        // The 50 ms pause gives any later preview time to arrive; exactly one must then be
        // recorded, so a second one counts as a stale preview.
        QTest::qWait(50);
        EXPECT_EQ(previews.size(), 1) << "a stale preview was shown";
        // An empty spy yields an invalid QSize, so the caller's comparison fails instead of taking
        // from an empty list.
        const QSize cells = previews.isEmpty() ? QSize() : previews.takeFirst().at(0).toSize();
        // Clearing leaves the spy empty, so the next call only sees previews made after this one.
        previews.clear();
        return cells;
    }
};

} // namespace

TEST(PictureImportDialog, StartsWithTheLargestSizeAndEverySmileyButTheEraser)
{
    // At column 70 the expected size is 30 x 20: the landing label ends at column 99, leaving 30
    // columns, and 3:2 gives 20 rows.
    Shown shown({70, 0});
    PictureImportDialog &dialog = shown.dialog;
    EXPECT_EQ(control<QSpinBox>(dialog, "width")->value(), 30);
    EXPECT_EQ(control<QSpinBox>(dialog, "height")->value(), 20);
    EXPECT_TRUE(control<QCheckBox>(dialog, "keepAspect")->isChecked());
    // The boxes are named from smiley1 to smiley<SmileyCount>, one-based; they are all ticked at
    // start while the eraser box is not.
    for (int i = 1; i <= SmileyCount; ++i)
        EXPECT_TRUE(control<QCheckBox>(dialog, QStringLiteral("smiley%1").arg(i).toLatin1().constData())->isChecked());
    EXPECT_FALSE(control<QCheckBox>(dialog, "eraser")->isChecked());
    EXPECT_EQ(control<QRadioButton>(dialog, "automatic")->text(), QStringLiteral("Авто"));
    EXPECT_TRUE(control<QRadioButton>(dialog, "automatic")->isChecked());
    EXPECT_FALSE(control<QRadioButton>(dialog, "byColour")->isChecked());
    EXPECT_EQ(control<QRadioButton>(dialog, "byPicture")->text(), QStringLiteral("По рисунку"));
    EXPECT_EQ(control<QPushButton>(dialog, "ok")->text(), QStringLiteral("ОК"));
    EXPECT_EQ(control<QPushButton>(dialog, "cancel")->text(), QStringLiteral("Отмена"));
    EXPECT_FALSE(control<QCheckBox>(dialog, "dithering")->isChecked());
    EXPECT_EQ(control<QCheckBox>(dialog, "autoContrast")->text(), QStringLiteral("Контраст: авто"));
    // What "Авто" chooses is shown, not set, while it chooses.
    for (const char *chosen : {"dithering", "autoContrast", "eraser", "lightBackground"})
        EXPECT_FALSE(control<QCheckBox>(dialog, chosen)->isEnabled()) << chosen;
    // One entry per smiley plus the empty cell, which is the one selected at start because no
    // current smiley was given.
    EXPECT_EQ(control<QComboBox>(dialog, "background")->count(), SmileyCount + 1);
    EXPECT_EQ(control<QComboBox>(dialog, "background")->currentText(), QStringLiteral("пустая клетка"));
    EXPECT_EQ(control<QCheckBox>(dialog, "lightBackground")->text(), QStringLiteral("светлый фон"));
    EXPECT_FALSE(control<QCheckBox>(dialog, "lightBackground")->isChecked());
    EXPECT_EQ(control<QLabel>(dialog, "landing")->text(), QStringLiteral("Ляжет в клетки (70, 0) – (99, 19)"));

    EXPECT_EQ(shown.nextPreview(), QSize(30, 20));
    auto *preview = control<PicturePane>(dialog, "preview");
    // The preview image is drawn at CellPixels per cell each way, while the widget itself only
    // needs six screen pixels a cell for 40 columns.
    EXPECT_EQ(preview->picture().size(), QSize(30, 20) * CellPixels);
    EXPECT_GE(preview->width(), 6 * 40) << "six pixels a cell at 40 columns";
    EXPECT_EQ(control<PicturePane>(dialog, "original")->picture().size(), sample().size());
    EXPECT_EQ(dialog.settings().background, EmptyCell);
    // No post measure is set in this test, so the length label stays empty.
    EXPECT_TRUE(control<QLabel>(dialog, "postSize")->text().isEmpty()) << "no length without a measure";
}

TEST(PictureImportDialog, AutoShowsItsChoiceAndItsCellsAndHandsTheOptionsOver)
{
    Shown shown;
    PictureImportDialog &dialog = shown.dialog;
    // Placed at (0, 0) the dialog starts at 40 x 27: 40 columns, and 27 rows from the 3:2 aspect.
    EXPECT_EQ(shown.nextPreview(), QSize(40, 27));
    ImportSettings base;
    base.cells = {40, 27};
    base.background = EmptyCell;
    const SmileyLooks looks(paletteCandidates(shown.palette));
    // Auto's choice is recomputed here with chooseSettings from the same picture, looks, starting
    // cells and background, and the dialog's settings, cells and shown options must match it
    // exactly.
    const std::optional<AutoChoice> expected = chooseSettings(ImportSource(sample()), looks, base);
    EXPECT_EQ(control<QLabel>(dialog, "chosen")->text(), choiceText(expected->settings));
    EXPECT_TRUE(dialog.settings() == expected->settings);
    EXPECT_EQ(dialog.cells().cells, expected->preview.cells.cells);
    EXPECT_EQ(control<QCheckBox>(dialog, "autoContrast")->isChecked(), expected->settings.autoContrast);
    EXPECT_EQ(control<QCheckBox>(dialog, "eraser")->isChecked(), expected->settings.allowed(EmptyCell));

    // A matching chosen by hand starts from the choice and sets the options free.
    click(control<QRadioButton>(dialog, expected->settings.matching == Matching::ByPicture ? "byPicture" : "byColour"));
    EXPECT_TRUE(control<QCheckBox>(dialog, "autoContrast")->isEnabled());
    EXPECT_FALSE(dialog.automatic());
    EXPECT_EQ(shown.nextPreview(), QSize(40, 27));
    EXPECT_TRUE(dialog.settings() == expected->settings);
    EXPECT_FALSE(control<QLabel>(dialog, "chosen")->isVisible());
}

TEST(PictureImportDialog, TheAcceptedSettingsStartTheNextImport)
{
    {
        // The inner block ends after OK, destroying the dialog, so what is checked afterwards is
        // only what accepting saved.
        Shown shown;
        PictureImportDialog &dialog = shown.dialog;
        click(control<QRadioButton>(dialog, "byPicture"));
        click(control<QCheckBox>(dialog, "dithering"));
        click(control<QCheckBox>(dialog, "autoContrast"));
        click(control<QCheckBox>(dialog, "eraser"));
        // smiley3 is the third smiley's box; unticked, it must stay unticked in the next dialogs
        // while smiley4 stays ticked.
        click(control<QCheckBox>(dialog, "smiley3"));
        // Width 24 gives height 16 by the 3:2 aspect, the pair checked in expectRemembered.
        type(control<QSpinBox>(dialog, "width"), "24");
        QTest::mouseClick(control<QPushButton>(dialog, "ok"), Qt::LeftButton);
    }
    EXPECT_EQ(QSettings().value("pictureImport/matching").toString(), QStringLiteral("picture")) << "kept for the next run";
    const auto expectRemembered = [](PictureImportDialog &dialog) {
        EXPECT_TRUE(control<QRadioButton>(dialog, "byPicture")->isChecked());
        EXPECT_TRUE(control<QCheckBox>(dialog, "dithering")->isChecked());
        EXPECT_FALSE(control<QCheckBox>(dialog, "autoContrast")->isChecked());
        EXPECT_TRUE(control<QCheckBox>(dialog, "eraser")->isChecked());
        EXPECT_FALSE(control<QCheckBox>(dialog, "smiley3")->isChecked());
        EXPECT_TRUE(control<QCheckBox>(dialog, "smiley4")->isChecked());
        EXPECT_EQ(control<QSpinBox>(dialog, "width")->value(), 24);
        EXPECT_EQ(control<QSpinBox>(dialog, "height")->value(), 16);
    };
    // The first pass changes the matching to byColour and cancels; the second pass still expects
    // byPicture, which shows that the cancel saved nothing.
    for (const bool cancelled : {true, false}) {
        // Made without clearing what was accepted: a dialog of its own.
        PictureImportDialog dialog(sample(), paletteCandidates(TSmileyPalette()), {0, 0});
        expectRemembered(dialog);
        // A cancelled dialog's changes are forgotten.
        if (cancelled) {
            dialog.show();
            click(control<QRadioButton>(dialog, "byColour"));
            QTest::mouseClick(control<QPushButton>(dialog, "cancel"), Qt::LeftButton);
        }
    }
}

TEST(PictureImportDialog, KeepsTheAspectExactlyAndShowsThePostsLength)
{
    // For this 512 x 600 portrait, width 90 would need 105.5 rows, more than the 100 the test
    // allows, so height is held at 100 and width follows: 100 x 512 / 600 = 85.3, giving 85.
    QImage portrait(512, 600, QImage::Format_RGB32);
    portrait.fill(qRgb(90, 120, 200));
    Shown shown({0, 0}, EmptyCell, portrait);
    PictureImportDialog &dialog = shown.dialog;
    std::vector<std::vector<CellValue>> measured;
    // The lock guards measured both where the measure appends and where the test reads it below.
    std::mutex lock;
    dialog.setPostMeasure([&](const std::vector<CellValue> &writes) {
        const std::lock_guard<std::mutex> hold(lock);
        measured.push_back(writes);
        // For 8500 writes this gives 8500 x 3 + 1000 = 26 500 characters in 3 parts of 4 096, the
        // label text expected below.
        return PostSize{qint64(writes.size()) * 3 + 1000, 3, 4096};
    });
    type(control<QSpinBox>(dialog, "width"), "90");
    EXPECT_EQ(control<QSpinBox>(dialog, "width")->value(), 85);
    EXPECT_EQ(control<QSpinBox>(dialog, "height")->value(), 100);
    EXPECT_EQ(shown.nextPreview(), QSize(85, 100));
    EXPECT_EQ(control<QLabel>(dialog, "postSize")->text(), QStringLiteral("26 500 знаков, 3 части по 4 096"));
    const std::lock_guard<std::mutex> hold(lock);
    ASSERT_FALSE(measured.empty());
    // 85 x 100 = 8500 writes, one for each cell of the preview.
    EXPECT_EQ(measured.back().size(), 8500u) << "the cells as they will be written";
    // Entry 101 is cell (16, 1) counted row by row over 85 columns (1 x 85 + 16); its index 116 is
    // 1 x 100 + 16, the same cell's place counted over 100 columns.
    EXPECT_EQ(measured.back()[101].index, 116);
    EXPECT_EQ(measured.back()[101].value, dialog.cells().at(16, 1));
}

TEST(PictureImportDialog, ShowsTheOriginalInItsOwnProportionsBesideThePreview)
{
    // Wider than the import works from: its working copy is cut down each way on its own.
    QImage wide(3200, 400, QImage::Format_RGB32);
    wide.fill(Qt::darkBlue);
    Shown shown({0, 0}, EmptyCell, wide);
    shown.nextPreview();
    auto *original = control<PicturePane>(shown.dialog, "original");
    EXPECT_EQ(original->picture().size(), QSize(1600, 200));
    // grab renders the pane; counting dark blue along its middle row and middle column measures
    // the drawn picture's width and height, and a ratio of 8 within 0.5 shows it is not stretched
    // to the pane's shape.
    const QImage onScreen = original->grab().toImage();
    int blueColumns = 0, blueRows = 0;
    for (int x = 0; x < onScreen.width(); ++x)
        blueColumns += onScreen.pixelColor(x, onScreen.height() / 2) == QColor(Qt::darkBlue);
    for (int y = 0; y < onScreen.height(); ++y)
        blueRows += onScreen.pixelColor(onScreen.width() / 2, y) == QColor(Qt::darkBlue);
    ASSERT_GT(blueRows, 0);
    EXPECT_NEAR(double(blueColumns) / blueRows, 8.0, 0.5) << blueColumns << " x " << blueRows;
}

TEST(PictureImportDialog, TheBackgroundStartsAsTheCurrentSmileyOnlyWhenItIsLight)
{
    const SmileyLooks looks(paletteCandidates(TSmileyPalette()));
    // Every fifth smiley is tried; the background starts as that smiley only when its mean Oklab
    // lightness L reaches LightSmiley, otherwise as the empty cell.
    for (SmileyIndex current = 0; current < SmileyCount; current += 5) {
        Shown shown({0, 0}, current);
        const SmileyIndex expected = looks.linearMeanOklab(current).L >= LightSmiley ? current : EmptyCell;
        EXPECT_EQ(shown.dialog.settings().background, expected) << current;
        EXPECT_EQ(control<QComboBox>(shown.dialog, "background")->currentData().toInt(), expected);
    }
}

TEST(PictureImportDialog, SaysWhereTheCellsLandClippedToTheGrid)
{
    struct Case {
        QPoint topLeft;
        QSize cells;
        const char *expected;
    };
    // The second case would end at (129, 121) but is clipped to (99, 99); the third is a single
    // cell at the last column.
    const Case cases[] = {
        {{0, 0}, {40, 27}, "в клетки (0, 0) – (39, 26)"},
        {{90, 95}, {40, 27}, "в клетки (90, 95) – (99, 99)"},
        {{99, 0}, {1, 1}, "в клетки (99, 0) – (99, 0)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PictureImportDialog::landingText(c.topLeft, c.cells), QString::fromUtf8(c.expected));

    // At (80, 10) width 30 gives 20 rows by the aspect, so the end (109, 29) is clipped to column
    // 99 while row 29 stays.
    Shown shown({80, 10});
    type(control<QSpinBox>(shown.dialog, "width"), "30");
    EXPECT_EQ(control<QLabel>(shown.dialog, "landing")->text(), QStringLiteral("Ляжет в клетки (80, 10) – (99, 29)"));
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

    // With keepAspect unticked, height 5 can be typed without changing the width.
    click(control<QCheckBox>(dialog, "keepAspect"));
    type(height, "5");
    EXPECT_EQ(width->value(), 20);
    click(control<QRadioButton>(dialog, "byPicture"));
    click(control<QCheckBox>(dialog, "dithering"));
    // The box smiley3 is SmileyIndex 2, so allowed(2) must be false and no cell may hold 2.
    click(control<QCheckBox>(dialog, "smiley3"));
    // Several changes in a row still give exactly one preview, that of the last settings.
    EXPECT_EQ(shown.nextPreview(), QSize(20, 5));

    const ImportSettings settings = dialog.settings();
    EXPECT_EQ(settings.matching, Matching::ByPicture);
    EXPECT_TRUE(settings.dithering);
    EXPECT_FALSE(settings.allowed(2));
    const CellArray cells = dialog.cells();
    ASSERT_EQ(cells.size, QSize(20, 5));
    const SmileyLooks looks(paletteCandidates(shown.palette));
    // The dialog's cells must equal pictureToCells on the reduced sample with the dialog's own
    // settings.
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
    click(control<QRadioButton>(dialog, "byColour"));
    // Unticking every smiley leaves nothing allowed and OK disabled; ticking the eraser allows the
    // empty cell, so OK comes back and all 40 x 27 cells are empty.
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

TEST(PictureImportDialog, AQuickRunOfChangesShowsOnlyTheLastWhileTheLastShownStays)
{
    Shown shown;
    PictureImportDialog &dialog = shown.dialog;
    auto *preview = control<PicturePane>(dialog, "preview");
    QSpinBox *width = control<QSpinBox>(dialog, "width");
    EXPECT_EQ(shown.nextPreview(), QSize(40, 27));
    const QImage before = preview->picture();

    // A small request is left to finish before the events that would show it are seen;
    // then the largest and slowest first, by picture, ending small: uncancelled, they
    // would end after the small ones that follow.
    width->setValue(12);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(preview->picture(), before);
    click(control<QRadioButton>(dialog, "byPicture"));
    std::vector<QSize> asked;
    // Widths 100, 85, 70, 55, 40, 25 and 10 are asked, the slowest first; asked records what the
    // dialog made of each, and the last, 10 columns, gives 10 x 7.
    for (int columns = 100; columns >= 10; columns -= 15) {
        width->setValue(columns);
        asked.push_back(dialog.settings().cells);
        EXPECT_EQ(preview->picture(), before) << "the last preview stays while the next is made";
    }
    click(control<QCheckBox>(dialog, "dithering"));
    EXPECT_EQ(preview->picture(), before);

    EXPECT_EQ(shown.nextPreview(), asked.back());
    const ImportSettings last = dialog.settings();
    const SmileyLooks looks(paletteCandidates(shown.palette));
    const CellArray expected = pictureToCells(reducedForImport(sample()), looks, last);
    EXPECT_EQ(dialog.cells().cells, expected.cells);
    // 10 x 7 is the last size asked, so the shown picture must be the last settings' cells drawn
    // at that size.
    EXPECT_EQ(preview->picture(), looks.draw(expected.cells.data(), 10, 7));
    // A further 300 ms lets any preview from an earlier request arrive; none may.
    QTest::qWait(300);
    EXPECT_TRUE(shown.previews.isEmpty()) << "a stale preview came after the newest";
}

TEST(PictureImportDialog, ManySmileysAreOfferedAllByGroupOrTheQuickSixteen)
{
    QSettings().remove(QStringLiteral("pictureImport"));
    // 40 candidates give a list of all, 9 groups and the quick sixteen, 11 entries in all.
    const ImportCandidates candidates = manyCandidates(40);
    // Starting with candidates[30] current is why the background lists one more entry than the
    // empty cell and the quick sixteen.
    PictureImportDialog dialog(sample(), candidates, {0, 0}, nullptr, candidates[30].value);
    QSignalSpy previews(&dialog, &PictureImportDialog::previewShown);
    dialog.show();
    // With this many candidates no box is made per smiley; the choice is made through the smileys
    // list instead.
    EXPECT_EQ(dialog.findChild<QCheckBox *>(QStringLiteral("smiley1")), nullptr) << "no box a smiley";
    auto *smileys = control<QComboBox>(dialog, "smileys");
    ASSERT_EQ(smileys->count(), 1 + 9 + 1);
    EXPECT_EQ(smileys->itemText(0), QStringLiteral("все"));
    EXPECT_EQ(smileys->itemText(1), QStringLiteral("группа group 0"));
    EXPECT_EQ(smileys->itemText(10), QStringLiteral("быстрые 16"));
    EXPECT_EQ(smileys->currentIndex(), 0);
    EXPECT_EQ(control<QCheckBox>(dialog, "eraser")->text(), QStringLiteral("Пустая клетка"));
    // The background offers the empty cell, the quick sixteen and the current smiley.
    EXPECT_EQ(control<QComboBox>(dialog, "background")->count(), 1 + 16 + 1);

    const auto allowedOf = [&](const ImportSettings &settings) {
        std::vector<SmileyIndex> allowed;
        for (const ImportCandidate &candidate : candidates)
            if (settings.allowed(candidate.value))
                allowed.push_back(candidate.value);
        return allowed;
    };
    EXPECT_EQ(allowedOf(dialog.settings()).size(), 40u);
    // The expected members of group 2 are every ninth item from item 2.
    smileys->setCurrentIndex(3); // group 2: items 2, 11, 20, 29, 38
    EXPECT_EQ(allowedOf(dialog.settings()),
              (std::vector<SmileyIndex>{ItemValueBase + 2, ItemValueBase + 11, ItemValueBase + 20, ItemValueBase + 29,
                                        ItemValueBase + 38}));
    // The last entry allows items 0 to 15 only, checked by the values either side of the boundary.
    smileys->setCurrentIndex(10);
    EXPECT_EQ(allowedOf(dialog.settings()).size(), 16u);
    EXPECT_TRUE(dialog.settings().allowed(ItemValueBase + 15));
    EXPECT_FALSE(dialog.settings().allowed(ItemValueBase + 16));
    click(control<QRadioButton>(dialog, "byPicture"));
    // Waits until a preview has come with picture matching in force, then 100 ms more so no later
    // preview changes the cells read next.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !previews.isEmpty() && dialog.settings().matching == Matching::ByPicture; }, 10000));
    QTest::qWait(100);
    const CellArray cells = dialog.cells();
    for (const SmileyIndex value : cells.cells)
        EXPECT_TRUE(value >= ItemValueBase && value < ItemValueBase + 16) << value;
    QTest::mouseClick(control<QPushButton>(dialog, "ok"), Qt::LeftButton);
    // The quick sixteen are saved as "quick" when OK is clicked.
    EXPECT_EQ(QSettings().value("pictureImport/smileys").toString(), QStringLiteral("quick"));
}
