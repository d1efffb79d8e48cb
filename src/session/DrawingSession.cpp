// The drawing's file, its questions and its recovery copy.
#include "session/DrawingSession.h"

#include "storage/DialogFolders.h"
#include "storage/FileError.h"
#include "storage/ProjectFile.h"
#include "storage/RecentFiles.h"
#include "storage/Recovery.h"

#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>

namespace {

FileDialogOptions projectDialog(const char *title)
{
    return {QLatin1String(title), QStringLiteral("Pelmora Project (*.pmp)"), QStringLiteral("pmp")};
}

} // namespace

DrawingSession::DrawingSession(DrawingEditor &editor, SessionQuestions &questions, QObject *parent)
    : QObject(parent), editor_(editor), questions_(questions)
{
}

QString DrawingSession::fileLabel() const
{
    const QString name = currentFile_.isEmpty() ? QStringLiteral("Без имени") : QFileInfo(currentFile_).fileName();
    return editor_.isClean() ? name : name + QLatin1Char('*');
}

QString DrawingSession::dialogStart(FileDialog dialog) const
{
    return dialogStartName(currentFile_, QSettings().value(QStringLiteral("lastFolder")).toString(), desktopStart_,
                           QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                           lastNames_[size_t(dialog)]);
}

DrawingSession::NewDrawing DrawingSession::newDrawing()
{
    if (!mayDiscard())
        return NewDrawing::Kept;
    const bool step = editor_.New();
    editor_.setClean();
    // The file saved before is never written by a later save of this drawing.
    currentFile_.clear();
    emit fileChanged();
    return step ? NewDrawing::Made : NewDrawing::AlreadyEmpty;
}

bool DrawingSession::save()
{
    if (currentFile_.isEmpty())
        return saveAs();
    saveTo(currentFile_);
    return true;
}

bool DrawingSession::saveAs()
{
    const auto name = questions_.saveFileName(projectDialog("Save project..."), dialogStart(FileDialog::ProjectSave));
    if (!name)
        return false;
    chose(FileDialog::ProjectSave, *name);
    saveTo(*name);
    return true;
}

void DrawingSession::saveTo(const QString &name)
{
    ProjectFile::saveProject(name, editor_.grid(), [this](const QString &id) { return setNames_.value(id); });
    setCurrentFile(name);
    editor_.setClean();
    emit message(QStringLiteral("Сохранено: ") + QFileInfo(name).fileName());
    emit fileChanged();
}

bool DrawingSession::load()
{
    if (!mayDiscard())
        return false;
    const auto name = questions_.openFileName(projectDialog("Load project..."), dialogStart(FileDialog::ProjectLoad));
    if (!name)
        return false;
    loadFrom(*name);
    return true;
}

bool DrawingSession::open(const QString &name)
{
    if (!mayDiscard())
        return false;
    loadFrom(name);
    return true;
}

void DrawingSession::loadFrom(const QString &name)
{
    chose(FileDialog::ProjectLoad, name);
    const ProjectFile::ProjectRead read = ProjectFile::loadProjectFile(name);
    editor_.load(read.cells);
    setCurrentFile(name);
    emit fileChanged();
    emit itemsRead(read.table, read.tableDamaged);
}

bool DrawingSession::mayDiscard()
{
    if (editor_.isClean())
        return true;
    switch (questions_.askSaveChanges()) {
    case UnsavedAnswer::Save:
        try {
            return save();
        } catch (const FileError &e) {
            questions_.showError(e.text());
            return false;
        }
    case UnsavedAnswer::DontSave: return true;
    case UnsavedAnswer::Cancel: break;
    }
    return false;
}

void DrawingSession::setCurrentFile(const QString &name)
{
    currentFile_ = QFileInfo(name).absoluteFilePath();
    QSettings settings;
    RecentFiles(settings).add(currentFile_);
    settings.setValue(QStringLiteral("lastFolder"), QFileInfo(currentFile_).absolutePath());
}

void DrawingSession::followChanges()
{
    if (editor_.isClean())
        recovery_.markClean();
    else
        recovery_.markChanged(editor_.grid().cells(), currentFile_);
}

void DrawingSession::closed()
{
    recovery_.removeCopy();
}

void DrawingSession::closeUnattended()
{
    if (editor_.isClean())
        recovery_.markClean();
    else
        recovery_.markChanged(editor_.grid().cells(), currentFile_);
    recovery_.flushNow();
}

void DrawingSession::offerRecovery()
{
    bool restored = false;
    for (const QString &path : Recovery::orphaned()) {
        if (restored)
            break; // the rest wait for the next start: none replaces the restored drawing
        try {
            const Recovery::Claim claim(path);
            if (!claim)
                continue;
            const Recovery::ReadResult read = Recovery::readCopy(path);
            if (!read.copy) {
                // Kept aside under another name, never deleted: the user hears where.
                Recovery::remove(path);
                questions_.showError(Recovery::damagedText(read.keptAside));
                continue;
            }
            const Recovery::Copy *copy = &*read.copy;
            const QString when = QLocale().toString(copy->time.toLocalTime(), QLocale::ShortFormat);
            switch (questions_.askRecover(when)) {
            case RecoveryAnswer::Restore:
                editor_.restore(copy->cells);
                currentFile_ = copy->sourceName.isEmpty() ? QString() : QFileInfo(copy->sourceName).absoluteFilePath();
                // The old copy goes only once this run's own copy of the drawing is on disk.
                recovery_.markChanged(editor_.grid().cells(), currentFile_);
                if (recovery_.flushNow())
                    Recovery::remove(path);
                restored = true;
                emit fileChanged();
                break;
            case RecoveryAnswer::Delete: Recovery::remove(path); break;
            case RecoveryAnswer::Later: break;
            }
        } catch (const FileError &e) {
            questions_.showError(e.text());
        }
    }
}

QStringList DrawingSession::recentFiles()
{
    QSettings settings;
    return RecentFiles(settings).list();
}

void DrawingSession::forgetRecent(const QString &name)
{
    QSettings settings;
    RecentFiles(settings).remove(name);
}
