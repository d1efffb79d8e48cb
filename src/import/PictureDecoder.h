// A picture to import decoded on a worker thread, with its progress and a way to stop it.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QSemaphore;

// start() opens and checks the file on the calling thread, so a file that is no picture
// file (a named pipe, a device, a folder) or cannot be opened is refused at once, then
// decodes it on a worker thread (decodePicture of PictureFile.h). The signals reach
// receivers on the caller's thread queued: progress as the file is read, then exactly one
// of decoded, failed or cancelled. The decoder may go at any time: it stops the decode
// and waits for the worker.
class PictureDecoder : public QObject {
    Q_OBJECT
public:
    explicit PictureDecoder(QObject *parent = nullptr);
    ~PictureDecoder() override;

    // Starts decoding the picture at path; FileError (without a signal) when it cannot
    // be opened. Once per decoder.
    void start(const QString &path);
    // Makes the worker's reads fail, so the decode stops soon; cancelled follows.
    void cancel();

signals:
    // How much of the file was read, 0..100, each value once and rising.
    void progress(int percent);
    void decoded(const QImage &picture);
    // The FileError text of a picture that could not be decoded.
    void failed(const QString &text);
    void cancelled();

private:
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<QSemaphore> finished_; // released once the worker is done
};
