// The import dialog's controls and its workers: every change starts a worker at once and
// cancels those still running; only the newest request's result is ever shown, and the
// last one shown stays until then. The settings of an accepted import are remembered.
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
#include <QScopeGuard>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <utility>

namespace {

// Where the accepted settings are kept.
const QString SettingsGroup = QStringLiteral("pictureImport/");
// Item data for the smileys combo: every smiley, the quick ones, or one group as GroupPrefix
// followed by the group's name.
const QString AllSmileys = QStringLiteral("all");
const QString QuickSmileys = QStringLiteral("quick");
const QString GroupPrefix = QStringLiteral("group:");

// A size in cells, from 1 to GridSize.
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

QRadioButton *radio(QWidget *parent, const QString &text, const char *name)
{
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// What "Авто" leaves to the choice, set alike, so that showing a choice in the controls
// asks for nothing new.
ImportSettings choiceBase(ImportSettings settings)
{
    // Fixed values for everything the automatic choice decides. Under automatic, request() carries
    // these instead of the controls, so showing a choice in those controls leaves the request
    // equal to the one shown.
    settings.matching = Matching::ByColour;
    settings.dithering = false;
    settings.autoContrast = false;
    settings.allowed.set(EmptyCell, false);
    settings.lightBackground = false;
    return settings;
}

} // namespace

// The picture and candidates are wrapped once as shared const objects, and workers take them
// without copying.
PictureImportDialog::PictureImportDialog(const QImage &picture, const ImportCandidates &candidates, QPoint topLeft,
                                         QWidget *parent, SmileyIndex currentSmiley)
    : QDialog(parent),
      source_(std::make_shared<const ImportSource>(picture)),
      looks_(std::make_shared<const SmileyLooks>(candidates)),
      topLeft_(topLeft)
{
    setObjectName(QStringLiteral("pictureImport"));
    setWindowTitle(QStringLiteral("Картинка в смайлики"));
    // Order matters. The controls must exist before restoreSettings. The width and height signals
    // are connected only afterwards, so the restored size is not reshaped by keep-aspect.
    // Restoring toggles check boxes that already start workers, and each start cancels the
    // previous one.
    buildControls(currentSmiley);
    restoreSettings();
    connect(width_, &QSpinBox::valueChanged, this, &PictureImportDialog::widthChanged);
    connect(height_, &QSpinBox::valueChanged, this, &PictureImportDialog::heightChanged);
    // Starts the first worker for the restored settings.
    settingsChanged();
}

// Only flags the running workers. Their watchers are children of the dialog and are deleted with
// it, so no result comes back.
PictureImportDialog::~PictureImportDialog()
{
    // The workers share nothing with the dialog; they need only stop soon.
    for (const Running &running : running_)
        running.cancelled->store(true);
}

// Restarts so that the new measure yields a post size for the current settings.
void PictureImportDialog::setPostMeasure(PostMeasure measure)
{
    measure_ = std::move(measure);
    settingsChanged();
}

QWidget *PictureImportDialog::buildSmileys()
{
    auto *smileyBox = new QGroupBox(QStringLiteral("Смайлики"), this);
    auto *smileyLayout = new QGridLayout(smileyBox);
    const auto icon = [&](int k) { return QPixmap::fromImage(looks_->picture(k)); };
    const int offered = looks_->count() - 1; // all but the empty cell
    // With few enough candidates, each smiley is its own check box in a grid four wide. Otherwise
    // a combo offers every smiley, each group, or the quick ones.
    if (offered <= SmileyCount) {
        for (int k = 0; k < looks_->count(); ++k) {
            const ImportCandidate &candidate = looks_->candidate(k);
            if (candidate.value == EmptyCell)
                continue;
            // i counts only the boxes made so far, so skipping the empty cell leaves no gap. The
            // fifth box has i = 4, lands at row 1, column 0, and is named smiley5.
            const int i = int(allowed_.size());
            auto *box = new QCheckBox(smileyBox);
            box->setObjectName(QStringLiteral("smiley%1").arg(i + 1));
            box->setIcon(icon(k));
            box->setIconSize(QSize(CellPixels, CellPixels));
            box->setChecked(true);
            box->setToolTip(candidate.name);
            // Pairs each value with its box for restore, save and allowedSmileys. smileys_ stays
            // null in this branch, and other code uses that to tell the two layouts apart.
            allowed_.emplace_back(candidate.value, box);
            smileyLayout->addWidget(box, i / 4, i % 4);
            connect(box, &QCheckBox::toggled, this, &PictureImportDialog::settingsChanged);
        }
    } else {
        smileys_ = new QComboBox(smileyBox);
        smileys_->setObjectName(QStringLiteral("smileys"));
        smileys_->addItem(QStringLiteral("все"), AllSmileys);
        QStringList groups;
        for (int k = 0; k < looks_->count(); ++k) {
            const QString &group = looks_->candidate(k).group;
            // Each group appears once, in the order of its first candidate.
            if (!group.isEmpty() && !groups.contains(group))
                groups.append(group);
        }
        for (const QString &group : groups)
            smileys_->addItem(QStringLiteral("группа ") + group, GroupPrefix + group);
        smileys_->addItem(QStringLiteral("быстрые 16"), QuickSmileys);
        smileyLayout->addWidget(new QLabel(QStringLiteral("Смайлики:"), smileyBox), 0, 0);
        smileyLayout->addWidget(smileys_, 0, 1, 1, 3);
        connect(smileys_, &QComboBox::currentIndexChanged, this, &PictureImportDialog::settingsChanged);
    }
    emptyCell_ = checkBox(smileyBox, QStringLiteral("Пустая клетка"), "eraser", false);
    emptyCell_->setIcon(icon(looks_->emptyCell()));
    emptyCell_->setIconSize(QSize(CellPixels, CellPixels));
    // Goes on a new row under everything above, across all four columns.
    smileyLayout->addWidget(emptyCell_, smileyLayout->rowCount(), 0, 1, 4);
    connect(emptyCell_, &QCheckBox::toggled, this, &PictureImportDialog::settingsChanged);
    return smileyBox;
}

void PictureImportDialog::buildControls(SmileyIndex currentSmiley)
{
    auto *sizeBox = new QGroupBox(QStringLiteral("Размер в клетках"), this);
    // Placeholders only; restoreSettings sets the real size.
    width_ = cellCount(sizeBox, "width", 1);
    height_ = cellCount(sizeBox, "height", 1);
    keepAspect_ = checkBox(sizeBox, QStringLiteral("Сохранять пропорции"), "keepAspect", true);
    landing_ = new QLabel(sizeBox);
    landing_->setObjectName(QStringLiteral("landing"));
    postSize_ = new QLabel(sizeBox);
    postSize_->setObjectName(QStringLiteral("postSize"));
    auto *sizeLayout = new QGridLayout(sizeBox);
    sizeLayout->addWidget(new QLabel(QStringLiteral("Ширина:"), sizeBox), 0, 0);
    sizeLayout->addWidget(width_, 0, 1);
    sizeLayout->addWidget(new QLabel(QStringLiteral("Высота:"), sizeBox), 1, 0);
    sizeLayout->addWidget(height_, 1, 1);
    sizeLayout->addWidget(keepAspect_, 2, 0, 1, 2);
    sizeLayout->addWidget(landing_, 3, 0, 1, 2);
    sizeLayout->addWidget(postSize_, 4, 0, 1, 2);

    // Must come before the background list, which reads smileys_ to decide how many smileys to
    // offer.
    QWidget *smileyBox = buildSmileys();

    auto *matchBox = new QGroupBox(QStringLiteral("Подбор"), this);
    automatic_ = radio(matchBox, QStringLiteral("Авто"), "automatic");
    automatic_->setChecked(true);
    byColour_ = radio(matchBox, QStringLiteral("По цвету"), "byColour");
    byPicture_ = radio(matchBox, QStringLiteral("По рисунку"), "byPicture");
    chosen_ = new QLabel(matchBox);
    chosen_->setObjectName(QStringLiteral("chosen"));
    dithering_ = checkBox(matchBox, QStringLiteral("Рассеивать ошибку (дизеринг)"), "dithering", false);
    autoContrast_ = checkBox(matchBox, QStringLiteral("Контраст: авто"), "autoContrast", true);
    auto *matchLayout = new QVBoxLayout(matchBox);
    matchLayout->addWidget(automatic_);
    matchLayout->addWidget(byColour_);
    matchLayout->addWidget(byPicture_);
    matchLayout->addWidget(chosen_);
    matchLayout->addWidget(dithering_);
    matchLayout->addWidget(autoContrast_);

    auto *backgroundBox = new QGroupBox(QStringLiteral("Фон"), this);
    background_ = new QComboBox(backgroundBox);
    background_->setObjectName(QStringLiteral("background"));
    background_->setIconSize(QSize(CellPixels, CellPixels));
    background_->addItem(QPixmap::fromImage(looks_->picture(looks_->emptyCell())), QStringLiteral("пустая клетка"),
                         EmptyCell);
    // Of many smileys, the quick ones and the current one: a list to choose from at a glance.
    const bool many = smileys_ != nullptr;
    for (int k = 0; k < looks_->count(); ++k) {
        const ImportCandidate &candidate = looks_->candidate(k);
        // In the combo layout only the quick smileys and the current one are offered; in the
        // check-box layout every smiley is.
        if (candidate.value != EmptyCell && (!many || candidate.quickSlot >= 0 || candidate.value == currentSmiley))
            background_->addItem(QPixmap::fromImage(looks_->picture(k)), candidate.name, candidate.value);
    }
    background_->setCurrentIndex(background_->findData(defaultBackground(*looks_, currentSmiley)));
    lightBackground_ = checkBox(backgroundBox, QStringLiteral("светлый фон"), "lightBackground", false);
    auto *backgroundLayout = new QVBoxLayout(backgroundBox);
    backgroundLayout->addWidget(background_);
    backgroundLayout->addWidget(lightBackground_);

    // The original pane ranges from half the smallest preview up to 320 pixels, and the preview
    // from the smallest preview up to 480.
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

    // toggled fires for the button turned off and for the one turned on. Reacting only to "on"
    // makes one change start one worker.
    for (QRadioButton *button : {automatic_, byColour_, byPicture_})
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                settingsChanged();
        });
    for (QCheckBox *box : {dithering_, autoContrast_, lightBackground_})
        connect(box, &QCheckBox::toggled, this, &PictureImportDialog::settingsChanged);
    connect(background_, &QComboBox::currentIndexChanged, this, &PictureImportDialog::settingsChanged);
}

// Every missing key falls back to the default that buildControls sets.
void PictureImportDialog::restoreSettings()
{
    const QSettings settings;
    const auto value = [&](const char *key, const QVariant &otherwise) {
        return settings.value(SettingsGroup + QLatin1String(key), otherwise);
    };
    // A missing or unknown value selects Авто.
    const QString matching = value("matching", QStringLiteral("auto")).toString();
    (matching == QLatin1String("colour")    ? byColour_
     : matching == QLatin1String("picture") ? byPicture_
                                            : automatic_)
        ->setChecked(true);
    dithering_->setChecked(value("dithering", false).toBool());
    autoContrast_->setChecked(value("autoContrast", true).toBool());
    emptyCell_->setChecked(value("emptyCell", false).toBool());
    lightBackground_->setChecked(value("lightBackground", false).toBool());
    keepAspect_->setChecked(value("keepAspect", true).toBool());
    const QVariantList excluded = value("excluded", QVariantList()).toList();
    for (const auto &[smiley, box] : allowed_)
        box->setChecked(!excluded.contains(QVariant(smiley)));
    if (smileys_) {
        const int index = smileys_->findData(value("smileys", AllSmileys));
        // A saved entry the combo no longer has gives -1, and that falls back to index 0, "все".
        smileys_->setCurrentIndex(std::max(index, 0));
    }
    // Only the width in columns is kept. defaultCellSize derives the size from the picture, the
    // landing cell and that width, clamped to 1..GridSize.
    const int columns = std::clamp(value("columns", MaxDefaultColumns).toInt(), 1, GridSize);
    const QSize size = defaultCellSize(source_->size(), topLeft_, columns);
    width_->setValue(size.width());
    height_->setValue(size.height());
}

// Writes the same keys restoreSettings reads. The height is not saved, because it is derived again
// on restore.
void PictureImportDialog::saveSettings() const
{
    QSettings settings;
    const auto set = [&](const char *key, const QVariant &value) {
        settings.setValue(SettingsGroup + QLatin1String(key), value);
    };
    set("matching", automatic() ? QStringLiteral("auto") : byPicture_->isChecked() ? QStringLiteral("picture")
                                                                                   : QStringLiteral("colour"));
    set("dithering", dithering_->isChecked());
    set("autoContrast", autoContrast_->isChecked());
    set("emptyCell", emptyCell_->isChecked());
    set("lightBackground", lightBackground_->isChecked());
    set("keepAspect", keepAspect_->isChecked());
    set("columns", width_->value());
    QVariantList excluded;
    for (const auto &[smiley, box] : allowed_)
        if (!box->isChecked())
            excluded.append(smiley);
    set("excluded", excluded);
    if (smileys_)
        set("smileys", smileys_->currentData());
}

// done covers OK, Cancel and closing the window; only an accepted import saves its settings.
void PictureImportDialog::done(int result)
{
    if (result == QDialog::Accepted)
        saveSettings();
    QDialog::done(result);
}

void PictureImportDialog::widthChanged(int width)
{
    if (keepAspect_->isChecked()) {
        // false means the width is given and the height follows. Both spin boxes are blocked, so
        // neither setValue calls widthChanged or heightChanged again.
        const QSize size = keptAspectSize(source_->size(), width, false);
        const QSignalBlocker quietWidth(width_), quietHeight(height_);
        width_->setValue(size.width());
        height_->setValue(size.height());
    }
    settingsChanged();
}

void PictureImportDialog::heightChanged(int height)
{
    if (keepAspect_->isChecked()) {
        // true means the height is given and the width follows, blocked the same way as in
        // widthChanged.
        const QSize size = keptAspectSize(source_->size(), height, true);
        const QSignalBlocker quietWidth(width_), quietHeight(height_);
        width_->setValue(size.width());
        height_->setValue(size.height());
    }
    settingsChanged();
}

bool PictureImportDialog::automatic() const { return automatic_->isChecked(); }

// Builds the set from the combo choice, then the check boxes, then the empty cell. A combo choice
// other than "все" limits the set to its candidates, and "все" leaves the default set. Each check
// box then sets its own value, and the empty cell follows its box.
AllowedSmileys PictureImportDialog::allowedSmileys() const
{
    AllowedSmileys allowed;
    if (smileys_) {
        const QString chosen = smileys_->currentData().toString();
        if (chosen != AllSmileys) {
            std::vector<SmileyIndex> values;
            for (int k = 0; k < looks_->count(); ++k) {
                const ImportCandidate &candidate = looks_->candidate(k);
                // Quick means the candidate has a quick slot; a group matches when the prefix plus
                // the candidate's group equals the chosen data.
                if (chosen == QuickSmileys ? candidate.quickSlot >= 0 : GroupPrefix + candidate.group == chosen)
                    values.push_back(candidate.value);
            }
            allowed = AllowedSmileys::only(values, false);
        }
    }
    for (const auto &[value, box] : allowed_)
        allowed.set(value, box->isChecked());
    allowed.set(EmptyCell, emptyCell_->isChecked());
    return allowed;
}

PictureImportDialog::Request PictureImportDialog::request() const
{
    ImportSettings settings;
    settings.cells = {width_->value(), height_->value()};
    settings.matching = byPicture_->isChecked() ? Matching::ByPicture : Matching::ByColour;
    settings.dithering = dithering_->isChecked();
    settings.autoContrast = autoContrast_->isChecked();
    settings.background = SmileyIndex(background_->currentData().toInt());
    settings.lightBackground = lightBackground_->isChecked();
    settings.allowed = allowedSmileys();
    // Under automatic, choiceBase replaces what the choice decides, so those disabled controls
    // never change the request.
    return {automatic(), automatic() ? choiceBase(settings) : settings};
}

// Under automatic, the settings the choice made are returned only while the shown result answers
// the current controls. Otherwise the request's own settings are returned.
ImportSettings PictureImportDialog::settings() const
{
    const Request now = request();
    if (now.automatic && shown_ && shown_->request == now)
        return shown_->chosen;
    return now.settings;
}

// Uses the shown result when it matches. Otherwise it computes the cells synchronously on this
// thread, the way a worker would, reusing the newest prepared data.
CellArray PictureImportDialog::cells() const
{
    const Request now = request();
    if (shown_ && shown_->request == now)
        return shown_->preview.cells;
    if (now.automatic)
        return chooseSettings(*source_, *looks_, now.settings)->preview.cells;
    return previewImport(*source_, *looks_, now.settings, lastPrepared_)->cells;
}

// The last cell is clipped to the grid. For example, topLeft (2, 3) with 4×2 cells gives "(2, 3) –
// (5, 4)" on a grid of at least six cells; a larger size stops at GridSize - 1.
QString PictureImportDialog::landingText(QPoint topLeft, QSize cells)
{
    const QPoint last(std::min(topLeft.x() + cells.width(), GridSize) - 1,
                      std::min(topLeft.y() + cells.height(), GridSize) - 1);
    return QStringLiteral("в клетки (%1, %2) – (%3, %4)").arg(topLeft.x()).arg(topLeft.y()).arg(last.x()).arg(last.y());
}

void PictureImportDialog::settingsChanged()
{
    const Request now = request();
    // The choice takes the empty cell only beside a smiley.
    AllowedSmileys usable = allowedSmileys();
    // Under automatic, the empty cell alone cannot enable OK; at least one smiley must be allowed.
    if (now.automatic)
        usable.set(EmptyCell, false);
    // OK is disabled when no candidate is allowed at all.
    ok_->setEnabled(!allowedCandidates(*looks_, usable).empty());
    landing_->setText(QStringLiteral("Ляжет ") + landingText(topLeft_, now.settings.cells));
    // What the choice decides is shown, not set, while it decides.
    for (QCheckBox *box : {dithering_, autoContrast_, emptyCell_, lightBackground_})
        box->setEnabled(!now.automatic);
    chosen_->setVisible(now.automatic);
    // The last post size stays, marked as belonging to other settings until a matching result
    // arrives.
    if (shown_ && shown_->postSize)
        postSize_->setText(postSizeText(*shown_->postSize, !(shown_->request == now)));
    start();
}

void PictureImportDialog::start()
{
    // Earlier workers are only flagged. They may still finish, and finished() then drops their
    // results.
    for (const Running &running : running_)
        running.cancelled->store(true);
    // Numbers only grow, so requested_ always names the newest request.
    const quint64 number = ++requested_;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    running_.push_back({number, cancelled});
    // Copies and shared read-only parts only: nothing the dialog changes reaches the worker.
    auto *watcher = new QFutureWatcher<std::optional<Result>>(this);
    // The watcher deletes itself after delivering; takeResult moves the result out of the future.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, number] {
        watcher->deleteLater();
        finished(number, watcher->future().takeResult());
    });
    // Every capture is taken by value on this thread now, including request(), so later changes to
    // the controls cannot reach the worker.
    watcher->setFuture(QtConcurrent::run([source = source_, looks = looks_, request = request(),
                                          last = lastPrepared_, measure = measure_, topLeft = topLeft_,
                                          box = preview_->size(),
                                          originalBox = original_->picture().isNull() ? original_->size() : QSize(),
                                          cancelled]() -> std::optional<Result> {
        // A worker cancelled before it starts does no work.
        if (cancelled->load())
            return std::nullopt;
        Result result{request, {}, request.settings, std::nullopt, {}, {}, {}};
        if (request.automatic) {
            // Both computations take the flag; an empty answer ends the worker with no result.
            std::optional<AutoChoice> choice = chooseSettings(*source, *looks, request.settings, cancelled.get());
            if (!choice)
                return std::nullopt;
            result.preview = std::move(choice->preview);
            result.chosen = choice->settings;
        } else {
            std::optional<ImportPreview> preview = previewImport(*source, *looks, request.settings, last, cancelled.get());
            if (!preview)
                return std::nullopt;
            result.preview = std::move(*preview);
        }
        // A post size is measured only once setPostMeasure has supplied a measure.
        if (measure)
            result.postSize = measure(placedCells(result.preview.cells, topLeft));
        // Scaling to the panes happens here, off the GUI thread, so showing it costs little.
        result.fitted = PicturePane::fitted(result.preview.picture, box);
        if (originalBox.isValid()) {
            result.original = source->reducedInItsAspect();
            result.originalFitted = PicturePane::fitted(result.original, originalBox);
        }
        return result;
    }));
}

void PictureImportDialog::showChoice(const ImportSettings &chosen)
{
    for (QCheckBox *box : {dithering_, autoContrast_, emptyCell_, lightBackground_}) {
        const QSignalBlocker quiet(box);
        // Signals are blocked, so showing the choice starts no new request; choiceBase keeps the
        // request unchanged anyway.
        box->setChecked(box == dithering_       ? chosen.dithering
                        : box == autoContrast_  ? chosen.autoContrast
                        : box == emptyCell_     ? chosen.allowed(EmptyCell)
                                                : chosen.lightBackground);
    }
    chosen_->setText(choiceText(chosen));
}

void PictureImportDialog::finished(quint64 number, std::optional<Result> result)
{
    // Each worker's entry is removed when it finishes, whatever its outcome.
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [number](const Running &running) { return running.number == number; }),
                   running_.end());
    // A cancelled or failed worker changes nothing, and the last result shown stays.
    if (!result)
        return;
    // What is replaced is let go on a worker: freeing a photo's prepared pictures would
    // hold the GUI thread for milliseconds.
    std::optional<Result> replaced;
    PreparedFor replacedPrepared;
    // Runs on every return below. It moves whatever was replaced into an empty task, so those
    // objects are destroyed on a pool thread.
    const auto letGo = qScopeGuard([&] {
        (void)QtConcurrent::run([replaced = std::move(replaced), replacedPrepared = std::move(replacedPrepared)] {});
    });
    // Prepared data from the newest worker to finish is kept even when its result is not shown. If
    // workers 5 and 3 finish in that order, 5 sets lastPreparedNumber_ and 3 no longer replaces
    // it.
    if (number > lastPreparedNumber_) {
        replacedPrepared = std::exchange(lastPrepared_, result->preview.prepared);
        lastPreparedNumber_ = number;
    }
    // A result for an older request is only let go.
    if (number != requested_) {
        replaced = std::move(result);
        return; // settings changed meanwhile: never shown
    }
    // The original is set once, by the first result that carries it.
    if (original_->picture().isNull() && !result->original.isNull())
        original_->setPicture(result->original, result->originalFitted);
    preview_->setPicture(result->preview.picture, result->fitted);
    if (result->request.automatic)
        showChoice(result->chosen);
    postSize_->setText(result->postSize ? postSizeText(*result->postSize) : QString());
    const QSize cells = result->request.settings.cells;
    // The previous result goes to replaced and is freed on a worker.
    replaced = std::exchange(shown_, std::move(result));
    // Sends the size in cells of the result now shown.
    emit previewShown(cells);
}
