// TfrmMain: files in and out: projects, the smile source, pictures, the configuration, recovery and the close.
#include "Unit1.h"
#include "Unit1_Guard.h"

#include "import/DrawingPicture.h"
#include "import/PictureCells.h"
#include "storage/FileError.h"
#include "storage/TextFile.h"
#include "text/AnsiText.h"
#include "text/LengthTexts.h"
#include "text/PostSize.h"
#include "text/SmileSource.h"
#include "ui/PictureImportDialog.h"
#include "ui/PictureLoadDialog.h"
#include "view/SideWindows.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

void TfrmMain::rebuildRecent()
{
    ui_.mnuRecent->clear();
    for (const QString &name : DrawingSession::recentFiles()) {
        QAction *open = ui_.mnuRecent->addAction(QDir::toNativeSeparators(name));
        connect(open, &QAction::triggered, this, [this, name] {
            say(QString());
            if (!QFileInfo::exists(name))
                DrawingSession::forgetRecent(name);
            openProject(name);
        });
    }
}

// Over an unsaved drawing the close waits for the answer; when it is not to close,
// nothing is saved at all, not even the configuration.
void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (unattended_) {
        event->accept();
        return;
    }
    if (!mayClose()) {
        event->ignore();
        return;
    }
    session_.closed();
    FormClose();
    sideWindows_->closing();
    event->accept();
}

void TfrmMain::closeUnattended()
{
    if (unattended_)
        return;
    unattended_ = true;
    session_.closeUnattended();
    FormClose();
    sideWindows_->closing();
    close();
    // Also out of any dialog's own loop.
    QCoreApplication::exit(0);
}

void TfrmMain::offerRecovery()
{
    guard([&] { session_.offerRecovery(); });
}

void TfrmMain::start(const QString &fileName)
{
    offerRecovery();
    if (!fileName.isEmpty())
        openProject(fileName);
}

bool TfrmMain::mayClose()
{
    bool may = false;
    guard([&] { may = session_.mayDiscard(); });
    return may;
}

// ---- Start-up and close ----

void TfrmMain::FormCreate()
{
    guard([&] {
        editor_.unrecordedGrid().ClearGrid();
        Palette.SelectSmiley(EmptyCell);
        cmdLoadCfgClick();
    });
}

void TfrmMain::FormClose()
{
    guard([&] { cmdSaveCfgClick(); });
}

// ---- Project file ----

void TfrmMain::cmdSaveClick()
{
    guard([&] { session_.saveAs(); });
}

void TfrmMain::cmdLoadClick()
{
    guard([&] { session_.load(); });
}

void TfrmMain::openProject(const QString &name)
{
    guard([&] { session_.open(name); });
}

void TfrmMain::quickSaveClick()
{
    guard([&] { session_.save(); });
}

void TfrmMain::saveAsClick()
{
    guard([&] { session_.saveAs(); });
}

namespace {

// The project file a drag carries: a single local file named *.pmp (in any case, as
// the file type matches it), or an empty name for anything else.
QString draggedProject(const QMimeData *data)
{
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return QString();
    const QString name = urls.constFirst().toLocalFile();
    return QFileInfo(name).suffix().compare(QLatin1String("pmp"), Qt::CaseInsensitive) == 0 ? name : QString();
}

} // namespace

void TfrmMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (!draggedProject(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent *event)
{
    const QString name = draggedProject(event->mimeData());
    if (name.isEmpty())
        return;
    event->acceptProposedAction();
    // After the drop has ended: the file manager is not kept waiting on an error box.
    QMetaObject::invokeMethod(this, [this, name] { openProject(name); }, Qt::QueuedConnection);
}

// ---- Smile source export ----

void TfrmMain::cmdTXTClick()
{
    guard([&] {
        postText_ = buildPostText(editor_.grid(), postCodes());
        smileSource_ = textFileBytes(postText_);
        const FileDialogOptions options{QStringLiteral("Save smile source..."), QStringLiteral("Text file (*.txt)"),
                                        QStringLiteral("txt")};
        const auto name = prompts_->saveFileName(this, options, session_.dialogStart(FileDialog::Text));
        if (!name)
            return;
        session_.chose(FileDialog::Text, *name);
        writeSmileSource(*name, smileSource_);
        say(QStringLiteral("Записано: ") + QFileInfo(*name).fileName());
    });
}

void TfrmMain::cmdBufferClick()
{
    guard([&] {
        postText_ = buildPostText(editor_.grid(), postCodes());
        smileSource_ = textFileBytes(postText_);
        // An empty text replaces the clipboard too, so nothing stale is pasted as the drawing.
        QGuiApplication::clipboard()->setText(postText_);
        say(QStringLiteral("Скопировано: ") + LengthTexts::counted(postText_.size(), LengthTexts::Characters));
    });
}

// ---- Configuration ----

void TfrmMain::cmdLoadCfgClick()
{
    guard([&] { configStore_.load(ConfigRecord, Palette); });
}

// Another program holding the conf folder's lock is waited for a moment; then the user
// chooses to try again or to leave the codes unsaved (nobody is asked at a shutdown).
void TfrmMain::cmdSaveCfgClick()
{
    guard([&] {
        for (;;) {
            try {
                configStore_.save(ConfigRecord, Palette);
                return;
            } catch (const ConfigBusy &busy) {
                if (unattended_ || prompts_->askConfigBusy(this, busy.folder()) == ConfigBusyAnswer::Skip)
                    return;
            }
        }
    });
}

// ---- Pictures and parts of the text ----

void TfrmMain::importPictureClick()
{
    guard([&] {
        // The picture lands with its top-left on the selection's: a cell of the drawing.
        const QPoint topLeft = commandCells().topLeft();
        if (!inGrid(topLeft)) {
            say(QStringLiteral("Картинке некуда лечь: клетка (%1, %2) за краем рисунка").arg(topLeft.x()).arg(topLeft.y()));
            return;
        }
        const FileDialogOptions options{QStringLiteral("Картинка в смайлики"),
                                        QStringLiteral("Картинки (*.png *.jpg *.jpeg *.gif *.bmp *.webp);;Все файлы (*)"),
                                        QString()};
        const auto name = prompts_->openFileName(this, options, session_.dialogStart(FileDialog::Picture));
        if (!name)
            return;
        session_.chose(FileDialog::Picture, *name);
        // Read on a worker under a progress bar: the window answers meanwhile.
        const std::optional<QImage> picture = PictureLoadDialog::load(*name, this);
        if (!picture)
            return;
        PictureImportDialog dialog(*picture, importCandidates(), topLeft, this, Palette.CurrentSmiley());
        const auto post = std::make_shared<const PostSnapshot>(editor_.grid(), Palette, sets_, textLimit());
        dialog.setPostMeasure([post](const std::vector<CellValue> &writes) { return post->sizeWith(writes); });
        if (dialog.exec() != QDialog::Accepted)
            return;
        editor_.writeCells(placedCells(dialog.cells(), topLeft));
    });
}

void TfrmMain::exportPictureClick()
{
    guard([&] {
        if (!hasExportedArea(QStringLiteral("Нечего экспортировать: первая клетка пуста")))
            return;
        const std::optional<int> scale = prompts_->pictureScale(this);
        if (!scale)
            return;
        const FileDialogOptions options{QStringLiteral("Экспорт картинки"), QStringLiteral("PNG (*.png)"),
                                        QStringLiteral("png")};
        const auto name = prompts_->saveFileName(this, options, session_.dialogStart(FileDialog::PictureExport));
        if (!name)
            return;
        session_.chose(FileDialog::PictureExport, *name);
        writePngFile(*name, drawingPicture(editor_.grid(), cellPictures(Palette, looks_, editor_.grid()), *scale));
        say(QStringLiteral("Записано: ") + QFileInfo(*name).fileName());
    });
}

void TfrmMain::copyPictureClick()
{
    guard([&] {
        if (!hasExportedArea(QStringLiteral("Нечего копировать: первая клетка пуста")))
            return;
        const QImage picture = drawingPicture(editor_.grid(), cellPictures(Palette, looks_, editor_.grid()), 1);
        QGuiApplication::clipboard()->setImage(picture);
        say(QStringLiteral("Скопировано: картинка %1 × %2").arg(picture.width()).arg(picture.height()));
    });
}

bool TfrmMain::hasExportedArea(const QString &otherwise)
{
    if (!exportedArea(editor_.grid()).isEmpty())
        return true;
    say(otherwise);
    return false;
}

