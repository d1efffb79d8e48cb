// The import's picture decoded off the GUI thread, read through a device that counts
// and can be stopped.
#include "import/PictureDecoder.h"

#include "import/PictureFile.h"
#include "storage/FileError.h"

#include <QFile>
#include <QIODevice>
#include <QImageReader>
#include <QSemaphore>
#include <QThreadPool>

#include <functional>

namespace {

// Reads through to the file, reporting how much of it was read, and fails every read
// once stopped: the reader then gives up at its next read.
class CountingDevice : public QIODevice {
public:
    CountingDevice(std::unique_ptr<QFile> file, std::shared_ptr<std::atomic<bool>> stop,
                   std::function<void(int)> percentRead)
        : file_(std::move(file)), stop_(std::move(stop)), percentRead_(std::move(percentRead)), size_(file_->size())
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return size_; }
    bool seek(qint64 pos) override { return QIODevice::seek(pos) && file_->seek(pos); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (stop_->load())
            return -1;
        const qint64 n = file_->read(data, maxSize);
        if (n > 0 && size_ > 0) {
            const int percent = int(std::min<qint64>(100, file_->pos() * 100 / size_));
            if (percent > shown_) {
                shown_ = percent;
                percentRead_(percent);
            }
        }
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    std::unique_ptr<QFile> file_;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::function<void(int)> percentRead_;
    qint64 size_;
    int shown_ = -1;
};

} // namespace

PictureDecoder::PictureDecoder(QObject *parent) : QObject(parent) {}

PictureDecoder::~PictureDecoder()
{
    cancel();
    if (finished_)
        finished_->acquire();
}

void PictureDecoder::start(const QString &path)
{
    std::unique_ptr<QFile> file = openPictureFile(path);
    // Set here, before the worker exists, so the worker's own check finds it set and
    // no thread writes Qt's process-wide limit while another may read it.
    QImageReader::setAllocationLimit(PictureAllocationMegabytes);
    // The signals are emitted on the worker; Qt queues them to receivers here. The
    // destructor waits for the worker before this object goes.
    // The worker is one of Qt's pool threads: Qt then scales the picture on that thread
    // alone instead of spreading the work over every core, so the GUI thread keeps a core
    // and the window answers at once while the picture decodes.
    finished_ = std::make_shared<QSemaphore>();
    auto work = [this, path, stop = stop_, finished = finished_, file = std::make_shared<std::unique_ptr<QFile>>(std::move(file))] {
        {
            CountingDevice device(std::move(*file), stop, [this](int percent) { emit progress(percent); });
            try {
                const QImage picture = decodePicture(device, path, [&stop] { return stop->load(); });
                if (stop->load())
                    emit cancelled();
                else
                    emit decoded(picture);
            } catch (const FileError &error) {
                if (stop->load())
                    emit cancelled();
                else
                    emit failed(error.text());
            }
        }
        finished->release();
    };
    QThreadPool::globalInstance()->start(std::move(work));
}

void PictureDecoder::cancel()
{
    stop_->store(true);
}
