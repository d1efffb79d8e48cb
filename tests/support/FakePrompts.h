// Scripted answers to the program's modal questions, and a record of what was asked.
#pragma once

#include "platform/Prompts.h"

#include <QStringList>

#include <deque>
#include <memory>

// Shared between a test and the window that owns the Prompts object.
struct PromptScript {
    std::deque<std::optional<QString>> fileNames; // answers to save/open dialogs, in order
    std::deque<std::optional<QString>> codes;     // answers to the code prompt, in order
    QStringList errors;                           // every error text shown, in order
    QList<FileDialogOptions> dialogs;                // every file dialog shown
    QStringList dialogStartNames;                 // the name each dialog started with
    QStringList codePromptStartTexts;             // the text each code prompt started with
    std::deque<UnsavedAnswer> unsavedAnswers;     // answers to the question before closing, in order
    int unsavedQuestions = 0;                     // how often it was asked
    std::deque<RecoveryAnswer> recoveryAnswers;   // answers to the recovery offer, in order (Later when none)
    QStringList recoveryQuestions;                // the time each offer named
    QStringList recoveryDrawings;                 // the drawing each offer named
    std::deque<std::optional<int>> scales;        // answers to the picture scale (1 when none)
    std::deque<ConfigBusyAnswer> configBusyAnswers; // answers when the conf folder is busy (Skip when none)
    QStringList configBusyFolders;                // the folder each such question named
    QStringList notices;                          // every notice shown, in order
    std::deque<bool> confirmAnswers;              // answers to confirmations, in order (false when none)
    QStringList confirmQuestions;                 // every confirmation asked
};

class FakePrompts : public Prompts {
public:
    explicit FakePrompts(std::shared_ptr<PromptScript> script) : script_(std::move(script)) {}

    std::optional<QString> saveFileName(QWidget *, const FileDialogOptions &options, const QString &lastName) override
    {
        return nextFileName(options, lastName);
    }
    std::optional<QString> openFileName(QWidget *, const FileDialogOptions &options, const QString &lastName) override
    {
        return nextFileName(options, lastName);
    }
    std::optional<QString> smileyCode(QWidget *, const QString &current) override
    {
        script_->codePromptStartTexts << current;
        return takeFirst(script_->codes);
    }
    void showError(QWidget *, const QString &errorText) override { script_->errors << errorText; }
    // Without a scripted answer the question is cancelled, so a stray close keeps the window.
    UnsavedAnswer askSaveChanges(QWidget *) override
    {
        ++script_->unsavedQuestions;
        return next(script_->unsavedAnswers, UnsavedAnswer::Cancel);
    }
    RecoveryAnswer askRecover(QWidget *, const QString &drawing, const QString &when) override
    {
        script_->recoveryQuestions << when;
        script_->recoveryDrawings << drawing;
        return next(script_->recoveryAnswers, RecoveryAnswer::Later);
    }
    // Without a scripted answer the codes are not saved, so a stray question cannot loop.
    ConfigBusyAnswer askConfigBusy(QWidget *, const QString &folder) override
    {
        script_->configBusyFolders << folder;
        return next(script_->configBusyAnswers, ConfigBusyAnswer::Skip);
    }
    std::optional<int> pictureScale(QWidget *) override { return next(script_->scales, std::optional<int>(1)); }
    void showNotice(QWidget *, const QString &text) override { script_->notices << text; }
    bool confirm(QWidget *, const QString &question, const QString &) override
    {
        script_->confirmQuestions << question;
        return next(script_->confirmAnswers, false);
    }

private:
    std::optional<QString> nextFileName(const FileDialogOptions &options, const QString &lastName)
    {
        script_->dialogs << options;
        script_->dialogStartNames << lastName;
        return takeFirst(script_->fileNames);
    }

    // The first of answers, taken off the list; otherwise when none is left.
    template <typename Answer>
    static Answer next(std::deque<Answer> &answers, Answer otherwise)
    {
        if (answers.empty())
            return otherwise;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // The first of answers, taken off the list; nothing (a cancelled prompt) when none is left.
    static std::optional<QString> takeFirst(std::deque<std::optional<QString>> &answers)
    {
        if (answers.empty())
            return std::nullopt;
        const bool given = answers.front().has_value();
        // Moved out as a plain QString: moving the optional itself makes GCC's
        // -Wmaybe-uninitialized report its payload.
        QString answer = given ? std::move(*answers.front()) : QString();
        answers.pop_front();
        if (!given)
            return std::nullopt;
        return answer;
    }

    std::shared_ptr<PromptScript> script_;
};
