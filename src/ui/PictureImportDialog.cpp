// The import dialog's controls and its one worker: a change while the worker runs only
// marks the running result stale; when it ends, the newest settings start at once.
#include "ui/PictureImportDialog.h"

#include "import/PictureFile.h"
#include "text/AnsiText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

bool operator==(const ImportSettings &a, const ImportSettings &b)
{
    return a.cells == b.cells && a.matching == b.matching && a.dithering == b.dithering && a.allowed == b.allowed;
}

// The cells' picture fitted into the preview box: smoothed when smaller, pixels repeated
// when larger, so a few cells stay crisp.
QImage fitted(const QImage &picture, int box)
{
    const QSize size = picture.size().scaled(box, box, Qt::KeepAspectRatio);
    return picture.scaled(size, Qt::IgnoreAspectRatio,
                          size.width() < picture.width() ? Qt::SmoothTransformation : Qt::FastTransformation);
}

QSpinBox *cellCount(QWidget *parent, const char *name, int value)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(1, GridSize);
    spin->setValue(value);
    return spin;
}

} // namespace

PictureImportDialog::PictureImportDialog(const QImage &picture, const TSmileyPalette &palette, QPoint topLeft,
                                         QWidget *parent)
    : QDialog(parent),
      picture_(reducedForImport(picture)),
      looks_(std::make_shared<const SmileyLooks>(cellPictures(palette))),
      pictureSize_(picture.size())
{
    setObjectName(QStringLiteral("pictureImport"));
    setWindowTitle(QStringLiteral("Картинка в смайлики"));
    buildControls(palette);
    const QSize size = defaultCellSize(pictureSize_, topLeft);
    width_->setValue(size.width());
    height_->setValue(size.height());
    connect(width_, &QSpinBox::valueChanged, this, &PictureImportDialog::widthChanged);
    connect(height_, &QSpinBox::valueChanged, this, &PictureImportDialog::heightChanged);
    connect(&worker_, &QFutureWatcher<Result>::finished, this, &PictureImportDialog::updateFinished);
    startUpdate();
}

void PictureImportDialog::buildControls(const TSmileyPalette &palette)
{
    auto *sizeBox = new QGroupBox(QStringLiteral("Размер в клетках"), this);
    width_ = cellCount(sizeBox, "width", 1);
    height_ = cellCount(sizeBox, "height", 1);
    keepAspect_ = new QCheckBox(QStringLiteral("Сохранять пропорции"), sizeBox);
    keepAspect_->setObjectName(QStringLiteral("keepAspect"));
    keepAspect_->setChecked(true);
    auto *sizeLayout = new QGridLayout(sizeBox);
    sizeLayout->addWidget(new QLabel(QStringLiteral("Ширина:"), sizeBox), 0, 0);
    sizeLayout->addWidget(width_, 0, 1);
    sizeLayout->addWidget(new QLabel(QStringLiteral("Высота:"), sizeBox), 1, 0);
    sizeLayout->addWidget(height_, 1, 1);
    sizeLayout->addWidget(keepAspect_, 2, 0, 1, 2);

    auto *smileyBox = new QGroupBox(QStringLiteral("Смайлики"), this);
    auto *smileyLayout = new QGridLayout(smileyBox);
    for (int i = 0; i <= SmileyCount; ++i) {
        auto *box = new QCheckBox(smileyBox);
        box->setObjectName(i < SmileyCount ? QStringLiteral("smiley%1").arg(i + 1) : QStringLiteral("eraser"));
        box->setIcon(QPixmap::fromImage(looks_->pictures()[i]));
        box->setIconSize(QSize(CellPixels, CellPixels));
        box->setChecked(i < SmileyCount);
        if (i < SmileyCount)
            box->setToolTip(AnsiText::toUnicode(palette.Code(i)));
        else
            box->setText(QStringLiteral("Пустая клетка"));
        allowed_[size_t(i)] = box;
        if (i < SmileyCount)
            smileyLayout->addWidget(box, i / 4, i % 4);
        else
            smileyLayout->addWidget(box, 4, 0, 1, 4);
        connect(box, &QCheckBox::toggled, this, &PictureImportDialog::settingsChanged);
    }

    auto *matchBox = new QGroupBox(QStringLiteral("Подбор"), this);
    byColour_ = new QRadioButton(QStringLiteral("По цвету"), matchBox);
    byColour_->setObjectName(QStringLiteral("byColour"));
    byColour_->setChecked(true);
    byPicture_ = new QRadioButton(QStringLiteral("По рисунку"), matchBox);
    byPicture_->setObjectName(QStringLiteral("byPicture"));
    dithering_ = new QCheckBox(QStringLiteral("Рассеивать ошибку (дизеринг)"), matchBox);
    dithering_->setObjectName(QStringLiteral("dithering"));
    auto *matchLayout = new QVBoxLayout(matchBox);
    matchLayout->addWidget(byColour_);
    matchLayout->addWidget(byPicture_);
    matchLayout->addWidget(dithering_);

    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setFixedSize(PreviewBox, PreviewBox);
    preview_->setAlignment(Qt::AlignCenter);

    auto *buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("ОК"), QDialogButtonBox::AcceptRole);
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setDefault(true);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *settingsColumn = new QVBoxLayout;
    settingsColumn->addWidget(sizeBox);
    settingsColumn->addWidget(smileyBox);
    settingsColumn->addWidget(matchBox);
    settingsColumn->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addLayout(settingsColumn);
    columns->addWidget(preview_, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(byColour_, &QRadioButton::toggled, this, &PictureImportDialog::settingsChanged);
    connect(dithering_, &QCheckBox::toggled, this, &PictureImportDialog::settingsChanged);
}

void PictureImportDialog::widthChanged(int width)
{
    if (keepAspect_->isChecked()) {
        const QSignalBlocker quiet(height_);
        height_->setValue(keptAspect(pictureSize_, width, false));
    }
    settingsChanged();
}

void PictureImportDialog::heightChanged(int height)
{
    if (keepAspect_->isChecked()) {
        const QSignalBlocker quiet(width_);
        width_->setValue(keptAspect(pictureSize_, height, true));
    }
    settingsChanged();
}

ImportSettings PictureImportDialog::settings() const
{
    ImportSettings settings;
    settings.cells = {width_->value(), height_->value()};
    settings.matching = byPicture_->isChecked() ? Matching::ByPicture : Matching::ByColour;
    settings.dithering = dithering_->isChecked();
    for (int i = 0; i <= SmileyCount; ++i)
        settings.allowed[size_t(i)] = allowed_[size_t(i)]->isChecked();
    return settings;
}

CellArray PictureImportDialog::cells() const
{
    const ImportSettings now = settings();
    if (shown_ && shown_->settings == now)
        return shown_->preview.cells;
    return previewImport(picture_, *looks_, now, lastPrepared_).cells;
}

void PictureImportDialog::settingsChanged()
{
    const ImportSettings now = settings();
    ok_->setEnabled(std::find(now.allowed.begin(), now.allowed.end(), true) != now.allowed.end());
    if (worker_.isRunning())
        changedMeanwhile_ = true;
    else
        startUpdate();
}

void PictureImportDialog::startUpdate()
{
    changedMeanwhile_ = false;
    // Copies only: the worker shares nothing with the dialog that could change under it.
    worker_.setFuture(QtConcurrent::run([picture = picture_, looks = looks_, settings = settings(),
                                         last = lastPrepared_]() {
        Result result{previewImport(picture, *looks, settings, last), settings, {}};
        result.shown = fitted(result.preview.picture, PreviewBox);
        return result;
    }));
}

void PictureImportDialog::updateFinished()
{
    Result result = worker_.result();
    lastPrepared_ = result.preview.prepared;
    if (changedMeanwhile_) {
        startUpdate(); // the result is stale: never shown
        return;
    }
    preview_->setPixmap(QPixmap::fromImage(result.shown));
    const QSize cells = result.settings.cells;
    shown_ = std::move(result);
    emit previewShown(cells);
}
