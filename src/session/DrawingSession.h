// DrawingSession: the drawing's life beside its cells, without widgets. It knows the file
// the drawing belongs to (none after "Новый"), where each file dialog starts, the recent
// files, and the recovery copy of an unsaved drawing; and it keeps the order of the
// questions: a drawing is never replaced or closed unsaved without the close's question,
// and recovered drawings are offered before any file given at start opens.
#pragma once

#include "edit/DrawingEditor.h"
#include "session/Questions.h"
#include "storage/DrawingRecovery.h"
#include "storage/ProjectFile.h"

#include <QObject>
#include <QString>

#include <array>

// The file dialogs, each remembering the name last chosen in it.
enum class FileDialog { ProjectSave, ProjectLoad, Text, Picture, PictureExport, Count };

class DrawingSession : public QObject {
    Q_OBJECT

public:
    DrawingSession(DrawingEditor &editor, SessionQuestions &questions, QObject *parent = nullptr);

    // The drawing's file as an absolute path; empty when it has none.
    const QString &currentFile() const { return currentFile_; }
    // The status bar's name: the file's name or "Без имени", with "*" while unsaved.
    QString fileLabel() const;

    // A run started from the desktop: dialogs start in the documents folder.
    void setDesktopStart(bool desktop) { desktopStart_ = desktop; }
    // Where dialog starts, and the name the user chose in it.
    QString dialogStart(FileDialog dialog) const;
    void chose(FileDialog dialog, const QString &name) { lastNames_[size_t(dialog)] = name; }

    // "Новый": over an unsaved drawing the close's question first (Kept when it is
    // cancelled); then every cell empty (one step, which undo takes back; none for an
    // empty drawing) and no file. The drawing before was saved or given up, so the new
    // one has nothing unsaved; undone, the drawing before is unsaved again.
    enum class NewDrawing { Kept, Made, AlreadyEmpty };
    NewDrawing newDrawing();
    // "Сохранить" (Ctrl+S): to the drawing's file without a question, or as "Сохранить
    // как…" when it has none. Both: true only when the file was written. A failure rises
    // as FileError.
    bool save();
    bool saveAs();
    // "Загрузить": over an unsaved drawing the close's question first, then the dialog.
    // False when nothing was loaded (a question or the dialog cancelled).
    bool load();
    // A named project replaces the drawing (the command line, a dropped file, a recent
    // file): over an unsaved drawing the close's question first.
    bool open(const QString &name);
    // Over an unsaved drawing, or while a restored drawing is a redo away, asks whether
    // to save first; true when it may go.
    bool mayDiscard();

    // Offers each drawing left unsaved by a run that ended, by its file's name (or "Без
    // имени") and its time ("13.12.2026 18:16"). A restored drawing keeps the file it
    // had; once one is restored, the others wait for the next start, so that none
    // replaces another restored drawing.
    void offerRecovery();
    // After changes of the drawing or of its file: the recovery copy follows (kept while
    // unsaved, removed once saved). A restored drawing that was undone stays in its copy
    // while redo can bring it back.
    void followChanges();
    // The close was answered: the copy goes.
    void closed();
    // A shutdown without anyone to answer: an unsaved drawing stays in its copy, on disk
    // before this returns.
    void closeUnattended();
    DrawingRecovery &recovery() { return recovery_; }

    // The sets' names by id, written with drawings that hold items beyond the sixteen.
    void setSetNames(const QHash<QString, QString> &names)
    {
        setNames_ = names;
        recovery_.setSetNames(setNames());
    }

    // The projects last saved or loaded, newest first.
    static QStringList recentFiles();
    static void forgetRecent(const QString &name);

signals:
    // A line for the status bar ("Сохранено: house.pmp").
    void message(const QString &text);
    // The file or its saved state changed: the status bar's name follows.
    void fileChanged();
    // A project was loaded: the table of its items beyond the sixteen, and whether the
    // file's table was damaged (its values from 17 up then load as values no item has).
    void itemsRead(const ItemTable &table, bool tableDamaged);

private:
    void saveTo(const QString &name);
    void loadFrom(const QString &name);
    void setCurrentFile(const QString &name);

    DrawingEditor &editor_;
    SessionQuestions &questions_;
    DrawingRecovery recovery_;
    QString currentFile_;
    std::array<QString, size_t(FileDialog::Count)> lastNames_;
    bool desktopStart_ = false;
    // The sets here, and the names files named for sets that are not, so that a drawing
    // opened where its set is missing is saved back naming it as it did.
    QHash<QString, QString> setNames() const;
    // Keeps the names table gives for sets, for when those sets are not here.
    void rememberSetNames(const ItemTable &table);
    QHash<QString, QString> setNames_;
    QHash<QString, QString> namesRead_;
};
