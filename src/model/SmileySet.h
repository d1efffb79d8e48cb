// A set of smileys as one value: a forum's pack, the emoji, or the sixteen of the conf folder.
#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

// One smiley of a set. Cells and files name it by its set's id and its own, never by its
// position, so a set may grow, shrink or be sorted without changing a drawing.
struct SetItem {
    QString id;
    // At least one, none empty: the first is what the export writes, a paste reads every one.
    QStringList codes;
    QString title;
    QString group;
    // Left out of the set window and the picture import, still drawn, written and read.
    bool hidden = false;
};

// The pictures of a set's items, by the item's position in its set. Thread-safe: the
// picture import asks from a worker.
class ItemPictures {
public:
    virtual ~ItemPictures() = default;
    // The item's picture: at most CellPixels wide and high, ARGB32 premultiplied with its
    // transparency, or null when it cannot be had (the cell then draws as a missing item).
    virtual QImage picture(int index) const = 0;
    // The picture if it can be had at once; null while it would have to be drawn first
    // (then picture() draws it, best on a worker). The same as picture() for a set whose
    // pictures are at hand.
    virtual QImage readyPicture(int index) const { return picture(index); }
    // The item drawn for a cell of side pixels, side above CellPixels, when the set can draw
    // it sharper than its picture scaled up (the emoji, from their font); null otherwise.
    virtual QImage sharpPicture(int /*index*/, int /*side*/) const { return {}; }
};

// Pictures held in memory, as a pack's are once read.
class StoredPictures : public ItemPictures {
public:
    explicit StoredPictures(std::vector<QImage> pictures) : pictures_(std::move(pictures)) {}
    QImage picture(int index) const override
    {
        return index >= 0 && size_t(index) < pictures_.size() ? pictures_[size_t(index)] : QImage();
    }

private:
    std::vector<QImage> pictures_;
};

// What an empty cell writes in the export while the set is the current one.
struct SetFill {
    enum Kind { None, Item, Text };
    Kind kind = None;
    QString value; // the item's id, or the text
    friend bool operator==(const SetFill &a, const SetFill &b) { return a.kind == b.kind && a.value == b.value; }
};

// The palette's slots: a set shows sixteen of its items there.
constexpr int QuickItems = 16;

// The built-in sets' ids; an imported set's id is its folder's name.
inline const QString ClassicSetId = QStringLiteral("classic");
inline const QString EmojiSetId = QStringLiteral("emoji");

class SmileySet {
public:
    QString id;
    QString name;
    SetFill fill;
    // Item ids; an empty one leaves its slot blank.
    std::array<QString, QuickItems> quick;
    // Null for a set without pictures (every item then draws as missing).
    std::shared_ptr<const ItemPictures> pictures;

    const std::vector<SetItem> &items() const { return items_; }
    int size() const { return int(items_.size()); }
    const SetItem &item(int index) const { return items_[size_t(index)]; }
    // Appends item; its id must be new to the set.
    void addItem(SetItem item)
    {
        ids_.insert(item.id, int(items_.size()));
        items_.push_back(std::move(item));
    }
    // Replaces the codes of the item at index (its id stays).
    void setCodes(int index, QStringList codes) { items_[size_t(index)].codes = std::move(codes); }
    // The position of the item with this id, or -1.
    int indexOf(const QString &itemId) const { return ids_.value(itemId, -1); }
    QImage picture(int index) const { return pictures ? pictures->picture(index) : QImage(); }

private:
    std::vector<SetItem> items_;
    QHash<QString, int> ids_;
};
