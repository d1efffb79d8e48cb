// The picture import's first step: the file decoded on a worker under a progress bar.
#include "ui/PictureLoadDialog.h"

#include "storage/FileError.h"
#include "text/LocalName.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Only builds the widgets and wires the decoder's signals; decoding begins in start(), so the
// connections already exist when the first signal can arrive.
PictureLoadDialog::PictureLoadDialog(const QString &path, QWidget *parent) : QDialog(parent), path_(path)
{
    setObjectName(QStringLiteral("pictureLoad"));
    setWindowTitle(QStringLiteral("Картинка в смайлики"));
    auto *label = new QLabel(QStringLiteral("Чтение картинки «%1»…").arg(LocalName::display(QFileInfo(path).fileName())), this);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::rejected, this, &PictureLoadDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(bar_);
    layout->addWidget(buttons);
    setMinimumWidth(360);

    // The bar spans 0 to 100, so the decoder's progress values are shown as a percentage.
    connect(&decoder_, &PictureDecoder::progress, bar_, &QProgressBar::setValue);
    connect(&decoder_, &PictureDecoder::decoded, this, [this](const QImage &picture) {
        picture_ = picture;
        accept();
    });
    // Calls QDialog::reject rather than the override, so an already ended decode is not cancelled.
    // error_ is set before closing, which is how load() tells a failure from the user's cancel.
    connect(&decoder_, &PictureDecoder::failed, this, [this](const QString &text) {
        error_ = text;
        QDialog::reject();
    });
}

void PictureLoadDialog::start()
{
    decoder_.start(path_);
}

// Stops the decode before closing; error_ stays empty here, which load() reads as the user having
// stopped it.
void PictureLoadDialog::reject()
{
    decoder_.cancel();
    QDialog::reject();
}

std::optional<QImage> PictureLoadDialog::load(const QString &path, QWidget *parent)
{
    PictureLoadDialog dialog(path, parent);
    // start() runs before exec(), so a file that cannot be opened throws before the dialog ever
    // shows. exec() then runs the event loop that delivers the decoder's signals.
    dialog.start();
    if (dialog.exec() == QDialog::Accepted)
        return dialog.picture();
    // A rejection with an error text came from a failed decode; one without came from the user,
    // which gives nullopt.
    if (!dialog.error().isEmpty())
        throw FileError(dialog.error());
    return std::nullopt;
}
