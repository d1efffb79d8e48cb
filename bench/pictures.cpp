// Sixteen hostile pictures: 4096 x 4096 run-length bitmaps of a few dozen bytes each
// (colour 1 at the bottom-left, then end of data), loaded from a conf folder by the real
// window. Reports the time from the start of the program until the shown window answers
// input, peak memory, and the ticks after a stamp of the whole view: when the stamp
// shows and the longest tick. Budgets: 5 s, 300 MB, 2 s.
#include "Unit1.h"
#include "platform/CellGrid.h"
#include "platform/PictureButton.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <QTimer>
#include <QtEndian>

#include <cstdio>
#include <sys/resource.h>

namespace {

// Answers every question with "cancel" and shows nothing, so start-up needs nobody.
class SilentPrompts : public Prompts {
public:
    std::optional<QString> saveFileName(QWidget *, const FileDialogOptions &, const QString &) override { return {}; }
    std::optional<QString> openFileName(QWidget *, const FileDialogOptions &, const QString &) override { return {}; }
    std::optional<QString> smileyCode(QWidget *, const QString &) override { return {}; }
    void showError(QWidget *, const QString &error) override { errors << error; }
    UnsavedAnswer askSaveChanges(QWidget *) override { return UnsavedAnswer::Cancel; }
    QStringList errors;
};

void put32(QByteArray &bytes, int at, quint32 value) { qToLittleEndian(value, bytes.data() + at); }
void put16(QByteArray &bytes, int at, quint16 value) { qToLittleEndian(value, bytes.data() + at); }

// An 8-bit run-length bitmap of size x size whose data is one pixel of colour 1 and the
// end of the picture: every other pixel is colour 0.
QByteArray hostileBitmap(int size, QRgb colour0, QRgb colour1)
{
    const QByteArray data("\x01\x01\x00\x01", 4);
    QByteArray bytes(14 + 40 + 8, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(bytes, 10, quint32(bytes.size()));
    put32(bytes, 14, 40);
    put32(bytes, 18, quint32(size));
    put32(bytes, 22, quint32(size));
    put16(bytes, 26, 1);
    put16(bytes, 28, 8);
    put32(bytes, 30, 1); // RLE8
    put32(bytes, 34, quint32(data.size()));
    put32(bytes, 46, 2); // colours used
    put32(bytes, 54, colour0 & 0xffffff);
    put32(bytes, 58, colour1 & 0xffffff);
    put32(bytes, 2, quint32(bytes.size() + data.size()));
    return bytes + data;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A mouse event as the window system delivers it, straight to widget.
void mouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

double megabytes(long kilobytes) { return double(kilobytes) / 1024.0; }

// Peak resident memory so far, from the kernel's own record.
long peakKilobytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long statusKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("conf"));
    writeFile(folder.path() + QStringLiteral("/conf/configuration.pmc"), QByteArray(4096, '\0'));
    for (int n = 1; n <= SmileyCount; ++n)
        writeFile(folder.path() + QStringLiteral("/conf/%1.bmp").arg(n),
                  hostileBitmap(4096, qRgb(20 * n, 100, 200), qRgb(255, 255, 255)));
    QDir::setCurrent(folder.path());

    QApplication app(argc, argv);
    auto *prompts = new SilentPrompts;
    TfrmMain window{std::unique_ptr<Prompts>(prompts)};
    const TfrmMain::Controls &ui = WindowProbe(window).ui();
    window.show();

    // The program as it runs: its own timer ticking. Input is asked for a moment after
    // the window shows and counts as answered when the event loop gets to it.
    qint64 answeredMs = -1;
    QTimer::singleShot(20, [&] {
        QTimer::singleShot(0, [&] {
            answeredMs = sinceStart.elapsed();
            QApplication::exit();
        });
    });
    QApplication::exec();
    const long startPeak = peakKilobytes();

    // A stamp of the whole view with slot 0, then three seconds of the program running
    // as it does, its own timer drawing. The longest tick is the longest the event loop
    // was kept from everything else, seen by a timer of 1 ms.
    const QPoint last(24 * CellPitch + 8, 24 * CellPitch + 8);
    mouse(ui.img[0], QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
    mouse(ui.img[0], QEvent::MouseButtonRelease, QPoint(10, 10), Qt::NoButton);
    mouse(ui.StringGrid, QEvent::MouseButtonPress, QPoint(8, 8), Qt::LeftButton);
    mouse(ui.StringGrid, QEvent::MouseMove, last, Qt::LeftButton);
    QApplication::processEvents(); // the selection's own repaint, before the stamp
    const QRgb before = ui.StringGrid->canvas().pixel(200, 200);
    QElapsedTimer sinceStamp;
    sinceStamp.start();
    mouse(ui.StringGrid, QEvent::MouseButtonRelease, last, Qt::NoButton);
    qint64 shownMs = -1;
    qint64 longestTickMs = 0;
    qint64 lastSeen = sinceStamp.elapsed();
    QTimer watchdog;
    watchdog.setInterval(1);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        const qint64 now = sinceStamp.elapsed();
        longestTickMs = qMax(longestTickMs, now - lastSeen);
        lastSeen = now;
        if (shownMs < 0 && ui.StringGrid->canvas().pixel(200, 200) != before)
            shownMs = now;
        if (now > 3000)
            QApplication::exit();
    });
    watchdog.start();
    QApplication::exec();

    const double startSeconds = double(answeredMs) / 1000.0;
    const double shownSeconds = double(shownMs) / 1000.0;
    const double peakMegabytes = megabytes(qMax(peakKilobytes(), statusKilobytes("VmHWM:")));
    std::printf("sixteen 4096 x 4096 run-length pictures, %s platform\n", qPrintable(QApplication::platformName()));
    std::printf("errors at start-up: %s\n", prompts->errors.isEmpty() ? "none" : qPrintable(prompts->errors.join("; ")));
    std::printf("start-up until the window answers input: %.2f s (budget 5 s)\n", startSeconds);
    std::printf("peak memory after start-up: %.0f MB (getrusage)\n", megabytes(startPeak));
    std::printf("whole-view stamp shown after: %.2f s (budget 2 s); longest tick: %lld ms\n", shownSeconds,
                static_cast<long long>(longestTickMs));
    std::printf("peak memory at the end: %.0f MB (getrusage), VmHWM %.0f MB (budget 300 MB)\n",
                megabytes(peakKilobytes()), megabytes(statusKilobytes("VmHWM:")));
    // Generous margins (five times, forty times and more than twice what this machine
    // measures), so only a real regression misses them.
    const bool within = prompts->errors.isEmpty() && answeredMs >= 0 && startSeconds < 5 && shownMs >= 0
                        && shownSeconds < 2 && peakMegabytes < 300;
    std::printf("budgets: %s\n", within ? "all met" : "MISSED");
    return within ? 0 : 1;
}
