// The drawing's file, its questions and its recovery copy.
#include "session/DrawingSession.h"

#include "storage/DialogFolders.h"
#include "storage/FileError.h"
#include "storage/ProjectFile.h"
#include "storage/RecentFiles.h"
#include "storage/Recovery.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

FileDialogOptions projectDialog(const char *title)
{
    // The title is taken as Latin-1; the filter and the "pmp" suffix are the same for both the
    // save and the load dialogs.
    return {QLatin1String(title), QStringLiteral("Pelmora Project (*.pmp)"), QStringLiteral("pmp")};
}

QString drawingName(const QString &file)
{
    return file.isEmpty() ? QStringLiteral("Без имени") : QFileInfo(file).fileName();
}

// A recovery copy's time as its offer names it: "13.12.2026 18:16" in local time, empty
// when unknown.
QString recoveryTime(const QDateTime &time)
{
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
}

} // namespace

DrawingSession::DrawingSession(DrawingEditor &editor, SessionQuestions &questions, QObject *parent)
    : QObject(parent), editor_(editor), questions_(questions)
{
}

QString DrawingSession::fileLabel() const
{
    const QString name = drawingName(currentFile_);
    // For example, "house.pmp*" while unsaved, or "Без имени*" for a changed drawing that has no
    // file.
    return editor_.isClean() ? name : name + QLatin1Char('*');
}

QString DrawingSession::dialogStart(FileDialog dialog) const
{
    // The current file, the remembered folder, the desktop flag, the documents folder and this
    // dialog's last name all go to dialogStartName, which picks the start.
    return dialogStartName(currentFile_, QSettings().value(QStringLiteral("lastFolder")).toString(), desktopStart_,
                           QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                           lastNames_[size_t(dialog)]);
}

DrawingSession::NewDrawing DrawingSession::newDrawing()
{
    if (!mayDiscard())
        return NewDrawing::Kept;
    // New() reports whether it made an undoable step; it gives false when every cell was already
    // empty.
    const bool step = editor_.New();
    editor_.setClean();
    // The file saved before is never written by a later save of this drawing.
    currentFile_.clear();
    emit fileChanged();
    return step ? NewDrawing::Made : NewDrawing::AlreadyEmpty;
}

bool DrawingSession::save()
{
    // With no file yet, the save becomes a Save As, so cancelling its dialog returns false.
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
    // The name is remembered before the write, so it is kept even if saveTo throws.
    chose(FileDialog::ProjectSave, *name);
    saveTo(*name);
    return true;
}

void DrawingSession::saveTo(const QString &name)
{
    // The merged names are captured by value for the writer's lookup; an id with no name gives an
    // empty string.
    ProjectFile::saveProject(name, editor_.grid(), [names = setNames()](const QString &id) { return names.value(id); });
    // This runs only after saveProject returns, so a throw leaves the old file, the recent list
    // and the unsaved mark unchanged.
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
    // The name is remembered before reading; if loadProjectFile throws, the drawing and its file
    // stay as they were.
    chose(FileDialog::ProjectLoad, name);
    const ProjectFile::ProjectRead read = ProjectFile::loadProjectFile(name);
    editor_.load(read.cells);
    rememberSetNames(read.table);
    setCurrentFile(name);
    emit fileChanged();
    emit itemsRead(read.table, read.tableDamaged);
}

void DrawingSession::rememberSetNames(const ItemTable &table)
{
    // Entries without an item or a set name are skipped; a later entry for the same set replaces
    // the earlier name.
    for (const ItemTableEntry &entry : table)
        if (entry.item && !entry.setName.isEmpty())
            namesRead_.insert(entry.item->set, entry.setName);
    recovery_.setSetNames(setNames());
}

QHash<QString, QString> DrawingSession::setNames() const
{
    // QHash::insert overwrites on equal keys, so a name from setNames_ wins over one read from a
    // file.
    QHash<QString, QString> names = namesRead_;
    names.insert(setNames_);
    return names;
}

bool DrawingSession::mayDiscard()
{
    // A restored drawing a redo away is unsaved work too, whatever is shown.
    if (editor_.isClean() && !editor_.restoreUndone())
        return true;
    switch (questions_.askSaveChanges()) {
    case UnsavedAnswer::Save:
        try {
            // A cancelled Save As dialog returns false here, and the drawing stays.
            return save();
        } catch (const FileError &e) {
            // The failure is shown here and not rethrown, so the caller just sees that the drawing
            // may not go.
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
    // An absolute path keeps the recent list and lastFolder the same whatever relative name came
    // in.
    currentFile_ = QFileInfo(name).absoluteFilePath();
    QSettings settings;
    RecentFiles(settings).add(currentFile_);
    settings.setValue(QStringLiteral("lastFolder"), QFileInfo(currentFile_).absolutePath());
}

void DrawingSession::followChanges()
{
    // A restored drawing undone is still the work to keep while redo can bring it back:
    // its copy stays as it is (the drawing before it is the empty one of the start).
    if (editor_.restoreUndone())
        return;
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
    // The copy is brought up to date first, so the flush writes the latest state.
    followChanges();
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
            // A path that cannot be claimed is skipped and left as it is.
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
            switch (questions_.askRecover(drawingName(copy->sourceName), recoveryTime(copy->time))) {
            case RecoveryAnswer::Restore:
                editor_.restore(copy->cells);
                rememberSetNames(copy->table);
                // The restored drawing takes its source's absolute path, or no file when the copy
                // had none.
                currentFile_ = copy->sourceName.isEmpty() ? QString() : QFileInfo(copy->sourceName).absoluteFilePath();
                // The old copy goes only once this run's own copy of the drawing is on disk.
                recovery_.markChanged(editor_.grid().cells(), currentFile_);
                // If the flush fails, the old copy stays on disk as the only copy.
                if (recovery_.flushNow())
                    Recovery::remove(path);
                restored = true;
                emit fileChanged();
                emit itemsRead(copy->table, false);
                break;
            case RecoveryAnswer::Delete: Recovery::remove(path); break;
            case RecoveryAnswer::Later: break;
            }
        } catch (const FileError &e) {
            // A failure on one copy is shown, and the loop goes on with the next path.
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
