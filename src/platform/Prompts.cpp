// The real dialogs: file dialogs, the code prompt, the error box and the questions.
#include "platform/Prompts.h"

#include "model/SmileyPalette.h"
#include "platform/AnsiValidator.h"
#include "text/AnsiText.h"
#include "text/LocalName.h"
#include "platform/ErrorReport.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

std::optional<QString> askFileName(QWidget *parent, const FileDialogOptions &options, const QString &lastName,
                                   QFileDialog::AcceptMode mode)
{
    // The dialog lives on the stack and exec() runs it modally, so nothing outlives the call.
    QFileDialog dialog(parent, options.title);
    dialog.setAcceptMode(mode);
    // Also when opening: a typed name that does not exist is the reader's failure to report.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(options.filter);
    dialog.setDefaultSuffix(options.defaultSuffix);
    // With no earlier name the dialog opens at its own starting folder; otherwise that file is
    // preselected.
    if (!lastName.isEmpty())
        dialog.selectFile(lastName);
    // Cancel or an empty selection gives nullopt; otherwise the first selected file is the answer.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

// The frame is unknown until the window is shown, so it is the client area that is centred.
void centreOnScreen(QWidget &window)
{
    // adjustSize() must come first so size() matches the layout before it is aligned. With no
    // screen at all, the window keeps the position Qt gives it.
    window.adjustSize();
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen)
        window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                               screen->availableGeometry()));
}

} // namespace

std::optional<QString> DialogPrompts::saveFileName(QWidget *parent, const FileDialogOptions &options,
                                                   const QString &lastName)
{
    return askFileName(parent, options, lastName, QFileDialog::AcceptSave);
}

std::optional<QString> DialogPrompts::openFileName(QWidget *parent, const FileDialogOptions &options,
                                                   const QString &lastName)
{
    return askFileName(parent, options, lastName, QFileDialog::AcceptOpen);
}

std::optional<QString> DialogPrompts::smileyCode(QWidget *parent, const QString &current)
{
    // The title bar offers only a close button, and closing it rejects just as Cancel does.
    QDialog dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setObjectName(QStringLiteral("codePrompt"));
    dialog.setWindowTitle(QString());

    auto *label = new QLabel(QStringLiteral("Введите код смайлика:"), &dialog);
    auto *edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("code"));
    // The validator is a child of the edit, so it is destroyed with the edit.
    edit->setMaxLength(MaxCodeLength);
    edit->setValidator(new AnsiValidator(edit));
    edit->setText(current);
    // The current code starts fully selected, so typing replaces it.
    edit->selectAll();
    edit->setMinimumWidth(260);

    // Qt's own buttons: "OK" and "Cancel", in the desktop's language when Qt has it.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto *layout = new QVBoxLayout(&dialog);
    // SetFixedSize pins the dialog to the layout's size hint. activate() computes that size now,
    // so centreOnScreen centres the final size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    layout->activate();

    centreOnScreen(dialog);
    edit->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted empty field returns an empty string, which is not the same as nullopt for a
    // cancel.
    return edit->text();
}

void DialogPrompts::showError(QWidget *parent, const QString &errorText)
{
    ErrorReport::showErrorBox(parent, errorText);
}

namespace {

// A question under the application's title with three answers: the first the default,
// the third also Escape and the close box. Returns 0, 1 or 2.
int askOneOfThree(QWidget *parent, QMessageBox::Icon icon, const char *name, const QString &text,
                  const QString &accept, const QString &destroy, const QString &reject)
{
    // NoButton, so the only buttons are the three added below with their roles.
    QMessageBox box(icon, QLatin1String(ErrorReport::ApplicationTitle), text, QMessageBox::NoButton, parent);
    box.setObjectName(QLatin1String(name));
    QPushButton *first = box.addButton(accept, QMessageBox::AcceptRole);
    QPushButton *second = box.addButton(destroy, QMessageBox::DestructiveRole);
    QPushButton *third = box.addButton(reject, QMessageBox::RejectRole);
    box.setDefaultButton(first);
    box.setEscapeButton(third);
    box.exec();
    // Escape and the close box press the escape button, so both yield 2. Any result other than the
    // first or second button also maps to 2.
    return box.clickedButton() == first ? 0 : box.clickedButton() == second ? 1 : 2;
}

} // namespace

UnsavedAnswer DialogPrompts::askSaveChanges(QWidget *parent)
{
    // The order of this array must match the accept, destroy and reject arguments, because
    // askOneOfThree's 0, 1 or 2 indexes it.
    static constexpr UnsavedAnswer answers[] = {UnsavedAnswer::Save, UnsavedAnswer::DontSave, UnsavedAnswer::Cancel};
    return answers[askOneOfThree(parent, QMessageBox::Warning, "saveChangesQuestion",
                                 QStringLiteral("Сохранить изменения в рисунке?"), QStringLiteral("Сохранить"),
                                 QStringLiteral("Не сохранять"), QStringLiteral("Отмена"))];
}

RecoveryAnswer DialogPrompts::askRecover(QWidget *parent, const QString &drawing, const QString &when)
{
    static constexpr RecoveryAnswer answers[] = {RecoveryAnswer::Restore, RecoveryAnswer::Delete,
                                                 RecoveryAnswer::Later};
    // For example, drawing "Кот" with an empty when gives «Кот»; with when "x" it gives «Кот» (x).
    const QString named = QStringLiteral("«%1»").arg(drawing) + (when.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(when));
    return answers[askOneOfThree(parent, QMessageBox::Question, "recoverQuestion",
                                 QStringLiteral("Восстановить несохранённый рисунок %1?").arg(named),
                                 QStringLiteral("Восстановить"), QStringLiteral("Удалить"), QStringLiteral("Позже"))];
}

ConfigBusyAnswer DialogPrompts::askConfigBusy(QWidget *parent, const QString &folder)
{
    // The folder is shown through LocalName::display rather than as raw text.
    QMessageBox box(QMessageBox::Warning, QLatin1String(ErrorReport::ApplicationTitle),
                    QStringLiteral("Папка «%1» занята другой программой. Коды смайликов не сохранены.")
                        .arg(LocalName::display(folder)),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("configBusyQuestion"));
    QPushButton *retry = box.addButton(QStringLiteral("Повторить"), QMessageBox::AcceptRole);
    QPushButton *skip = box.addButton(QStringLiteral("Не сохранять коды"), QMessageBox::RejectRole);
    box.setDefaultButton(retry);
    box.setEscapeButton(skip);
    box.exec();
    // Any answer other than Повторить counts as Skip, including Escape and the close box.
    return box.clickedButton() == retry ? ConfigBusyAnswer::Retry : ConfigBusyAnswer::Skip;
}

void DialogPrompts::showNotice(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Information, QLatin1String(ErrorReport::ApplicationTitle), text, QMessageBox::Ok,
                    parent);
    box.setObjectName(QStringLiteral("noticeBox"));
    box.exec();
}

bool DialogPrompts::confirm(QWidget *parent, const QString &question, const QString &accept)
{
    QMessageBox box(QMessageBox::Question, QLatin1String(ErrorReport::ApplicationTitle), question,
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("confirmQuestion"));
    QPushButton *yes = box.addButton(accept, QMessageBox::AcceptRole);
    QPushButton *no = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    // True only when the accept button was clicked; Escape and the close box both give false.
    return box.clickedButton() == yes;
}

std::optional<int> DialogPrompts::pictureScale(QWidget *parent)
{
    bool ok = false;
    const QStringList scales{QStringLiteral("1×"), QStringLiteral("2×"), QStringLiteral("3×")};
    // The list is not editable, so chosen is always one of scales and indexOf never gives -1.
    const QString chosen = QInputDialog::getItem(parent, QStringLiteral("Экспорт картинки"),
                                                 QStringLiteral("Масштаб:"), scales, 0, false, &ok);
    if (!ok)
        return std::nullopt;
    // The index is zero-based, so "2×" at index 1 returns 2.
    return int(scales.indexOf(chosen)) + 1;
}
