// The import dialog's controls and its workers: every change starts a worker at once and
// cancels those still running; only the newest request's result is ever shown, and the
// last one shown stays until then.
#include "ui/PictureImportDialog.h"

#include "import/PictureBackground.h"
#include "import/PictureFile.h"
#include "ui/PicturePane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFutureWatcher>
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

QSpinBox *cellCount(QWidget *parent, const char *name, int value)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(1, GridSize);
    spin->setValue(value);
    return spin;
}

QCheckBox *checkBox(QWidget *parent, const QString &text, const char *name, bool checked)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    return box;
}

} // namespace

PictureImportDialog::PictureImportDialog(const QImage &picture, const ImportCandidates &candidates, QPoint topLeft,
                                         QWidget *parent, SmileyIndex currentSmiley)
    : QDialog(parent),
      source_(std::make_shared<const ImportSource>(picture)),
      looks_(std::make_shared<const SmileyLooks>(candidates)),
      topLeft_(topLeft)
{
    setObjectName(QStringLiteral("pictureImport"));
    setWindowTitle(QStringLiteral("Картинка в смайлики"));
    buildControls(currentSmiley);
    const QSize size = defaultCellSize(source_->size(), topLeft);
    width_->setValue(size.width());
    height_->setValue(size.height());
    connect(width_, &QSpinBox::valueChanged, this, &PictureImportDialog::widthChanged);
    connect(height_, &QSpinBox::valueChanged, this, &PictureImportDialog::heightChanged);
    settingsChanged();
}

PictureImportDialog::~PictureImportDialog()
{
    // The workers share nothing with the dialog; they need only stop soon.
    for (const Running &running : running_)
        running.cancelled->store(true);
}

void PictureImportDialog::buildControls(SmileyIndex currentSmiley)
{
    auto *sizeBox = new QGroupBox(QStringLiteral("Размер в клетках"), this);
    width_ = cellCount(sizeBox, "width", 1);
    height_ = cellCount(sizeBox, "height", 1);
    keepAspect_ = checkBox(sizeBox, QStringLiteral("Сохранять пропорции"), "keepAspect", true);
    landing_ = new QLabel(sizeBox);
    landing_->setObjectName(QStringLiteral("landing"));
    auto *sizeLayout = new QGridLayout(sizeBox);
    sizeLayout->addWidget(new QLabel(QStringLiteral("Ширина:"), sizeBox), 0, 0);
    sizeLayout->addWidget(width_, 0, 1);
    sizeLayout->addWidget(new QLabel(QStringLiteral("Высота:"), sizeBox), 1, 0);
    sizeLayout->addWidget(height_, 1, 1);
    sizeLayout->addWidget(keepAspect_, 2, 0, 1, 2);
    sizeLayout->addWidget(landing_, 3, 0, 1, 2);

    auto *smileyBox = new QGroupBox(QStringLiteral("Смайлики"), this);
    auto *smileyLayout = new QGridLayout(smileyBox);
    const auto icon = [&](int k) { return QPixmap::fromImage(looks_->picture(k)); };
    for (int k = 0; k < looks_->count(); ++k) {
        const ImportCandidate &candidate = looks_->candidate(k);
        if (candidate.value == EmptyCell)
            continue;
        const int i = int(allowed_.size());
        auto *box = new QCheckBox(smileyBox);
        box->setObjectName(QStringLiteral("smiley%1").arg(i + 1));
        box->setIcon(icon(k));
        box->setIconSize(QSize(CellPixels, CellPixels));
        box->setChecked(true);
        box->setToolTip(candidate.name);
        allowed_.emplace_back(candidate.value, box);
        smileyLayout->addWidget(box, i / 4, i % 4);
        connect(box, &QCheckBox::toggled, this, &PictureImportDialog::settingsChanged);
    }
    emptyCell_ = checkBox(smileyBox, QStringLiteral("Пустая клетка"), "eraser", false);
    emptyCell_->setIcon(icon(looks_->emptyCell()));
    emptyCell_->setIconSize(QSize(CellPixels, CellPixels));
    smileyLayout->addWidget(emptyCell_, (int(allowed_.size()) + 3) / 4, 0, 1, 4);
    connect(emptyCell_, &QCheckBox::toggled, this, &PictureImportDialog::settingsChanged);

    auto *matchBox = new QGroupBox(QStringLiteral("Подбор"), this);
    byColour_ = new QRadioButton(QStringLiteral("По цвету"), matchBox);
    byColour_->setObjectName(QStringLiteral("byColour"));
    byColour_->setChecked(true);
    byPicture_ = new QRadioButton(QStringLiteral("По рисунку"), matchBox);
    byPicture_->setObjectName(QStringLiteral("byPicture"));
    dithering_ = checkBox(matchBox, QStringLiteral("Рассеивать ошибку (дизеринг)"), "dithering", false);
    autoContrast_ = checkBox(matchBox, QStringLiteral("Контраст: авто"), "autoContrast", true);
    auto *matchLayout = new QVBoxLayout(matchBox);
    matchLayout->addWidget(byColour_);
    matchLayout->addWidget(byPicture_);
    matchLayout->addWidget(dithering_);
    matchLayout->addWidget(autoContrast_);

    auto *backgroundBox = new QGroupBox(QStringLiteral("Фон"), this);
    background_ = new QComboBox(backgroundBox);
    background_->setObjectName(QStringLiteral("background"));
    background_->setIconSize(QSize(CellPixels, CellPixels));
    background_->addItem(icon(looks_->emptyCell()), QStringLiteral("пустая клетка"), EmptyCell);
    for (int k = 0; k < looks_->count(); ++k)
        if (looks_->value(k) != EmptyCell)
            background_->addItem(icon(k), looks_->candidate(k).name, looks_->value(k));
    background_->setCurrentIndex(background_->findData(defaultBackground(*looks_, currentSmiley)));
    lightBackground_ = checkBox(backgroundBox, QStringLiteral("светлый фон"), "lightBackground", false);
    auto *backgroundLayout = new QVBoxLayout(backgroundBox);
    backgroundLayout->addWidget(background_);
    backgroundLayout->addWidget(lightBackground_);

    original_ = new PicturePane({SmallestPreview / 2, SmallestPreview / 2}, {320, 320}, this);
    original_->setObjectName(QStringLiteral("original"));
    preview_ = new PicturePane({SmallestPreview, SmallestPreview}, {480, 480}, this);
    preview_->setObjectName(QStringLiteral("preview"));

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
    settingsColumn->addWidget(backgroundBox);
    settingsColumn->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addLayout(settingsColumn);
    columns->addWidget(original_, 2);
    columns->addWidget(preview_, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(buttons);
    setSizeGripEnabled(true);

    connect(byColour_, &QRadioButton::toggled, this, &PictureImportDialog::settingsChanged);
    for (QCheckBox *box : {dithering_, autoContrast_, lightBackground_})
        connect(box, &QCheckBox::toggled, this, &PictureImportDialog::settingsChanged);
    connect(background_, &QComboBox::currentIndexChanged, this, &PictureImportDialog::settingsChanged);
}

void PictureImportDialog::widthChanged(int width)
{
    if (keepAspect_->isChecked()) {
        const QSignalBlocker quiet(height_);
        height_->setValue(keptAspect(source_->size(), width, false));
    }
    settingsChanged();
}

void PictureImportDialog::heightChanged(int height)
{
    if (keepAspect_->isChecked()) {
        const QSignalBlocker quiet(width_);
        width_->setValue(keptAspect(source_->size(), height, true));
    }
    settingsChanged();
}

ImportSettings PictureImportDialog::settings() const
{
    ImportSettings settings;
    settings.cells = {width_->value(), height_->value()};
    settings.matching = byPicture_->isChecked() ? Matching::ByPicture : Matching::ByColour;
    settings.dithering = dithering_->isChecked();
    settings.autoContrast = autoContrast_->isChecked();
    settings.background = SmileyIndex(background_->currentData().toInt());
    settings.lightBackground = lightBackground_->isChecked();
    for (const auto &[value, box] : allowed_)
        settings.allowed.set(value, box->isChecked());
    settings.allowed.set(EmptyCell, emptyCell_->isChecked());
    return settings;
}

CellArray PictureImportDialog::cells() const
{
    const ImportSettings now = settings();
    if (shown_ && shown_->settings == now)
        return shown_->preview.cells;
    return previewImport(*source_, *looks_, now, lastPrepared_)->cells;
}

QString PictureImportDialog::landingText(QPoint topLeft, QSize cells)
{
    const QPoint last(std::min(topLeft.x() + cells.width(), GridSize) - 1,
                      std::min(topLeft.y() + cells.height(), GridSize) - 1);
    return QStringLiteral("в клетки (%1, %2) – (%3, %4)").arg(topLeft.x()).arg(topLeft.y()).arg(last.x()).arg(last.y());
}

void PictureImportDialog::settingsChanged()
{
    const ImportSettings now = settings();
    ok_->setEnabled(!allowedCandidates(*looks_, now.allowed).empty());
    landing_->setText(QStringLiteral("Ляжет ") + landingText(topLeft_, now.cells));
    request();
}

void PictureImportDialog::request()
{
    for (const Running &running : running_)
        running.cancelled->store(true);
    const quint64 number = ++requested_;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    running_.push_back({number, cancelled});
    // Copies and shared read-only parts only: nothing the dialog changes reaches the worker.
    auto *watcher = new QFutureWatcher<std::optional<Result>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, number] {
        watcher->deleteLater();
        finished(number, watcher->result());
    });
    watcher->setFuture(QtConcurrent::run([source = source_, looks = looks_, settings = settings(),
                                          last = lastPrepared_, box = preview_->size(),
                                          originalBox = original_->picture().isNull() ? original_->size() : QSize(),
                                          cancelled]() -> std::optional<Result> {
        if (cancelled->load())
            return std::nullopt;
        std::optional<ImportPreview> preview = previewImport(*source, *looks, settings, last, cancelled.get());
        if (!preview)
            return std::nullopt;
        Result result{std::move(*preview), settings, {}, {}, {}};
        result.fitted = PicturePane::fitted(result.preview.picture, box);
        if (originalBox.isValid()) {
            result.original = source->reducedInItsAspect();
            result.originalFitted = PicturePane::fitted(result.original, originalBox);
        }
        return result;
    }));
}

void PictureImportDialog::finished(quint64 number, std::optional<Result> result)
{
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [number](const Running &running) { return running.number == number; }),
                   running_.end());
    if (!result)
        return;
    if (number > lastPreparedNumber_) {
        lastPrepared_ = result->preview.prepared;
        lastPreparedNumber_ = number;
    }
    if (number != requested_)
        return; // settings changed meanwhile: never shown
    if (original_->picture().isNull() && !result->original.isNull())
        original_->setPicture(result->original, result->originalFitted);
    preview_->setPicture(result->preview.picture, result->fitted);
    const QSize cells = result->settings.cells;
    shown_ = std::move(result);
    emit previewShown(cells);
}
