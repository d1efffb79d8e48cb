// Every modal question the program asks, behind one interface so tests can answer
// them without a real dialog.
#pragma once

#include <QString>

#include <optional>

class QWidget;

// One file dialog's settings; the dialog starts at lastName (empty at first).
struct FileDialogOptions {
    QString title;         // "Save project..."
    QString filter;        // Qt form, e.g. "Pelmora Project (*.pmp)"
    QString defaultSuffix; // "pmp"
};

// The answers to the question before closing over an unsaved drawing.
enum class UnsavedAnswer { Save, DontSave, Cancel };
// The answers to the offer of a drawing left unsaved by a run that ended.
enum class RecoveryAnswer { Restore, Delete, Later };
// The answers when another program keeps the conf folder locked at a save of the codes.
enum class ConfigBusyAnswer { Retry, Skip };

class Prompts {
public:
    virtual ~Prompts() = default;

    // A save dialog asking before overwriting; nullopt when cancelled.
    virtual std::optional<QString> saveFileName(QWidget *parent, const FileDialogOptions &options,
                                                const QString &lastName) = 0;
    // An open dialog that does not insist the typed name exists; nullopt when cancelled.
    virtual std::optional<QString> openFileName(QWidget *parent, const FileDialogOptions &options,
                                                const QString &lastName) = 0;
    // The code prompt: empty title, "Введите код смайлика:", at most 255 characters,
    // starting with current wholly selected; nullopt on Cancel, Escape or the close box.
    virtual std::optional<QString> smileyCode(QWidget *parent, const QString &current) = 0;
    // The error box (ErrorReport::showErrorBox in the real program).
    virtual void showError(QWidget *parent, const QString &errorText) = 0;
    // "Сохранить изменения в рисунке?" under the application's title: "Сохранить"
    // (the default, Return), "Не сохранять", or "Отмена" (also Escape and the close box).
    virtual UnsavedAnswer askSaveChanges(QWidget *parent) = 0;
    // "Восстановить несохранённый рисунок (when)?" under the application's title:
    // "Восстановить" (the default), "Удалить", or "Позже" (also Escape and the close box).
    virtual RecoveryAnswer askRecover(QWidget *parent, const QString &when) = 0;
    // The scale of a picture export: 1, 2 or 3; nullopt when cancelled.
    virtual std::optional<int> pictureScale(QWidget *parent) = 0;
    // "Папка «folder» занята другой программой. Коды смайликов не сохранены." under the
    // application's title: "Повторить" (the default) or "Не сохранять коды" (also Escape
    // and the close box).
    virtual ConfigBusyAnswer askConfigBusy(QWidget *parent, const QString &folder) = 0;
};

// The real dialogs.
class DialogPrompts : public Prompts {
public:
    std::optional<QString> saveFileName(QWidget *parent, const FileDialogOptions &options,
                                        const QString &lastName) override;
    std::optional<QString> openFileName(QWidget *parent, const FileDialogOptions &options,
                                        const QString &lastName) override;
    std::optional<QString> smileyCode(QWidget *parent, const QString &current) override;
    void showError(QWidget *parent, const QString &errorText) override;
    UnsavedAnswer askSaveChanges(QWidget *parent) override;
    RecoveryAnswer askRecover(QWidget *parent, const QString &when) override;
    std::optional<int> pictureScale(QWidget *parent) override;
    ConfigBusyAnswer askConfigBusy(QWidget *parent, const QString &folder) override;
};
