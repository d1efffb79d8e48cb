// The help in the real window: the keys' table holds every key the program has, the
// README holds that same table, and the walk-through's page shows all its pictures.
#include "support/Printing.h"
#include "support/WindowHarness.h"
#include "tools/ToolList.h"
#include "ui/HelpWindows.h"
#include "view/CanvasWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>

namespace {

// "Клавиши" as the window shows it: each row's command and its keys as the user reads them.
QMultiMap<QString, QString> shownKeys(WindowHarness &h)
{
    // Opens the keys window through its menu item and reads its table back; an empty map means the
    // menu item or the window is missing or not shown, which the callers report as no window.
    QAction *keys = h.menuItem(QStringLiteral("Клавиши"));
    if (!keys)
        return {};
    keys->trigger();
    auto *window = h.window.findChild<KeysWindow *>();
    if (!window || !window->isVisible())
        return {};
    QMultiMap<QString, QString> shown;
    const QTableWidget *table = window->table();
    for (int row = 0; row < table->rowCount(); ++row)
        for (const QString &key : table->item(row, KeysWindow::KeysColumn)->text().split(QStringLiteral(", ")))
            shown.insert(table->item(row, KeysWindow::CommandColumn)->text(), key);
    return shown;
}

// Native text is how the table shows keys, so both sides of each comparison use the same spelling.
QString native(const QKeySequence &key) { return key.toString(QKeySequence::NativeText); }

} // namespace

TEST(KeysHelp, ListsEveryActionWithAKeyAndEveryToolsKey)
{
    WindowHarness h;
    // The canvas's actions exist only once its window is made, so this must come before
    // findChildren collects the actions.
    h.ui().actCanvas->trigger(); // the canvas's actions are made with its window
    ASSERT_TRUE(h.window.findChild<CanvasWindow *>());
    const QMultiMap<QString, QString> shown = shownKeys(h);
    ASSERT_FALSE(shown.isEmpty()) << "no window \"Клавиши\"";

    QStringList missing;
    // Each shortcut of each action must appear under that action's text; each gap is kept as "text
    // key" so one failure lists them all.
    for (const QAction *action : h.window.findChildren<QAction *>())
        for (const QKeySequence &key : action->shortcuts())
            if (!shown.contains(action->text(), native(key)))
                missing << action->text() + QLatin1Char(' ') + native(key);
    for (const ToolEntry &tool : toolList())
        if (!shown.contains(tool.name, native(tool.key)))
            missing << tool.name + QLatin1Char(' ') + native(tool.key);
    EXPECT_EQ(missing.join(QStringLiteral("; ")), QString());
}

TEST(KeysHelp, TheKeysThatMoveTheSelectionDoSo)
{
    WindowHarness h;
    const QStringList moving = shownKeys(h).values(QStringLiteral("Двигать выделение, с Shift — растянуть"));
    ASSERT_FALSE(moving.isEmpty());
    QStringList still;
    for (const QString &key : moving) {
        // Resetting the focus before each key lets every key start from the same cell, so a key
        // that moves nothing leaves it at (12, 12).
        h.ui().StringGrid->selectCell({12, 12});
        // Only the first key of the sequence is pressed.
        h.key(QKeySequence::fromString(key, QKeySequence::NativeText)[0].key());
        if (h.ui().StringGrid->focusCell() == QPoint(12, 12))
            still << key;
    }
    EXPECT_EQ(still.join(QStringLiteral("; ")), QString());
}

// README.md holds the keys' table as the program makes it; a new key or command shows
// here first, with the table to paste.
TEST(KeysHelp, TheReadmeHoldsTheSameTable)
{
    WindowHarness h;
    // The table is built from the window's own key sections, and README.md must hold it character
    // for character.
    const QString table = keysMarkdown(h.window.keySections());
    QFile readme(QStringLiteral(PELMORA_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    EXPECT_TRUE(text.contains(table)) << "README.md's keys table should read:\n" << table.toStdString();
}

TEST(PostHelp, F1ShowsTheWalkThroughWithEveryPicture)
{
    WindowHarness h;
    h.key(Qt::Key_F1);
    auto *window = h.window.findChild<PostHelpWindow *>();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    const QTextDocument *page = window->browser()->document();
    EXPECT_TRUE(page->toPlainText().startsWith(QStringLiteral("Как сделать пост")));

    QStringList pictures, missing;
    // Every fragment of every block is visited, and those with an image format carry a picture's
    // name.
    for (QTextBlock block = page->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            pictures << name;
            // The name is resolved against the page's source, and the ':' prefix loads the picture
            // from the program's resources; a null image counts as missing.
            const QUrl url = window->browser()->source().resolved(QUrl(name));
            if (QImage(QLatin1Char(':') + url.path()).isNull())
                missing << name;
        }
    // Both the count and the order of the pictures are checked.
    EXPECT_EQ(pictures.join(QStringLiteral(" ")), QStringLiteral("window.png import.png post.png parts.png"));
    EXPECT_EQ(missing.join(QStringLiteral("; ")), QString());
}
