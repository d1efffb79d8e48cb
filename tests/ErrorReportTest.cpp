// The message rule and the error box.
#include "platform/ErrorReport.h"

#include "support/Printing.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// The cases show where messageText adds a period: after letters, Cyrillic included, digits, "/",
// ":", a closing guillemet and a no-break space, but not after ".", a space, "!", ")", "," or "-".
// Empty text stays empty.
TEST(ErrorReport, PeriodIsAddedAfterLettersDigitsColonsAndCyrillicOnly)
{
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {"File not found", "File not found."},
        {"", ""},
        {"x.", "x."},
        {"x ", "x "},
        {"x!", "x!"},
        {"x)", "x)"},
        {"x,", "x,"},
        {"x-", "x-"},
        {"x/", "x/."},
        {"x:", "x:."},
        {"x9", "x9."},
        {"x0", "x0."},
        {"Cannot create file \"/tmp/a\". No such file or directory",
         "Cannot create file \"/tmp/a\". No such file or directory."},
        {QStringLiteral("Ошибка"), QStringLiteral("Ошибка.")},
        {QStringLiteral("x«»"), QStringLiteral("x«».")},
        {QStringLiteral("x\u00A0"), QStringLiteral("x\u00A0.")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ErrorReport::messageText(c.text), c.expected) << c.text.toStdString();
}

TEST(ErrorReport, BoxIsAStopBoxWithOneOkButton)
{
    struct Seen {
        bool shown = false;
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Qt::TextFormat format = Qt::AutoText;
        QStringList buttons;
    } seen;
    // A zero-time single shot fires from the event loop that the modal box runs, so the box is up
    // by then. The lambda records what the box shows and clicks its single OK button; anything
    // else is closed so showErrorBox returns and the test cannot hang.
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen = {true, box->windowTitle(), box->text(), box->icon(), box->textFormat(), {}};
            for (QAbstractButton *button : box->buttons())
                seen.buttons << button->text();
            if (box->buttons().size() == 1 && box->standardButton(box->buttons().front()) == QMessageBox::Ok)
                return box->buttons().front()->click();
        }
        // Whatever came up, it must not keep the test waiting.
        if (modal)
            modal->close();
    });
    // The tags in the text must come back literally, with plain-text format, and the message gets
    // the period that messageText adds.
    ErrorReport::showErrorBox(nullptr, QStringLiteral("Cannot create file \"/tmp/<b>x</b>\". Permission denied"));
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, "Pelmora");
    EXPECT_EQ(seen.text, "Cannot create file \"/tmp/<b>x</b>\". Permission denied.");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.buttons.size(), 1) << seen.buttons.join(", ").toStdString();
}
