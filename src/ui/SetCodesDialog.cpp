// The set's codes table: a model over the set's items, pictures that take time drawn on
// a worker a batch at a time, the shared codes counted again after every edit.
#include "ui/SetCodesDialog.h"

#include "model/SetCode.h"

#include <QDialogButtonBox>
#include <QFutureWatcher>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <utility>

// pictures_ holds one null slot per item until drawn. codes_ holds the editable first code of each
// row, empty when the item has none. countCodes fills uses_ before any view asks for colours.
SetCodesModel::SetCodesModel(std::shared_ptr<const SmileySet> set, bool editable, QObject *parent)
    : QAbstractTableModel(parent), set_(std::move(set)), editable_(editable), pictures_(size_t(set_->size()))
{
    codes_.reserve(size_t(set_->size()));
    for (const SetItem &item : set_->items())
        codes_.push_back(item.codes.isEmpty() ? QString() : item.codes.front());
    countCodes();
}

// A flat table: indexes below the top level have no rows or columns.
int SetCodesModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : set_->size(); }

int SetCodesModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : Columns; }

QVariant SetCodesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case PictureColumn: return QStringLiteral("Смайлик");
    case TitleColumn: return QStringLiteral("Название");
    case CodeColumn: return QStringLiteral("Код");
    case OtherCodesColumn: return QStringLiteral("Другие коды");
    default: return {};
    }
}

Qt::ItemFlags SetCodesModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable_ && index.column() == CodeColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant SetCodesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const SetItem &item = set_->item(row);
    switch (index.column()) {
    case PictureColumn:
        if (role == Qt::DecorationRole) {
            // The picture is looked for in three places, in order: the model's cache, then what
            // the set already has ready, and otherwise the row is queued in waiting_. One
            // zero-delay timer then draws every row queued during the same paint in a single
            // batch. Until then the cell shows no picture.
            QImage &picture = pictures_[size_t(row)];
            if (picture.isNull() && set_->pictures)
                picture = set_->pictures->readyPicture(row);
            if (!picture.isNull())
                return QPixmap::fromImage(picture);
            // The waiting_ check keeps a row already queued or being drawn from being queued
            // again.
            if (set_->pictures && !waiting_.contains(row)) {
                waiting_.insert(row);
                if (!drawScheduled_) {
                    drawScheduled_ = true;
                    QTimer::singleShot(0, const_cast<SetCodesModel *>(this), &SetCodesModel::drawWaiting);
                }
            }
        }
        return {};
    case TitleColumn:
        if (role == Qt::DisplayRole)
            return item.hidden ? item.title + QStringLiteral(" (скрыт)") : item.title;
        return {};
    case CodeColumn:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return code(row);
        // A row whose own code another row also uses is drawn red and explains why in its tooltip.
        if (role == Qt::ForegroundRole && shared(row))
            return QBrush(Qt::red);
        if (role == Qt::ToolTipRole && shared(row))
            return QStringLiteral("Такой код уже есть у другого смайлика");
        return {};
    case OtherCodesColumn:
        if (role == Qt::DisplayRole)
            return QStringList(item.codes.mid(1)).join(QStringLiteral("   "));
        return {};
    default: return {};
    }
}

bool SetCodesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!editable_ || role != Qt::EditRole || index.column() != CodeColumn)
        return false;
    const QString typed = value.toString();
    // Refused text returns false, which leaves codes_ and the view unchanged.
    if (!validSetCode(typed))
        return false;
    codes_[size_t(index.row())] = typed;
    // One edit can start or end sharing for rows other than this one, so all counts are rebuilt.
    countCodes();
    // Sharing may have begun or ended for any row.
    emit dataChanged(this->index(0, CodeColumn), this->index(rowCount() - 1, CodeColumn));
    return true;
}

// uses_ maps each code to the number of rows having it. The QSet means a row listing one code
// twice counts once and is never shared with itself. Example: row A has "x" and other code "y",
// row B has "y". Then y counts 2, so B is red. A is not red, since shared() looks only at a row's
// own first code.
void SetCodesModel::countCodes()
{
    uses_.clear();
    for (int row = 0; row < set_->size(); ++row) {
        QSet<QString> own{code(row)};
        for (const QString &other : set_->item(row).codes.mid(1))
            own.insert(other);
        for (const QString &each : std::as_const(own))
            ++uses_[each];
    }
}

// The empty code is never reported as shared, however many rows lack a code.
bool SetCodesModel::shared(int row) const { return !code(row).isEmpty() && uses_.value(code(row)) > 1; }

// Returns null when every row's first code is unchanged. The set is copied only at the first row
// that differs. The typed code moves to the front and is removed from its old place. Example:
// codes ["a","b"] with "b" typed become ["b","a"].
std::shared_ptr<SmileySet> SetCodesModel::changed() const
{
    std::shared_ptr<SmileySet> edited;
    for (int row = 0; row < set_->size(); ++row) {
        const QStringList &codes = set_->item(row).codes;
        if (!codes.isEmpty() && codes.front() == code(row))
            continue;
        if (!edited)
            edited = std::make_shared<SmileySet>(*set_);
        QStringList now = codes;
        now.removeAll(code(row));
        now.prepend(code(row));
        edited->setCodes(row, now);
    }
    return edited;
}

void SetCodesModel::drawWaiting()
{
    // The flag is cleared first, so rows asked for while this batch draws schedule a batch of
    // their own. rows is a snapshot, and results come back in the same order.
    drawScheduled_ = false;
    std::vector<int> rows(waiting_.cbegin(), waiting_.cend());
    auto *watcher = new QFutureWatcher<std::vector<QImage>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, rows] {
        // The watcher is parented to the model and deleted once its result is read. Only rows that
        // got a picture are announced, which makes the view ask data() again.
        const std::vector<QImage> drawn = watcher->result();
        watcher->deleteLater();
        for (size_t k = 0; k < rows.size(); ++k) {
            waiting_.remove(rows[k]);
            pictures_[size_t(rows[k])] = drawn[k];
            if (!drawn[k].isNull())
                emit dataChanged(index(rows[k], PictureColumn), index(rows[k], PictureColumn), {Qt::DecorationRole});
        }
    });
    // The worker keeps the set alive; a picture that cannot be had stays null for good
    // (waiting_ keeps its row, so it is not asked for again).
    watcher->setFuture(QtConcurrent::run([set = set_, rows] {
        // Runs on the thread pool and works only on its own copies of the set pointer and the
        // rows.
        std::vector<QImage> drawn;
        drawn.reserve(rows.size());
        for (const int row : rows)
            drawn.push_back(set->picture(row));
        return drawn;
    }));
}

SetCodesDialog::SetCodesDialog(std::shared_ptr<const SmileySet> set, bool editable, QWidget *parent)
    : QDialog(parent), model_(new SetCodesModel(set, editable, this)), table_(new QTableView(this)),
      duplicates_(new QLabel(this))
{
    setObjectName(QStringLiteral("dlgSetCodes"));
    setWindowTitle(QStringLiteral("Коды смайликов: ") + set->name);
    table_->setObjectName(QStringLiteral("tblSetCodes"));
    table_->setModel(model_);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are a fixed CellPixels plus 6 high and icons CellPixels square, so every picture fits
    // its row.
    table_->verticalHeader()->setDefaultSectionSize(CellPixels + 6);
    table_->setIconSize(QSize(CellPixels, CellPixels));
    // AnyKeyPressed lets typing start an edit. Together with the current index set below on the
    // first row's code, typing at once edits a code.
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    table_->horizontalHeader()->setSectionResizeMode(SetCodesModel::PictureColumn, QHeaderView::Fixed);
    table_->setColumnWidth(SetCodesModel::PictureColumn, 64);
    table_->setColumnWidth(SetCodesModel::TitleColumn, 220);
    table_->setColumnWidth(SetCodesModel::CodeColumn, 140);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setCurrentIndex(model_->index(0, SetCodesModel::CodeColumn));
    // The model changes after each edit and each drawn picture; the count of shared codes is
    // refreshed then.
    connect(model_, &QAbstractItemModel::dataChanged, this, &SetCodesDialog::showDuplicates);

    duplicates_->setObjectName(QStringLiteral("lblDuplicates"));
    QPalette red = duplicates_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    duplicates_->setPalette(red);
    duplicates_->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(editable ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                                  : QDialogButtonBox::Close,
                                         this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    if (!editable) {
        auto *note = new QLabel(QStringLiteral("Код эмодзи — само эмодзи: его понимает любой чат."), this);
        note->setObjectName(QStringLiteral("lblCodesNote"));
        layout->addWidget(note);
    }
    layout->addWidget(table_);
    layout->addWidget(duplicates_);
    layout->addWidget(buttons);
    resize(620, 480);
    // Shows codes already shared when the dialog opens, before any edit.
    showDuplicates();
}

QString SetCodesDialog::duplicatesText() const
{
    // Counts rows, not distinct codes: two rows both with "x" give 2.
    int shared = 0;
    for (int row = 0; row < model_->rowCount(); ++row)
        shared += model_->shared(row);
    if (shared == 0)
        return {};
    return QStringLiteral("Одинаковый код у нескольких смайликов: %1").arg(shared);
}

void SetCodesDialog::showDuplicates()
{
    duplicates_->setText(duplicatesText());
    // Hidden while nothing is shared, so the label takes no space.
    duplicates_->setVisible(!duplicates_->text().isEmpty());
}
