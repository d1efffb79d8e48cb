// The way every handler of TfrmMain runs: a command first clears the status bar's
// message; any failure inside is reported through the one error box and stops only that
// handler.
#pragma once

#include "Unit1.h"
#include "storage/FileError.h"

#include <type_traits>

template <class Handler>
void TfrmMain::command(Handler handler)
{
    say(QString());
    if constexpr (std::is_member_function_pointer_v<Handler>)
        (this->*handler)();
    else
        handler();
}

template <class Action>
void TfrmMain::guard(Action &&action)
{
    try {
        action();
    } catch (const FileError &e) {
        prompts_->showError(this, e.text());
    } catch (const std::exception &e) {
        prompts_->showError(this, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        prompts_->showError(this, QStringLiteral("Unknown error"));
    }
    updateEditActions();
}
