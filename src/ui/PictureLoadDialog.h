// The dialog shown while a picture to import is read: its progress and "Отмена", the
// window staying responsive meanwhile.
#pragma once

#include "import/PictureDecoder.h"

#include <QDialog>
#include <QImage>
#include <QString>

#include <optional>

class QLabel;
class QProgressBar;

class PictureLoadDialog : public QDialog {
    Q_OBJECT

public:
    // The picture at path, decoded on a worker while this modal dialog shows how far it
    // got; nullopt when the user stopped it ("Отмена", Escape or the close box). A file
    // that cannot be opened rises as FileError before any dialog shows, a picture that
    // cannot be decoded as FileError after it closed.
    static std::optional<QImage> load(const QString &path, QWidget *parent = nullptr);

    explicit PictureLoadDialog(const QString &path, QWidget *parent = nullptr);

    // Starts the decode (FileError when the file cannot be opened); the dialog closes
    // itself when it ends: accepted with the picture, or rejected with an error text.
    void start();
    const QImage &picture() const { return picture_; }
    const QString &error() const { return error_; }

    void reject() override;

private:
    QString path_;
    PictureDecoder decoder_;
    QProgressBar *bar_;
    QImage picture_;
    QString error_;
};
