// The post as a forum shows it: each exported line's smileys side by side with nothing
// for the cells that write nothing, down to the row that ends the text, and where the
// parts of a limited text begin. Follows every change of the drawing and the palette.
#pragma once

#include "model/ModelListener.h"
#include "model/CellLooks.h"
#include "model/ProjectGrid.h"
#include "text/PostCodes.h"
#include "model/SmileyPalette.h"

#include <QImage>
#include <QScrollArea>

#include <array>
#include <memory>
#include <vector>

class PostView : public QScrollArea, private ModelListener {
    Q_OBJECT

public:
    // A smiley's place in a line, its picture clipped to it.
    static constexpr int SlotSide = CellPixels; // 16
    // The band above a part's first smiley: a line and "Часть N".
    static constexpr int MarkHeight = 20;

    // One line of the post as laid out: the smileys from..to (exclusive) of postLines'
    // entry line, drawn from the left at top. A line a part boundary cuts is two rows.
    struct Row {
        int line;
        int from;
        int to;
        int top;
        bool operator==(const Row &o) const { return line == o.line && from == o.from && to == o.to && top == o.top; }
    };
    // Where part number part (2, 3, ...) begins: its band's top.
    struct Mark {
        int part;
        int top;
        bool operator==(const Mark &o) const { return part == o.part && top == o.top; }
    };

    // Listens to grid and palette until destroyed; both must outlive it.
    PostView(TProjectGrid &grid, TSmileyPalette &palette, QWidget *parent = nullptr);
    ~PostView() override;

    // Items of library's sets and the current set's fill count from now on, drawn with
    // looks; both must outlive the view.
    void showItems(SetLibrary &library, const CellLooks &looks);

    // The text's limit (0 for none): parts are marked only under one.
    void setLimit(qint64 limit);
    qint64 limit() const { return limit_; }

    // The post as laid out now, as data: postLines(grid, palette), each row of it, and
    // the part marks.
    const std::vector<std::vector<int>> &lines() const { return lines_; }
    const std::vector<Row> &rows() const { return rows_; }
    const std::vector<Mark> &marks() const { return marks_; }
    // The size of the whole post in pixels.
    QSize postSize() const { return postSize_; }

    // Lays the post out again now if anything changed. Changes are followed once the
    // event loop has handled the events of the moment, so a stroke of many moves costs
    // one layout; nothing runs while nothing changes.
    void follow();

    // Draws the area (post pixels) of the post.
    void paintPost(QPainter &painter, const QRect &area) const;

protected:
    // A new background colour: the pictures are drawn over it again.
    void changeEvent(QEvent *event) override;

private:
    void cellsChanged(const CellsChange &) override { changed(); }
    void cellsReplaced() override { changed(); }
    void codeChanged(int) override { changed(); }
    void pictureChanged(int i) override;
    void setsChanged() override;
    void currentSetChanged() override { setsChanged(); }
    void picturesArrived() override { changed(); }
    void changed();
    // The picture of a value in the post: a smiley's, an item's, or the fill's.
    const QImage *pictureOf(SmileyIndex value) const;
    void layOut();
    void preparePicture(int i);

    TProjectGrid &grid_;
    TSmileyPalette &palette_;
    std::unique_ptr<PostCodes> codes_;
    SetLibrary *library_ = nullptr;
    const CellLooks *looks_ = nullptr;
    SmileyIndex fillItem_ = EmptyCell; // the fill's item, or EmptyCell for a typed fill
    qint64 limit_ = 0;
    bool pending_ = false;
    std::array<QImage, SmileyCount> pictures_; // clipped to a slot, over the background
    std::vector<std::vector<int>> lines_;
    std::vector<Row> rows_;
    std::vector<Mark> marks_;
    QSize postSize_;
    QWidget *canvas_;
};
