// Sixteen hostile pictures: 4096 x 4096 run-length bitmaps of a few dozen bytes each
// (colour 1 at the bottom-left, then end of data), loaded from a conf folder by the real
// window, and a conf folder of the built-in 16 x 16 pictures beside it. Each start is
// timed from the window's creation until the shown window answers input, and from the
// release of a whole-view stamp until the stamp shows. Budgets, as ratios of the least
// of several measurements of each side in one run (retried once with more) to the time
// one 4096 x 4096 picture of 32-bit pixels takes to allocate and write: start-up at most
// 5 times that, the stamp shown at most twice (measured: about 2 and 0.2); and a peak
// memory of 300 MB, which a busy machine does not change.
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

#include <algorithm>
#include <cstdio>
#include <limits>
#include <sys/resource.h>
#include <vector>

namespace {

// Answers every question with "cancel" and shows nothing, so start-up needs nobody.
class SilentPrompts : public Prompts {
public:
    std::optional<QString> saveFileName(QWidget *, const FileDialogOptions &, const QString &) override { return {}; }
    std::optional<QString> openFileName(QWidget *, const FileDialogOptions &, const QString &) override { return {}; }
    std::optional<QString> smileyCode(QWidget *, const QString &) override { return {}; }
    void showError(QWidget *, const QString &error) override { errors << error; }
    UnsavedAnswer askSaveChanges(QWidget *) override { return UnsavedAnswer::Cancel; }
    RecoveryAnswer askRecover(QWidget *, const QString &, const QString &) override
    {
        return RecoveryAnswer::Later;
    }
    std::optional<int> pictureScale(QWidget *) override { return {}; }
    ConfigBusyAnswer askConfigBusy(QWidget *, const QString &) override { return ConfigBusyAnswer::Skip; }
    void showNotice(QWidget *, const QString &) override {}
    bool confirm(QWidget *, const QString &, const QString &) override { return false; }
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

// One start of the window in the current folder.
struct Start {
    double answered = -1; // seconds from creation until the shown window answers input
    double shown = -1;    // seconds from the stamp's release until it shows
    qint64 longestTickMs = 0;
    QStringList errors;
};

// The program as it runs: the window created and shown, its own timer ticking. Input
// counts as answered when the event loop gets to it. Then a stamp of the whole view with
// slot 0, and the program running until it shows; the longest tick is the longest the
// event loop was kept from everything else, seen by a timer of 1 ms.
Start startHere()
{
    Start start;
    QElapsedTimer sinceCreation;
    sinceCreation.start();
    auto *prompts = new SilentPrompts;
    TfrmMain window{std::unique_ptr<Prompts>(prompts)};
    const TfrmMain::Controls &ui = WindowProbe(window).ui();
    window.show();
    QTimer::singleShot(0, [&] {
        start.answered = double(sinceCreation.nsecsElapsed()) / 1e9;
        QApplication::exit();
    });
    QApplication::exec();

    const QPoint last(24 * CellPitch + 8, 24 * CellPitch + 8);
    mouse(ui.img[0], QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
    mouse(ui.img[0], QEvent::MouseButtonRelease, QPoint(10, 10), Qt::NoButton);
    mouse(ui.StringGrid, QEvent::MouseButtonPress, QPoint(8, 8), Qt::LeftButton);
    mouse(ui.StringGrid, QEvent::MouseMove, last, Qt::LeftButton);
    QApplication::processEvents(); // the selection's own repaint, before the stamp
    const QPoint centre(11 * CellPitch + 8, 11 * CellPitch + 8); // of a view cell, in every smiley
    const QRgb before = ui.StringGrid->canvas().pixel(centre);
    QElapsedTimer sinceStamp;
    sinceStamp.start();
    mouse(ui.StringGrid, QEvent::MouseButtonRelease, last, Qt::NoButton);
    qint64 lastSeen = sinceStamp.elapsed();
    QTimer watchdog;
    watchdog.setInterval(1);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        const qint64 now = sinceStamp.elapsed();
        start.longestTickMs = qMax(start.longestTickMs, now - lastSeen);
        lastSeen = now;
        if (start.shown < 0 && ui.StringGrid->canvas().pixel(centre) != before)
            start.shown = double(sinceStamp.nsecsElapsed()) / 1e9;
        if (start.shown >= 0 || now > 3000)
            QApplication::exit();
    });
    watchdog.start();
    QApplication::exec();
    start.errors = prompts->errors;
    return start;
}

// The least of each figure over the starts in one folder.
struct Least {
    double answered = std::numeric_limits<double>::infinity();
    double shown = std::numeric_limits<double>::infinity();
    qint64 longestTickMs = 0;
    QStringList errors;
    void add(const Start &start)
    {
        answered = std::min(answered, start.answered < 0 ? answered : start.answered);
        shown = std::min(shown, start.shown < 0 ? shown : start.shown);
        longestTickMs = std::max(longestTickMs, start.longestTickMs);
        errors += start.errors;
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir hostile, ordinary;
    for (const QTemporaryDir *folder : {&hostile, &ordinary}) {
        QDir(folder->path()).mkpath(QStringLiteral("conf"));
        writeFile(folder->path() + QStringLiteral("/conf/configuration.pmc"), QByteArray(4096, '\0'));
    }
    for (int n = 1; n <= SmileyCount; ++n) {
        writeFile(hostile.path() + QStringLiteral("/conf/%1.bmp").arg(n),
                  hostileBitmap(4096, qRgb(20 * n, 100, 200), qRgb(255, 255, 255)));
        QFile builtIn(QStringLiteral(":/smileys/%1.bmp").arg(n));
        if (!builtIn.open(QIODevice::ReadOnly))
            qFatal("cannot read the built-in picture %d", n);
        writeFile(ordinary.path() + QStringLiteral("/conf/%1.bmp").arg(n), builtIn.readAll());
    }

    // The reference: one picture's worth of 32-bit pixels, allocated and written once,
    // the kind of work a picture of this size costs wherever it is kept.
    const auto writeOnePicture = [] {
        QElapsedTimer clock;
        clock.start();
        QImage picture(4096, 4096, QImage::Format_ARGB32);
        picture.fill(qRgb(1, 2, 3));
        return double(clock.nsecsElapsed()) / 1e9;
    };

    constexpr double StartBudget = 5, ShownBudget = 2, MemoryBudgetMegabytes = 300;
    Least hostileStarts, ordinaryStarts;
    double reference = std::numeric_limits<double>::infinity();
    double startRatio = 0, shownRatio = 0;
    bool timesWithin = false;
    // Three starts of each kind in turn, and three more of each when a ratio is missed.
    for (int attempt = 0; attempt < 2 && !timesWithin; ++attempt) {
        for (int i = 0; i < 3; ++i) {
            QDir::setCurrent(hostile.path());
            hostileStarts.add(startHere());
            QDir::setCurrent(ordinary.path());
            ordinaryStarts.add(startHere());
            reference = std::min(reference, writeOnePicture());
        }
        startRatio = hostileStarts.answered / reference;
        shownRatio = hostileStarts.shown / reference;
        timesWithin = startRatio <= StartBudget && shownRatio <= ShownBudget;
        if (!timesWithin && attempt == 0)
            std::printf("over budget after 3 starts of each (start-up %.1f, stamp shown %.1f times): retrying once\n",
                        startRatio, shownRatio);
    }

    const double peakMegabytes = megabytes(qMax(peakKilobytes(), statusKilobytes("VmHWM:")));
    const QStringList errors = hostileStarts.errors + ordinaryStarts.errors;
    std::printf("sixteen 4096 x 4096 run-length pictures against the built-in ones, %s platform\n",
                qPrintable(QApplication::platformName()));
    std::printf("errors at start-up: %s\n", errors.isEmpty() ? "none" : qPrintable(errors.join("; ")));
    std::printf("reference, one 4096 x 4096 picture of 32-bit pixels written: %.3f s\n", reference);
    std::printf("start-up until the window answers input: %.3f s (built-in pictures: %.3f s), %.2f times the "
                "reference (budget %.0f)\n",
                hostileStarts.answered, ordinaryStarts.answered, startRatio, StartBudget);
    std::printf("whole-view stamp shown after: %.3f s (built-in pictures: %.3f s), %.2f times the reference "
                "(budget %.0f); longest tick: %lld ms\n",
                hostileStarts.shown, ordinaryStarts.shown, shownRatio, ShownBudget,
                static_cast<long long>(hostileStarts.longestTickMs));
    std::printf("peak memory: %.0f MB (getrusage), VmHWM %.0f MB (budget %.0f MB)\n", megabytes(peakKilobytes()),
                megabytes(statusKilobytes("VmHWM:")), MemoryBudgetMegabytes);
    const bool within = errors.isEmpty() && timesWithin && peakMegabytes < MemoryBudgetMegabytes;
    std::printf("budgets: %s\n", within ? "all met" : "MISSED");
    return within ? 0 : 1;
}
