// The palette: the current set's sixteen quick items as image controls, the eraser and
// the current smiley, following the palette and the sets as they change.
#pragma once

#include "model/CellLooks.h"
#include "model/ModelListener.h"
#include "model/SetLibrary.h"
#include "model/SmileyPalette.h"

#include <QObject>

#include <array>

class PictureButton;
class QGroupBox;
class QLabel;

class PaletteView : public QObject, private ModelListener {
    Q_OBJECT

public:
    // Places its controls in box (img1..img16, Zero, Label1, Cur, where the window's
    // layout has them) and listens to palette and library until destroyed; all three, and
    // looks, must outlive it.
    PaletteView(QGroupBox &box, TSmileyPalette &palette, SetLibrary &library, const CellLooks &looks,
                class PictureLoader *loader = nullptr);
    ~PaletteView() override;

    PictureButton *image(int slot) const { return images_[size_t(slot)]; }
    PictureButton *zero() const { return zero_; }
    PictureButton *current() const { return current_; }
    QLabel *currentLabel() const { return label_; }

    // What slot (0..15) of the current set writes: for "Классический" the slot itself,
    // else its quick item's value; EmptyCell for a blank slot.
    SmileyIndex valueOf(int slot) const;
    // The slot showing value in the current set, or -1.
    int slotOf(SmileyIndex value) const;
    // The current set's item in slot, if any (for "Классический" as well).
    std::optional<SetLibrary::Found> itemIn(int slot) const;

    // A smiley as the status bar names it: "7: Wink" (its slot and code), or for an item
    // of another set its first code (or title), "Ластик" for the eraser.
    QString describe(SmileyIndex value) const;
    // Frames the current smiley's slot and shows a copy of its picture in "Текущий:".
    void showCurrent();

signals:
    void clicked(int slot);
    void doubleClicked(int slot);
    void zeroClicked();

private:
    void pictureChanged(int i) override;
    void codeChanged(int i) override;
    void currentSmileyChanged(int) override;
    void setsChanged() override;
    void currentSetChanged() override { setsChanged(); }
    void picturesArrived() override { setsChanged(); }

    bool classic() const;
    void showSlot(int slot);

    TSmileyPalette &palette_;
    SetLibrary &library_;
    const CellLooks &looks_;
    class PictureLoader *loader_;
    std::array<PictureButton *, QuickItems> images_{};
    PictureButton *zero_ = nullptr;
    PictureButton *current_ = nullptr;
    QLabel *label_ = nullptr;
};
