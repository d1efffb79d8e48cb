// The palette's controls and what they show.
#include "view/PaletteView.h"

#include "platform/PictureButton.h"
#include "view/PictureLoader.h"
#include "text/AnsiText.h"

#include <QGroupBox>
#include <QLabel>

namespace {

// A code is shown exactly as typed: one that happens to look like markup, such as a
// forum's "<b>", must not be rendered as markup by the tooltip.
QString codeToolTip(const QString &code)
{
    // Text that might be rich text is escaped and kept with its white space; any other code is
    // used unchanged.
    return Qt::mightBeRichText(code) ? Qt::convertFromPlainText(code, Qt::WhiteSpacePre) : code;
}

PictureButton *imageControl(QWidget *parent, const QString &name, const QRect &geometry)
{
    // The box becomes its parent and owns it.
    auto *image = new PictureButton(parent);
    image->setObjectName(name);
    image->setGeometry(geometry);
    return image;
}

} // namespace

PaletteView::PaletteView(QGroupBox &box, TSmileyPalette &palette, SetLibrary &library, const CellLooks &looks,
                         PictureLoader *loader)
    : QObject(&box), palette_(palette), library_(library), looks_(looks), loader_(loader)
{
    for (int i = 0; i < QuickItems; ++i) {
        // Four controls to a row, 40 pixels apart across and 32 down; slot 5 sits at (53, 53).
        // Their names count from 1.
        PictureButton *image =
            imageControl(&box, QStringLiteral("img%1").arg(i + 1), {13 + 40 * (i % 4), 21 + 32 * (i / 4), 20, 20});
        image->setHandCursor(true);
        connect(image, &PictureButton::clicked, this, [this, i] { emit clicked(i); });
        connect(image, &PictureButton::doubleClicked, this, [this, i] { emit doubleClicked(i); });
        images_[size_t(i)] = image;
    }
    zero_ = imageControl(&box, QStringLiteral("Zero"), {13, 149, 20, 20});
    // The eraser button and the current-smiley button both start with the eraser's picture.
    zero_->setPicture(TSmileyPalette::eraserPicture(), false);
    zero_->setHandCursor(true);
    zero_->setToolTip(QStringLiteral("Очистить"));
    connect(zero_, &PictureButton::clicked, this, &PaletteView::zeroClicked);
    label_ = new QLabel(QStringLiteral("Текущий:"), &box);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->move(80, 152);
    label_->adjustSize();
    current_ = imageControl(&box, QStringLiteral("Cur"), {133, 149, 20, 20});
    current_->setPicture(TSmileyPalette::eraserPicture(), false);
    // Slots are filled before the listeners are added, so nothing is reported while the view is
    // half built.
    for (int i = 0; i < QuickItems; ++i)
        showSlot(i);
    palette_.addListener(this);
    library_.addListener(this);
}

PaletteView::~PaletteView()
{
    library_.removeListener(this);
    palette_.removeListener(this);
}

bool PaletteView::classic() const
{
    // There is no chosen set, or the chosen set is the classic one.
    return library_.currentId().isEmpty() || library_.currentId() == ClassicSetId;
}

SmileyIndex PaletteView::valueOf(int slot) const
{
    if (classic())
        return slot;
    const auto set = library_.current();
    const QString &id = set->quick[size_t(slot)];
    // A blank quick entry, and an id that the set no longer holds, both write EmptyCell.
    return id.isEmpty() || set->indexOf(id) < 0 ? EmptyCell : CellItems::valueOf({set->id, id});
}

int PaletteView::slotOf(SmileyIndex value) const
{
    // EmptyCell is never looked up, so the eraser frames no slot. If a value sits in two slots,
    // the first one wins.
    if (value == EmptyCell)
        return -1;
    for (int i = 0; i < QuickItems; ++i)
        if (valueOf(i) == value)
            return i;
    return -1;
}

std::optional<SetLibrary::Found> PaletteView::itemIn(int slot) const
{
    if (classic()) {
        // For the classic set the slot number is used directly as the item's index; without that
        // set there is no item.
        if (const auto set = library_.set(ClassicSetId))
            return SetLibrary::Found{set, slot};
        return std::nullopt;
    }
    const auto set = library_.current();
    const int index = set->indexOf(set->quick[size_t(slot)]);
    return index < 0 ? std::nullopt : std::optional(SetLibrary::Found{set, index});
}

QString PaletteView::describe(SmileyIndex value) const
{
    // Smileys are numbered from 1 in the text, and their codes are converted from the palette's
    // ANSI text to Unicode.
    if (isSmiley(value))
        return QStringLiteral("%1: %2").arg(value + 1).arg(AnsiText::toUnicode(palette_.Code(value)));
    if (value == EmptyCell)
        return QStringLiteral("Ластик");
    if (const auto found = library_.find(value)) {
        const SetItem &item = found->item();
        // An item with no codes is named by its title.
        return item.codes.isEmpty() ? item.title : item.codes.front();
    }
    return QStringLiteral("Нет на этой машине");
}

void PaletteView::showSlot(int slot)
{
    PictureButton *image = images_[size_t(slot)];
    // In classic mode the slot shows the palette's own picture and code.
    if (classic()) {
        image->setPicture(palette_.Picture(slot), true);
        const QString code = AnsiText::toUnicode(palette_.Code(slot));
        image->setToolTip(codeToolTip(code));
        // Assistive technology reads the tooltip's markup as text; it gets the code itself.
        image->setAccessibleDescription(code);
        return;
    }
    const auto found = itemIn(slot);
    // A slot with no item is cleared fully, so that nothing from the set shown before is left in
    // it.
    if (!found) {
        image->setPicture(QImage(), false);
        image->setToolTip(QString());
        image->setAccessibleDescription(QString());
        return;
    }
    // A picture still being drawn shows once it arrives.
    const std::optional<QImage> picture =
        loader_ ? loader_->fetch(found->set, found->index) : std::optional(found->set->picture(found->index));
    image->setPicture(picture.value_or(QImage()), false);
    const SetItem &item = found->item();
    const QString code = item.codes.isEmpty() ? QString() : item.codes.front();
    // The title is added after a dash only when it is not empty and differs from the code.
    image->setToolTip(codeToolTip(item.title.isEmpty() || item.title == code ? code : code + QStringLiteral(" — ") + item.title));
    image->setAccessibleDescription(code);
}

void PaletteView::showCurrent()
{
    const SmileyIndex current = palette_.CurrentSmiley();
    const int slot = slotOf(current);
    for (int i = 0; i < QuickItems; ++i)
        images_[size_t(i)]->setFramed(i == slot);
    // The eraser button is framed exactly when the eraser is current.
    zero_->setFramed(current == EmptyCell);
    // "Текущий:" shows a copy of the picture as it is now: a picture replaced later leaves it.
    if (isSmiley(current) || current == EmptyCell)
        current_->setPicture(palette_.CurrentPicture(), false);
    else
        current_->setPicture(looks_.tile(current), false);
}

void PaletteView::pictureChanged(int i)
{
    // Pictures and codes from the palette appear in slots only in classic mode; indices outside
    // the sixteen slots are ignored.
    if (classic() && i >= 0 && i < QuickItems)
        showSlot(i);
}

void PaletteView::codeChanged(int i)
{
    if (classic() && i >= 0 && i < QuickItems)
        showSlot(i);
}

void PaletteView::currentSmileyChanged(int)
{
    showCurrent();
}

void PaletteView::setsChanged()
{
    // Every slot is shown again and the frames are redone, because the same current value may now
    // sit in another slot or in none.
    for (int i = 0; i < QuickItems; ++i)
        showSlot(i);
    const SmileyIndex current = palette_.CurrentSmiley();
    for (int i = 0; i < QuickItems; ++i)
        images_[size_t(i)]->setFramed(i == slotOf(current));
}
