// "Сообщение": the post as a forum shows it, in a window of its own beside the drawing.
#pragma once

#include "view/PostView.h"

#include <QWidget>

class PostWindow : public QWidget {
    Q_OBJECT

public:
    // A top-level window (also with a parent, which only owns it) showing grid under
    // palette; both must outlive it.
    PostWindow(TProjectGrid &grid, TSmileyPalette &palette, QWidget *parent = nullptr);

    // The text's limit (0 for none): where a new part begins is marked.
    void setLimit(qint64 limit) { view_->setLimit(limit); }
    PostView *view() const { return view_; }

private:
    PostView *view_;
};
