// The questions a session asks the user, without widgets: the window answers them with
// its dialogs, tests with a script.
#pragma once

#include <QString>

#include <optional>

// One file dialog's settings; the dialog starts at a name the session gives.
struct FileDialogOptions {
    QString title;         // "Save project..."
    QString filter;        // Qt form, e.g. "Pelmora Project (*.pmp)"
    QString defaultSuffix; // "pmp"
};

// The answers to the question before an unsaved drawing is closed or replaced.
enum class UnsavedAnswer { Save, DontSave, Cancel };
// The answers to the offer of a drawing left unsaved by a run that ended.
enum class RecoveryAnswer { Restore, Delete, Later };

class SessionQuestions {
public:
    virtual ~SessionQuestions() = default;
    virtual std::optional<QString> saveFileName(const FileDialogOptions &options, const QString &start) = 0;
    virtual std::optional<QString> openFileName(const FileDialogOptions &options, const QString &start) = 0;
    virtual UnsavedAnswer askSaveChanges() = 0;
    // drawing: the file's name or "Без имени"; when: "13.12.2026 18:16", empty when unknown.
    virtual RecoveryAnswer askRecover(const QString &drawing, const QString &when) = 0;
    // The error box, for a failure inside a question's answer (a save that fails).
    virtual void showError(const QString &text) = 0;
};
