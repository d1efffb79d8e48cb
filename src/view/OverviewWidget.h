// The whole drawing at a glance: every cell a small square of its smiley's mean colour,
// with the view's rectangle on it. Repaints only what the drawing reports changed.
#pragma once

#include "model/CellLooks.h"
#include "model/ModelListener.h"
#include "model/ProjectGrid.h"
#include "model/SmileyPalette.h"
#include "view/ViewCells.h"

#include <QImage>
#include <QWidget>

#include <array>

// The colour a cell showing picture looks like from afar: the mean of its pixels as
// drawn, the key colour's pixels counting as the white behind them. White for an empty
// picture.
QRgb meanColourOf(const SmileyPicture &picture);

class OverviewWidget : public QWidget, private ModelListener {
    Q_OBJECT

public:
    // Each cell's side in pixels.
    static constexpr int CellSide = 2;
    static constexpr int Side = GridSize * CellSide; // 200

    // Listens to grid and palette until destroyed; both must outlive it.
    OverviewWidget(TProjectGrid &grid, TSmileyPalette &palette, QWidget *parent = nullptr);
    ~OverviewWidget() override;

    QSize sizeHint() const override { return {Side, Side}; }

    // Cells holding items of library's sets take looks' colours from now on; both must
    // outlive the widget.
    void showItems(SetLibrary &library, const CellLooks &looks);

    // The view's top-left grid cell: where its 25 x 25 rectangle is drawn.
    void setViewOrigin(ViewOrigin origin);
    ViewOrigin viewOrigin() const { return origin_; }

    // The origin that centres the view on a grid cell, within the scroll range.
    static ViewOrigin originCentredOn(QPoint cell);

signals:
    // A click or drag asks the view to move there.
    void originRequested(ViewOrigin origin);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void cellsChanged(const CellsChange &change) override;
    void cellsReplaced() override;
    void pictureChanged(int i) override;
    void setsChanged() override { cellsReplaced(); }
    void picturesArrived() override { cellsReplaced(); }

    // Recolours the cells of rect (grid cells within the grid) from the drawing.
    void recolour(QRect cells);
    QRect viewFrame() const;
    void request(QPoint pixel);

    TProjectGrid &grid_;
    TSmileyPalette &palette_;
    std::array<QRgb, SmileyCount> colours_{};
    SetLibrary *library_ = nullptr;
    const CellLooks *looks_ = nullptr;
    QImage cells_; // one pixel per grid cell
    ViewOrigin origin_;
    ViewOrigin lastRequest_{-1, -1};
};
