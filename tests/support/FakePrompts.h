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
        if (script_->codes.empty())
            return std::nullopt;
        auto answer = script_->codes.front();
        script_->codes.pop_front();
        return answer;
    }
    void showError(QWidget *, const QString &errorText) override { script_->errors << errorText; }

private:
    std::optional<QString> nextFileName(const FileDialogOptions &options, const QString &lastName)
    {
        script_->dialogs << options;
        script_->dialogStartNames << lastName;
        if (script_->fileNames.empty())
            return std::nullopt;
        auto answer = script_->fileNames.front();
        script_->fileNames.pop_front();
        return answer;
    }

    std::shared_ptr<PromptScript> script_;
};
