// TfrmMain: placeholder until the window is built.
#include "Unit1.h"

#include <QCloseEvent>

TfrmMain::TfrmMain(std::unique_ptr<Prompts> prompts, QWidget *parent)
    : QWidget(parent), prompts_(std::move(prompts))
{
    setWindowTitle(QStringLiteral("Pelmora: Plenary Edition"));
    setFixedSize(643, 455);
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::closeEvent(QCloseEvent *event)
{
    event->accept();
}
