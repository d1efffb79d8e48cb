// The set window: filters over the set's items, a list view in icon mode, the fill row.
#include "view/SetWindow.h"

#include "view/PictureLoader.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Used both as the list's grid size and as the delegate's size hint, so every item takes the same
// square place and the list can lay rows out without asking each item.
constexpr int Cell = 24; // an item's place in the grid: its 16-pixel picture and room

// The picture as the list shows it: at most a cell's size, scaled down smoothly once.
QImage fitted(const QImage &picture)
{
    // Only pictures larger than a cell on either side are scaled, keeping their shape: 32×20
    // becomes 16×10, while a 12×12 picture is returned as it is and never enlarged.
    if (picture.width() > CellPixels || picture.height() > CellPixels)
        return picture.scaled(CellPixels, CellPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

// Each item as its picture centred on a white cell, as the drawing shows it, the current
// one framed in the selection's colour: no text, no style's item frame, nothing scaled
// or converted, so a page of hundreds paints at once.
class PictureDelegate : public QAbstractItemDelegate {
public:
    using QAbstractItemDelegate::QAbstractItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The highlight fills the whole item place and the white cell is painted over its centre,
        // so a selected item shows a frame of (Cell − CellPixels − 4) / 2 pixels of highlight on
        // each side.
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.highlight());
        const QRect cell = QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(CellPixels + 4, CellPixels + 4),
                                               option.rect);
        painter->fillRect(cell, Qt::white);
        // A null picture means the row is still waiting for its picture, and only the white cell
        // is drawn.
        const QImage picture = index.data(Qt::DecorationRole).value<QImage>();
        if (!picture.isNull())
            painter->drawImage(QStyle::alignedRect(option.direction, Qt::AlignCenter, picture.size(), cell).topLeft(),
                               picture);
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {Cell, Cell}; }
};

} // namespace

void SetItemsModel::show(std::shared_ptr<const SmileySet> set, const QString &group, const QString &search, bool hidden)
{
    // The reset brackets the whole rebuild so attached views drop their rows and selection at once
    // rather than row by row.
    beginResetModel();
    set_ = std::move(set);
    items_.clear();
    if (set_) {
        // The search is trimmed, so " ok " looks for "ok" and matches a code such as ":OK:"; an
        // empty needle lets every item that passes the group and hidden tests through.
        const QString needle = search.trimmed();
        for (int i = 0; i < set_->size(); ++i) {
            const SetItem &item = set_->item(i);
            // An empty group means no group filter; a hidden item passes only when hidden is set.
            if ((item.hidden && !hidden) || (!group.isEmpty() && item.group != group))
                continue;
            const bool found = needle.isEmpty() || item.title.contains(needle, Qt::CaseInsensitive)
                               || std::any_of(item.codes.begin(), item.codes.end(), [&](const QString &code) {
                                      return code.contains(needle, Qt::CaseInsensitive);
                                  });
            if (found)
                items_.push_back(i);
        }
    }
    // One null picture per shown row, so the row number indexes both vectors and each picture is
    // fetched again when first asked for; a null set leaves zero rows.
    pictures_.assign(items_.size(), QImage());
    endResetModel();
}

void SetItemsModel::picturesArrived()
{
    // One notice for the rows still waiting: the view repaints what it shows of them.
    const auto first = std::find_if(pictures_.begin(), pictures_.end(), [](const QImage &p) { return p.isNull(); });
    // When no row is waiting, nothing is emitted.
    if (first == pictures_.end())
        return;
    const auto last = std::find_if(pictures_.rbegin(), pictures_.rend(), [](const QImage &p) { return p.isNull(); });
    // The reverse iterator is turned into a forward row: with five rows and nulls at 1 and 3, last
    // points at row 3, rend − last is 4, minus 1 gives 3, so rows 1..3 are announced, including
    // row 2 that already had its picture.
    emit dataChanged(index(int(first - pictures_.begin())), index(int(pictures_.rend() - last - 1)), {Qt::DecorationRole});
}

int SetItemsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant SetItemsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(items_.size()))
        return {};
    const SetItem &item = set_->item(items_[size_t(index.row())]);
    switch (role) {
    case Qt::DecorationRole: {
        // Pictures are cached in the mutable vector from inside the const data call.
        QImage &picture = pictures_[size_t(index.row())];
        if (picture.isNull()) {
            const int item = items_[size_t(index.row())];
            // With a loader, nullopt means the picture is not ready yet; without one the set draws
            // it at once, so there is always a value.
            const std::optional<QImage> drawn = loader_ ? loader_->fetch(set_, item) : std::optional(set_->picture(item));
            // Nothing is cached here, so the next data call after picturesArrived fetches again.
            if (!drawn)
                return QImage(); // an empty cell until the picture arrives
            // A picture that cannot be had shows as an empty cell, and is not asked for again.
            picture = drawn->isNull() ? QImage(1, 1, QImage::Format_ARGB32_Premultiplied) : fitted(*drawn);
            if (drawn->isNull())
                picture.fill(Qt::transparent);
        }
        return picture;
    }
    case Qt::ToolTipRole: {
        const QString codes = item.codes.join(QLatin1String("  "));
        // Codes are joined by two spaces, e.g. ":)  :-)"; the title follows on a new line unless
        // it is empty or equal to that joined text.
        return item.title.isEmpty() || item.title == codes ? codes : codes + QLatin1Char('\n') + item.title;
    }
    case Qt::AccessibleTextRole:
        return item.codes.isEmpty() ? item.title : item.codes.front();
    case Qt::UserRole:
        // The item's id, read by clicks, the context menu and the fill choice.
        return item.id;
    default:
        return {};
    }
}

SetWindow::SetWindow(SetLibrary &library, PictureLoader *loader, QWidget *parent)
    : QWidget(parent, Qt::Window), library_(library), search_(new QLineEdit(this)), group_(new QComboBox(this)),
      hidden_(new QCheckBox(QStringLiteral("Скрытые"), this)), list_(new QListView(this)),
      model_(new SetItemsModel(loader, this)), fillKind_(new QComboBox(this)), fillText_(new QLineEdit(this)),
      fillItem_(new QLabel(this))
{
    setObjectName(QStringLiteral("frmSet"));
    setWindowTitle(QStringLiteral("Набор смайликов"));
    search_->setObjectName(QStringLiteral("txtSetSearch"));
    search_->setPlaceholderText(QStringLiteral("Поиск: название или код"));
    search_->setClearButtonEnabled(true);
    group_->setObjectName(QStringLiteral("cbSetGroup"));
    hidden_->setObjectName(QStringLiteral("chkSetHidden"));
    hidden_->setToolTip(QStringLiteral("Показать и скрытые смайлики набора (у эмодзи — оттенки кожи)"));
    list_->setObjectName(QStringLiteral("lstSetItems"));
    list_->setViewMode(QListView::IconMode);
    list_->setMovement(QListView::Static);
    // Adjust lays the grid out again whenever the list is resized, so items wrap to the window's
    // width.
    list_->setResizeMode(QListView::Adjust);
    list_->setUniformItemSizes(true);
    list_->setGridSize(QSize(Cell, Cell));
    list_->setIconSize(QSize(CellPixels + 4, CellPixels + 4));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The menu is built in contextMenu from the position the list reports.
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->setItemDelegate(new PictureDelegate(list_));
    // Thousands of items are placed a batch per turn of the event loop: the first page
    // shows at once.
    list_->setLayoutMode(QListView::Batched);
    list_->setBatchSize(400);
    list_->setModel(model_);
    fillKind_->setObjectName(QStringLiteral("cbSetFill"));
    // In the order of SetFill's kinds: the index is the kind.
    fillKind_->addItems({QStringLiteral("ничем"), QStringLiteral("смайликом"), QStringLiteral("текстом")});
    // Reordering the combo entries or the kinds breaks the build here rather than silently
    // swapping fills.
    static_assert(SetFill::None == 0 && SetFill::Item == 1 && SetFill::Text == 2);
    fillText_->setObjectName(QStringLiteral("txtSetFill"));
    fillText_->setPlaceholderText(QStringLiteral("например, ⬜ или ."));
    fillItem_->setObjectName(QStringLiteral("lblSetFillItem"));

    auto *filters = new QHBoxLayout;
    filters->addWidget(search_, 1);
    filters->addWidget(group_);
    filters->addWidget(hidden_);
    auto *fill = new QHBoxLayout;
    auto *fillLabel = new QLabel(QStringLiteral("Пустые клетки в тексте:"), this);
    fillLabel->setBuddy(fillKind_);
    fill->addWidget(fillLabel);
    fill->addWidget(fillKind_);
    fill->addWidget(fillText_, 1);
    fill->addWidget(fillItem_, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(list_, 1);
    layout->addLayout(fill);
    resize(420, 480);

    connect(search_, &QLineEdit::textChanged, this, &SetWindow::refilter);
    // Every filter change rebuilds the model's rows from the current set.
    connect(group_, &QComboBox::currentIndexChanged, this, &SetWindow::refilter);
    connect(hidden_, &QCheckBox::toggled, this, &SetWindow::refilter);
    connect(list_, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (model_->set())
            emit chosen(model_->set()->id, index.data(Qt::UserRole).toString());
    });
    connect(list_, &QListView::customContextMenuRequested, this, &SetWindow::contextMenu);
    // activated fires only on a user's choice, not on the setCurrentIndex in showFill, so showing
    // a set's fill never emits fillChosen.
    connect(fillKind_, &QComboBox::activated, this, &SetWindow::chooseFill);
    connect(fillText_, &QLineEdit::editingFinished, this, &SetWindow::chooseFill);
    library_.addListener(this);
    // Registered first, then filled once, so the window opens showing the current set.
    setsChanged();
}

SetWindow::~SetWindow()
{
    library_.removeListener(this);
}

void SetWindow::setsChanged()
{
    const auto set = library_.current();
    const QString group = group_->currentData().toString();
    // Blocks currentIndexChanged while the combo is rebuilt, which would otherwise refilter for
    // each clear and add; refilter runs once below.
    const QSignalBlocker blocker(group_);
    group_->clear();
    group_->addItem(QStringLiteral("Все группы"), QString());
    if (set) {
        QSet<QString> seen;
        // Groups appear in the order of their first item, each once.
        for (const SetItem &item : set->items())
            if (!item.group.isEmpty() && !seen.contains(item.group)) {
                seen.insert(item.group);
                group_->addItem(item.group, item.group);
            }
    }
    // The group shown before is kept when the new set has it; findData gives −1 otherwise, which
    // falls back to "Все группы".
    group_->setCurrentIndex(std::max(0, group_->findData(group)));
    // The first entry is "Все группы", so the combo shows only when the set has at least two real
    // groups.
    group_->setVisible(group_->count() > 2);
    setWindowTitle(QStringLiteral("Набор смайликов: ") + (set ? set->name : QString()));
    refilter();
    showFill();
}

void SetWindow::refilter()
{
    model_->show(library_.current(), group_->currentData().toString(), search_->text(), hidden_->isChecked());
}

void SetWindow::showFill()
{
    const auto set = library_.current();
    const SetFill fill = set ? set->fill : SetFill{};
    fillKind_->setCurrentIndex(int(fill.kind));
    // The text field stays visible for no fill but is editable only for a text fill.
    fillText_->setVisible(fill.kind != SetFill::Item);
    fillText_->setEnabled(fill.kind == SetFill::Text);
    fillText_->setText(fill.kind == SetFill::Text ? fill.value : QString());
    fillItem_->setVisible(fill.kind == SetFill::Item);
    // Remembered so that choosing "смайликом" with nothing selected in the list keeps the set's
    // current item.
    fillItemId_ = fill.kind == SetFill::Item ? fill.value : QString();
    const int index = set && fill.kind == SetFill::Item ? set->indexOf(fill.value) : -1;
    // The label shows the item's first code, or nothing when the id is no longer in the set or the
    // item has no codes.
    fillItem_->setText(index >= 0 && !set->item(index).codes.isEmpty() ? set->item(index).codes.front() : QString());
}

void SetWindow::chooseFill()
{
    const auto set = library_.current();
    if (!set)
        return;
    SetFill fill;
    switch (fillKind_->currentIndex()) {
    case SetFill::Text:
        fillText_->setEnabled(true);
        fillText_->setVisible(true);
        fillItem_->setVisible(false);
        // Switching to text with an empty field only focuses it and emits nothing.
        if (fillText_->text().isEmpty()) {
            fillText_->setFocus();
            return; // until something is typed
        }
        fill = {SetFill::Text, fillText_->text()};
        break;
    case SetFill::Item: {
        // The item selected in the list, else the one chosen before.
        const QModelIndex selected = list_->currentIndex();
        const QString id = selected.isValid() ? selected.data(Qt::UserRole).toString() : fillItemId_;
        if (id.isEmpty()) {
            // With no item to use, the controls are put back to the set's actual fill.
            showFill();
            return;
        }
        fill = {SetFill::Item, id};
        break;
    }
    default:
        // For "ничем" the fill stays default-constructed.
        break;
    }
    // editingFinished also fires when the text has not changed; an unchanged fill emits nothing.
    if (fill == set->fill)
        return;
    emit fillChosen(set->id, fill);
}

void SetWindow::contextMenu(QPoint at)
{
    // The list reports the position in its viewport's coordinates, which indexAt takes and which
    // is mapped to the screen below.
    const QModelIndex index = list_->indexAt(at);
    const auto set = model_->set();
    if (!index.isValid() || !set)
        return;
    const QString id = index.data(Qt::UserRole).toString();
    QMenu menu(this);
    QMenu *pin = menu.addMenu(QStringLiteral("Закрепить в слот"));
    // The sixteen of "Классический" are their own slots.
    pin->setEnabled(set->id != ClassicSetId);
    for (int slot = 0; slot < QuickItems; ++slot) {
        QAction *action = pin->addAction(QStringLiteral("Закрепить в слот %1").arg(slot + 1));
        // The set and id are captured by value, so each action emits what was under the cursor
        // when the menu opened, even if the model is reset meanwhile.
        connect(action, &QAction::triggered, this, [this, set, id, slot] { emit pinned(set->id, id, slot); });
    }
    QAction *asFill = menu.addAction(QStringLiteral("Пустые клетки — этим смайликом"));
    connect(asFill, &QAction::triggered, this, [this, set, id] { emit fillChosen(set->id, {SetFill::Item, id}); });
    // The menu runs modally here and is destroyed with its actions when this method returns.
    menu.exec(list_->viewport()->mapToGlobal(at));
}
