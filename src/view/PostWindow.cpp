// The post window: the post view filling a top-level window.
#include "view/PostWindow.h"

#include <QVBoxLayout>

PostWindow::PostWindow(TProjectGrid &grid, TSmileyPalette &palette, QWidget *parent)
    : QWidget(parent, Qt::Window), view_(new PostView(grid, palette, this))
{
    setObjectName(QStringLiteral("frmPost"));
    setWindowTitle(QStringLiteral("Сообщение"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    resize(640, 480);
}
