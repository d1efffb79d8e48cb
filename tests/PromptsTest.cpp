// The real dialogs behind Prompts, answered by keys and clicks while they are open:
// the code prompt, the two file dialogs and the question before closing.
#include "platform/Prompts.h"
#include "platform/QtTranslations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <functional>

namespace {

// Runs act on the first modal dialog (of the class named, if one is) that opens while
// it lives, and closes the dialog if act leaves it open, so a failing check cannot hang
// the test. opened() tells whether that happened: a prompt that returns without a
// dialog runs nothing.
class WhenOpen {
public:
    // A zero-interval timer fires on each pass of the event loop, including the modal loop a
    // prompt runs, so the check below sees the dialog once it is active.
    explicit WhenOpen(std::function<void(QWidget *)> act, const char *className = "QDialog") : act_(std::move(act))
    {
        poll_.setInterval(0);
        QObject::connect(&poll_, &QTimer::timeout, [this, className] {
            QWidget *dialog = QApplication::activeModalWidget();
            // Other modal widgets, or none yet, leave the poll running.
            if (!dialog || !dialog->inherits(className))
                return;
            // The poll stops before acting, so each WhenOpen acts on one dialog and opened() is at
            // most 1.
            poll_.stop();
            ++opened_;
            act_(dialog);
            // If act left the dialog open, for instance because an ASSERT returned early, a reject
            // is queued on the dialog itself. Queueing it there means it is dropped if the dialog
            // is gone first.
            if (QApplication::activeModalWidget() == dialog)
                QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog *>(dialog)->reject(); });
        });
        poll_.start();
    }
    int opened() const { return opened_; }

private:
    std::function<void(QWidget *)> act_;
    QTimer poll_;
    int opened_ = 0;
};

// The first line edit found in the dialog is taken as the code field.
QLineEdit *codeField(QWidget *dialog) { return dialog->findChild<QLineEdit *>(); }

// Types text one key at a time, whatever its alphabet.
void type(QWidget *widget, const QString &text)
{
    // Each character is sent as a key press with Qt::Key_unknown and the character as its text, so
    // letters without a Qt key code still reach the widget. No release is sent.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

} // namespace

TEST(CodePrompt, StartsWithTheCodeSelectedUnderAnEmptyTitleCentredOnTheScreen)
{
    const WhenOpen dialogOpen([](QWidget *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QString());
        ASSERT_NE(dialog->findChild<QLabel *>(), nullptr);
        EXPECT_EQ(dialog->findChild<QLabel *>()->text(), QStringLiteral("Введите код смайлика:"));
        QLineEdit *field = codeField(dialog);
        EXPECT_EQ(field->maxLength(), 255);
        EXPECT_EQ(field->selectedText(), QStringLiteral("Улыбка"));
        EXPECT_EQ(dialog->focusWidget(), field);
        // The dialog's centre must lie within one pixel, by Manhattan distance, of the centre of
        // the screen's available area.
        const QPoint centre = dialog->screen()->availableGeometry().center();
        EXPECT_LE((dialog->geometry().center() - centre).manhattanLength(), 1);
        QStringList buttons;
        for (QAbstractButton *b : dialog->findChild<QDialogButtonBox *>()->buttons())
            buttons << b->text();
        EXPECT_EQ(buttons, QStringList({QStringLiteral("OK"), QStringLiteral("Cancel")}));
        // Escape closes the prompt, which must then return std::nullopt.
        QTest::keyClick(field, Qt::Key_Escape);
    });
    EXPECT_EQ(DialogPrompts().smileyCode(nullptr, QStringLiteral("Улыбка")), std::nullopt);
    EXPECT_EQ(dialogOpen.opened(), 1);
}

struct CodeAnswer {
    const char *name;
    std::function<void(QWidget *)> answer;
    std::optional<QString> expected;
};

TEST(CodePrompt, AnswersByEnterOkCancelEscapeAndTheCloseBox)
{
    // Both helpers type over the code selected on opening before answering, so each case also
    // checks that the edit, not the start code, is what comes back.
    const auto typeThen = [](int key) {
        return [key](QWidget *dialog) {
            type(codeField(dialog), QStringLiteral("Новый"));
            QTest::keyClick(codeField(dialog), Qt::Key(key));
        };
    };
    const auto click = [](const char *text) {
        return [text](QWidget *dialog) {
            type(codeField(dialog), QStringLiteral("Новый"));
            for (QAbstractButton *b : dialog->findChild<QDialogButtonBox *>()->buttons())
                if (b->text() == QLatin1String(text))
                    QTest::mouseClick(b, Qt::LeftButton);
        };
    };
    const CodeAnswer cases[] = {
        {"typing replaces the selected code, Enter accepts", typeThen(Qt::Key_Return), QStringLiteral("Новый")},
        {"OK accepts", click("OK"), QStringLiteral("Новый")},
        {"Escape cancels after editing", typeThen(Qt::Key_Escape), std::nullopt},
        {"Cancel cancels after editing", click("Cancel"), std::nullopt},
        {"the close box cancels after editing",
         [](QWidget *dialog) {
             type(codeField(dialog), QStringLiteral("Новый"));
             dialog->close();
         },
         std::nullopt},
        {"an emptied field is an empty code",
         [](QWidget *dialog) {
             QTest::keyClick(codeField(dialog), Qt::Key_Delete);
             QTest::keyClick(codeField(dialog), Qt::Key_Return);
         },
         QString()},
    };
    for (const CodeAnswer &c : cases) {
        SCOPED_TRACE(c.name);
        const WhenOpen dialogOpen(c.answer);
        EXPECT_EQ(DialogPrompts().smileyCode(nullptr, QStringLiteral("Wink")), c.expected);
        EXPECT_EQ(dialogOpen.opened(), 1);
    }
}

TEST(CodePrompt, RefusesCharactersTheCodePageCannotHoldAndStopsAt255)
{
    const WhenOpen dialogOpen([](QWidget *dialog) {
        QLineEdit *field = codeField(dialog);
        // ☺ and 中 are dropped as they are typed, while €, ё and the Latin letters are kept.
        type(field, QStringLiteral("a☺b€ё中"));
        EXPECT_EQ(field->text(), QStringLiteral("ab€ё"));
        // A paste with a tab, CR or LF would break the post's rows: refused whole.
        for (const QString &pasted : {QStringLiteral("x\ty"), QStringLiteral("x\ry"), QStringLiteral("x\ny")}) {
            field->insert(pasted);
            EXPECT_EQ(field->text(), QStringLiteral("ab€ё"));
        }
        // Typing 300 z over the selection stops at 255 characters, the field's limit.
        field->selectAll();
        type(field, QString(300, QLatin1Char('z')));
        EXPECT_EQ(field->text().size(), 255);
        QTest::keyClick(field, Qt::Key_Return);
    });
    // An empty start code is given, so the answer is exactly the 255 z that were typed.
    EXPECT_EQ(DialogPrompts().smileyCode(nullptr, QString()), QString(255, QLatin1Char('z')));
    EXPECT_EQ(dialogOpen.opened(), 1);
}

// --- File dialogs ---

namespace {

// The title, filter and default suffix of the project dialogs, shared by the helper and the calls
// below.
const FileDialogOptions projectOptions{QStringLiteral("Save project..."), QStringLiteral("Pelmora Project (*.pmp)"),
                                       QStringLiteral("pmp")};

// Checks the dialog's settings, then accepts the name typed into it.
std::function<void(QWidget *)> typeName(QFileDialog::AcceptMode mode, const QString &startName, const QString &typed)
{
    // The file mode is AnyFile even for opening, so a name that does not exist is accepted, and
    // overwrite confirmation stays on for saving. A start name, when given, must be the dialog's
    // first selected file.
    return [=](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), projectOptions.title);
        EXPECT_EQ(dialog->acceptMode(), mode);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
        EXPECT_EQ(dialog->nameFilters(), QStringList({projectOptions.filter}));
        EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("pmp"));
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        if (!startName.isEmpty()) {
            EXPECT_EQ(dialog->selectedFiles().value(0), startName);
        }
        // The typed name is selected, and accept is invoked through the meta-object system.
        dialog->selectFile(typed);
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

} // namespace

TEST(FileDialogs, SaveStartsWithTheLastNameAndAddsTheDefaultSuffix)
{
    QTemporaryDir dir;
    const QString last = dir.filePath(QStringLiteral("last.pmp"));
    // Typed without a suffix, drawing comes back as drawing.pmp because of the dialog's default
    // suffix.
    const WhenOpen dialogOpen(typeName(QFileDialog::AcceptSave, last, dir.filePath(QStringLiteral("drawing"))));
    EXPECT_EQ(DialogPrompts().saveFileName(nullptr, projectOptions, last), dir.filePath(QStringLiteral("drawing.pmp")));
    EXPECT_EQ(dialogOpen.opened(), 1);
}

TEST(FileDialogs, OpenTakesANameThatDoesNotExist)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.pmp"));
    const WhenOpen dialogOpen(typeName(QFileDialog::AcceptOpen, QString(), missing));
    EXPECT_EQ(DialogPrompts().openFileName(nullptr, projectOptions, QString()), missing);
    EXPECT_EQ(dialogOpen.opened(), 1);
}

TEST(FileDialogs, CancelGivesNothing)
{
    const WhenOpen dialogOpen([](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_EQ(DialogPrompts().openFileName(nullptr, projectOptions, QString()), std::nullopt);
    EXPECT_EQ(dialogOpen.opened(), 1);
}

// --- The question before closing over unsaved work ---

namespace {

QAbstractButton *buttonNamed(QMessageBox *box, const char *text)
{
    // Returns the button whose text matches exactly, or nullptr when none does.
    for (QAbstractButton *b : box->buttons())
        if (b->text() == QString::fromUtf8(text))
            return b;
    return nullptr;
}

// A question under the application's title: its text, its buttons, the default and
// the one Escape presses.
void expectQuestion(QMessageBox *box, const QString &text, QStringList buttons, const char *defaultButton,
                    const char *escapeButton)
{
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Pelmora"));
    EXPECT_EQ(box->text(), text);
    QStringList texts;
    // Button texts are compared sorted, so their order on screen does not matter; the Escape
    // button is compared by identity.
    for (QAbstractButton *b : box->buttons())
        texts << b->text();
    texts.sort();
    buttons.sort();
    EXPECT_EQ(texts, buttons);
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->text(), QString::fromUtf8(defaultButton));
    EXPECT_EQ(box->escapeButton(), buttonNamed(box, escapeButton));
}

// Clicks the button of that text.
std::function<void(QMessageBox *)> click(const char *text)
{
    return [text](QMessageBox *box) {
        // The ASSERT ends the answer early when no button has that text, and WhenOpen then rejects
        // the box.
        ASSERT_NE(buttonNamed(box, text), nullptr);
        QTest::mouseClick(buttonNamed(box, text), Qt::LeftButton);
    };
}

struct UnsavedCase {
    const char *name;
    std::function<void(QMessageBox *)> answer;
    UnsavedAnswer expected;
};

} // namespace

TEST(SaveChangesQuestion, AsksUnderTheTitleWithThreeButtonsAndSaveAsTheDefault)
{
    const WhenOpen dialogOpen([](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        ASSERT_NE(box, nullptr);
        expectQuestion(box, QStringLiteral("Сохранить изменения в рисунке?"),
                       {QStringLiteral("Не сохранять"), QStringLiteral("Отмена"), QStringLiteral("Сохранить")},
                       "Сохранить", "Отмена");
        // Escape presses Отмена, which must come back as Cancel.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(DialogPrompts().askSaveChanges(nullptr), UnsavedAnswer::Cancel);
    EXPECT_EQ(dialogOpen.opened(), 1);
}

TEST(SaveChangesQuestion, AnswersByReturnEscapeEachButtonAndTheCloseBox)
{
    const auto key = [](Qt::Key k) { return [k](QMessageBox *box) { QTest::keyClick(box, k); }; };
    // Return presses the default button, and the close box acts like Escape.
    const UnsavedCase cases[] = {
        {"Return saves", key(Qt::Key_Return), UnsavedAnswer::Save},
        {"Сохранить", click("Сохранить"), UnsavedAnswer::Save},
        {"Не сохранять", click("Не сохранять"), UnsavedAnswer::DontSave},
        {"Отмена", click("Отмена"), UnsavedAnswer::Cancel},
        {"Escape cancels", key(Qt::Key_Escape), UnsavedAnswer::Cancel},
        {"the close box cancels", [](QMessageBox *box) { box->close(); }, UnsavedAnswer::Cancel},
    };
    for (const UnsavedCase &c : cases) {
        SCOPED_TRACE(c.name);
        const WhenOpen dialogOpen([&c](QWidget *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            ASSERT_NE(box, nullptr);
            c.answer(box);
        });
        EXPECT_EQ(DialogPrompts().askSaveChanges(nullptr), c.expected);
        EXPECT_EQ(dialogOpen.opened(), 1);
    }
}

// --- The offer of a drawing an earlier run left unsaved ---

TEST(RecoveryQuestion, NamesTheDrawingAndItsTime)
{
    // With an empty time, the part in brackets is left out of the text.
    const struct {
        QString drawing, when, text;
    } cases[] = {
        {"a.pmp", "13.12.2026 18:16", "Восстановить несохранённый рисунок «a.pmp» (13.12.2026 18:16)?"},
        {"Без имени", "01.02.2027 09:05", "Восстановить несохранённый рисунок «Без имени» (01.02.2027 09:05)?"},
        {"a.pmp", "", "Восстановить несохранённый рисунок «a.pmp»?"},
    };
    for (const auto &c : cases) {
        const WhenOpen shown([&](QWidget *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            ASSERT_NE(box, nullptr);
            expectQuestion(box, c.text, {QStringLiteral("Восстановить"), QStringLiteral("Удалить"), QStringLiteral("Позже")},
                           "Восстановить", "Позже");
            // Return presses the default, Восстановить, which comes back as Restore.
            QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(DialogPrompts().askRecover(nullptr, c.drawing, c.when), RecoveryAnswer::Restore);
        EXPECT_EQ(shown.opened(), 1);
    }
}

// --- The question when another program keeps the conf folder locked ---

TEST(ConfigBusyQuestion, NamesTheFolderAndAnswersRetryOrSkip)
{
    // A folder name with Cyrillic letters must appear in the text unchanged.
    const QString folder = QStringLiteral("/home/ира/conf");
    const WhenOpen shown([&](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        ASSERT_NE(box, nullptr);
        expectQuestion(box, QStringLiteral("Папка «/home/ира/conf» занята другой программой. Коды смайликов не сохранены."),
                       {QStringLiteral("Не сохранять коды"), QStringLiteral("Повторить")}, "Повторить",
                       "Не сохранять коды");
        // Return presses the default, Повторить, giving Retry.
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(DialogPrompts().askConfigBusy(nullptr, folder), ConfigBusyAnswer::Retry);
    EXPECT_EQ(shown.opened(), 1);

    // Only Повторить retries; the other button, Escape and the close box all give Skip.
    const struct {
        const char *name;
        std::function<void(QMessageBox *)> answer;
        ConfigBusyAnswer expected;
    } cases[] = {
        {"Повторить", click("Повторить"), ConfigBusyAnswer::Retry},
        {"Не сохранять коды", click("Не сохранять коды"), ConfigBusyAnswer::Skip},
        {"Escape", [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); }, ConfigBusyAnswer::Skip},
        {"the close box", [](QMessageBox *box) { box->close(); }, ConfigBusyAnswer::Skip},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const WhenOpen dialogOpen([&c](QWidget *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            ASSERT_NE(box, nullptr);
            c.answer(box);
        });
        EXPECT_EQ(DialogPrompts().askConfigBusy(nullptr, folder), c.expected);
        EXPECT_EQ(dialogOpen.opened(), 1);
    }
}

// --- Qt's own texts under a Russian desktop ---

namespace {

// Qt's Russian translation, installed while it lives.
class RussianQt {
public:
    // Installs Qt's translation for the Russian locale; installed records whether that worked.
    RussianQt() { installed = QtTranslations::install(*QCoreApplication::instance(), QLocale(QLocale::Russian)); }
    ~RussianQt()
    {
        // Every QTranslator that is a child of the application is removed and deleted, whichever
        // code installed it.
        for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    bool installed = false;
};

// The buttons' texts without their shortcut marks, sorted.
QStringList buttonTexts(const QList<QAbstractButton *> &buttons)
{
    QStringList texts;
    for (const QAbstractButton *b : buttons)
        texts << QString(b->text()).remove(QLatin1Char('&'));
    texts.sort();
    return texts;
}

} // namespace

TEST(QtsOwnTexts, FollowARussianDesktopInTheCodePromptAndTheQuestionBeforeReplacing)
{
    const RussianQt russian;
    ASSERT_TRUE(russian.installed);

    const WhenOpen prompt([](QWidget *dialog) {
        // With the translation in place, Cancel becomes Отмена, while OK and the program's own
        // label stay as they are.
        EXPECT_EQ(buttonTexts(dialog->findChild<QDialogButtonBox *>()->buttons()), QStringList({"OK", "Отмена"}));
        EXPECT_EQ(dialog->findChild<QLabel *>()->text(), QStringLiteral("Введите код смайлика:"));
        QTest::keyClick(codeField(dialog), Qt::Key_Escape);
    });
    EXPECT_EQ(DialogPrompts().smileyCode(nullptr, QStringLiteral("Wink")), std::nullopt);
    EXPECT_EQ(prompt.opened(), 1);

    // A save dialog given an existing file asks before replacing it; "Да" replaces.
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("drawing.pmp"));
    // An empty file is enough for the name to exist, which makes the save dialog ask before
    // replacing it.
    QFile(existing).open(QIODevice::WriteOnly);
    // Two polls run at once, one waiting for a QMessageBox and one for a QFileDialog. Accept on
    // the file dialog opens the overwrite question inside it, and the first poll answers Yes.
    const WhenOpen question(
        [](QWidget *widget) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            EXPECT_TRUE(box->text().contains(QStringLiteral("уже существует"))) << box->text().toStdString();
            EXPECT_EQ(buttonTexts(box->buttons()), QStringList({"Да", "Нет"}));
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        },
        "QMessageBox");
    const WhenOpen save(
        [&](QWidget *dialog) {
            static_cast<QFileDialog *>(dialog)->selectFile(existing);
            QMetaObject::invokeMethod(dialog, "accept");
        },
        "QFileDialog");
    EXPECT_EQ(DialogPrompts().saveFileName(nullptr, projectOptions, QString()), existing);
    // Each dialog opened once, and the Yes to the question let the existing name through.
    EXPECT_EQ(question.opened(), 1);
    EXPECT_EQ(save.opened(), 1);
}
