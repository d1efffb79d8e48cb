// "Коды смайликов": a code edited in the table reaches the record exactly as the code
// prompt's would, the editor refuses what the prompt refuses, Cancel changes nothing,
// and codes shared by two smileys are pointed out.
#include "ui/CodesDialog.h"
#include "storage/ConfigStore.h"
#include "support/ConfFolder.h"
#include "text/AnsiText.h"

#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace {

// Counts the codes a palette reports replaced.
struct CodeReports : ModelListener {
    int count = 0;
    void codeChanged(int) override { ++count; }
};

// Each character as a key press bearing it, as a keyboard of any layout sends it.
void typeText(QWidget *target, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
    }
}

// Types text into slot's code cell through the table's own editor, then commits it.
void typeCode(CodesDialog &dialog, int slot, const QString &text)
{
    QTableWidget *table = dialog.table();
    QTableWidgetItem *item = table->item(slot, CodesDialog::CodeColumn);
    table->setCurrentItem(item);
    table->editItem(item);
    auto *edit = table->findChild<QLineEdit *>(QStringLiteral("code"));
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    // The delegate commits on the next pass of the event loop; the closed editor goes
    // now, so the next edit finds its own.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The record the save writes into a fresh conf folder holding the built-in codes.
QByteArray savedRecord(const TSmileyPalette &palette)
{
    ConfFolder folder;
    const QByteArray before = recordBytes(recordWithCodes(builtInCodes()));
    folder.write(QStringLiteral("configuration.pmc"), before);
    TConfigRecord record = configRecordFromBytes(before);
    ConfigStore().save(record, palette);
    return folder.read(QStringLiteral("configuration.pmc"));
}

} // namespace

TEST(CodesDialog, WritesTheSameRecordAsThePrompt)
{
    const QString typed = QStringLiteral("Привет :)");
    TSmileyPalette viaTable;
    CodeReports reports;
    viaTable.addListener(&reports);
    {
        CodesDialog dialog(viaTable);
        typeCode(dialog, 3, typed);
        EXPECT_EQ(dialog.code(3), typed);
        dialog.accept();
    }
    EXPECT_EQ(reports.count, 1); // only the changed code is set
    // What the prompt's handler does with the same answer.
    TSmileyPalette viaPrompt;
    viaPrompt.SetCode(3, AnsiText::fromUnicode(typed));
    const QByteArray record = savedRecord(viaTable);
    EXPECT_EQ(record, savedRecord(viaPrompt));
    EXPECT_EQ(entryCode(configRecordFromBytes(record), 3), AnsiText::fromUnicode(typed));
}

TEST(CodesDialog, RefusesWhatThePromptRefusesAndCancelKeepsAll)
{
    TSmileyPalette palette;
    const SmileyCode before = palette.Code(0);
    {
        CodesDialog dialog(palette);
        // Characters the code page cannot store are refused as they are typed.
        typeCode(dialog, 0, QStringLiteral("a☺b€中c"));
        EXPECT_EQ(dialog.code(0), QStringLiteral("ab€c"));
        // A paste holding a tab, CR or LF, which would break the post's rows, is refused whole.
        for (const QString &pasted : {QStringLiteral("d\te"), QStringLiteral("d\re"), QStringLiteral("d\ne")}) {
            QTableWidgetItem *item = dialog.table()->item(0, CodesDialog::CodeColumn);
            dialog.table()->editItem(item);
            auto *edit = dialog.table()->findChild<QLineEdit *>(QStringLiteral("code"));
            ASSERT_NE(edit, nullptr);
            edit->insert(pasted);
            EXPECT_EQ(edit->text(), QStringLiteral("ab€c"));
            QTest::keyClick(edit, Qt::Key_Escape);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The editor stops at 255 characters.
        typeCode(dialog, 1, QString(300, QLatin1Char('z')));
        EXPECT_EQ(dialog.code(1), QString(MaxCodeLength, QLatin1Char('z')));
        // Text set past the editor is never stored either.
        dialog.table()->item(2, CodesDialog::CodeColumn)->setText(QStringLiteral("☺"));
        dialog.reject();
    }
    EXPECT_EQ(palette.Code(0), before);
    {
        CodesDialog dialog(palette);
        dialog.table()->item(2, CodesDialog::CodeColumn)->setText(QStringLiteral("☺"));
        dialog.table()->item(3, CodesDialog::CodeColumn)->setText(QStringLiteral(":)\t:("));
        dialog.table()->item(4, CodesDialog::CodeColumn)->setText(QString(256, QLatin1Char('y')));
        typeCode(dialog, 1, QString(300, QLatin1Char('z')));
        dialog.accept();
    }
    EXPECT_EQ(palette.Code(2), TSmileyPalette::builtInCode(2));
    EXPECT_EQ(palette.Code(3), TSmileyPalette::builtInCode(3));
    EXPECT_EQ(palette.Code(4), TSmileyPalette::builtInCode(4));
    EXPECT_EQ(palette.Code(1), SmileyCode(MaxCodeLength, 'z'));
}

TEST(CodesDialog, PointsOutSharedCodes)
{
    TSmileyPalette palette;
    CodesDialog dialog(palette);
    EXPECT_EQ(dialog.duplicatesText(), QString());
    typeCode(dialog, 6, AnsiText::toUnicode(palette.Code(1)));
    QTableWidgetItem *item = dialog.table()->item(6, CodesDialog::CodeColumn);
    EXPECT_EQ(dialog.duplicateOf(6), 2);
    EXPECT_EQ(dialog.duplicateOf(1), 7);
    EXPECT_EQ(item->toolTip(), "Такой код уже есть у смайлика 2");
    EXPECT_EQ(item->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(dialog.duplicatesText(), "Одинаковые коды у смайликов 2 и 7");
    // Two empty codes are no clash: neither writes anything.
    typeCode(dialog, 9, QString());
    typeCode(dialog, 10, QString());
    EXPECT_FALSE(dialog.duplicateOf(9));
    typeCode(dialog, 6, QStringLiteral("new"));
    EXPECT_EQ(dialog.duplicatesText(), QString());
    EXPECT_EQ(item->toolTip(), QString());
    EXPECT_NE(item->foreground().color(), QColor(Qt::red));
}
