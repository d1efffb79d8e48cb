// Every modal question the program asks, behind one interface so tests can answer
// them without a real dialog.
#pragma once

#include "session/Questions.h"

#include <QString>

#include <optional>

class QWidget;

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
    // "Восстановить несохранённый рисунок «drawing» (when)?", without the brackets when
    // when is empty, under the application's title: "Восстановить" (the default),
    // "Удалить", or "Позже" (also Escape and the close box).
    virtual RecoveryAnswer askRecover(QWidget *parent, const QString &drawing, const QString &when) = 0;
    // The scale of a picture export: 1, 2 or 3; nullopt when cancelled.
    virtual std::optional<int> pictureScale(QWidget *parent) = 0;
    // "Папка «folder» занята другой программой. Коды смайликов не сохранены." under the
    // application's title: "Повторить" (the default) or "Не сохранять коды" (also Escape
    // and the close box).
    virtual ConfigBusyAnswer askConfigBusy(QWidget *parent, const QString &folder) = 0;
    // A message that is no failure, under the application's title with one OK button.
    virtual void showNotice(QWidget *parent, const QString &text) = 0;
    // question under the application's title: accept (the default) or "Отмена" (also
    // Escape and the close box); true for accept.
    virtual bool confirm(QWidget *parent, const QString &question, const QString &accept) = 0;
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
    RecoveryAnswer askRecover(QWidget *parent, const QString &drawing, const QString &when) override;
    std::optional<int> pictureScale(QWidget *parent) override;
    ConfigBusyAnswer askConfigBusy(QWidget *parent, const QString &folder) override;
    void showNotice(QWidget *parent, const QString &text) override;
    bool confirm(QWidget *parent, const QString &question, const QString &accept) override;
};

// A session's questions asked through prompts, with parent as the dialogs' owner.
class PromptQuestions : public SessionQuestions {
public:
    PromptQuestions(Prompts &prompts, QWidget *parent) : prompts_(prompts), parent_(parent) {}
    std::optional<QString> saveFileName(const FileDialogOptions &options, const QString &start) override
    {
        return prompts_.saveFileName(parent_, options, start);
    }
    std::optional<QString> openFileName(const FileDialogOptions &options, const QString &start) override
    {
        return prompts_.openFileName(parent_, options, start);
    }
    UnsavedAnswer askSaveChanges() override { return prompts_.askSaveChanges(parent_); }
    RecoveryAnswer askRecover(const QString &drawing, const QString &when) override
    {
        return prompts_.askRecover(parent_, drawing, when);
    }
    void showError(const QString &text) override { prompts_.showError(parent_, text); }

private:
    Prompts &prompts_;
    QWidget *parent_;
};
