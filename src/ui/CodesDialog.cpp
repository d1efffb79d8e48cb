// The codes table: an editor per code with the prompt's limits, and the duplicates
// marked again after every edit.
#include "ui/CodesDialog.h"

#include "platform/AnsiValidator.h"
#include "platform/Canvas.h"
#include "text/AnsiText.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// The code prompt's editor in a cell: at most MaxCodeLength characters, each one the
// code page can store; whatever else is typed or pasted is refused.
class CodeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Called for each edit started in the code column. The edit is parented to the widget Qt
    // passes in, and the validator to the edit, so both go when the edit closes.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("code"));
        edit->setMaxLength(MaxCodeLength);
        edit->setValidator(new AnsiValidator(edit));
        edit->setFrame(false);
        return edit;
    }
};

// A code as the table holds it may be stored when the prompt would have taken it.
bool storable(const QString &code) { return code.size() <= MaxCodeLength && AnsiText::isCodeText(code); }

// Joins 1-based slot numbers as "a, b и c". For example {0, 4, 9} gives "1, 5 и 10", and {2, 7}
// gives "3 и 8". duplicatesText passes only groups of two or more, because a slot counts as a
// duplicate only when another slot shares its code.
QString numbers(const std::vector<int> &group)
{
    QStringList texts;
    for (const int slot : group)
        texts << QString::number(slot + 1);
    const QString last = texts.takeLast();
    return texts.join(QStringLiteral(", ")) + QStringLiteral(" и ") + last;
}

} // namespace

CodesDialog::CodesDialog(TSmileyPalette &palette, QWidget *parent)
    : QDialog(parent), palette_(palette), table_(new QTableWidget(SmileyCount, 3, this)),
      duplicates_(new QLabel(this))
{
    setObjectName(QStringLiteral("dlgCodes"));
    setWindowTitle(QStringLiteral("Коды смайликов"));
    table_->setObjectName(QStringLiteral("tblCodes"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Смайлик"), QStringLiteral("№"), QStringLiteral("Код")});
    table_->verticalHeader()->hide();
    table_->setItemDelegateForColumn(CodeColumn, new CodeDelegate(table_));
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    table_->setIconSize(QSize(CellPixels, CellPixels));
    // One row per palette slot: picture, 1-based number and code. Only the code item keeps its
    // editable flag; the other two are set to enabled only.
    for (int i = 0; i < SmileyCount; ++i) {
        auto *picture = new QTableWidgetItem;
        const SmileyPicture &source = palette_.Picture(i);
        // A slot without a picture gets no icon, and its row still shows the number and code.
        if (!source.isNull())
            picture->setData(Qt::DecorationRole, QPixmap::fromImage(maskedPicture(source.middle(), source.keyColour())));
        picture->setFlags(Qt::ItemIsEnabled);
        table_->setItem(i, PictureColumn, picture);
        auto *number = new QTableWidgetItem(QString::number(i + 1));
        number->setFlags(Qt::ItemIsEnabled);
        number->setTextAlignment(Qt::AlignCenter);
        table_->setItem(i, NumberColumn, number);
        // The palette's code bytes, turned into text for the table; accept() turns them back for
        // comparison.
        table_->setItem(i, CodeColumn, new QTableWidgetItem(AnsiText::toUnicode(palette_.Code(i))));
    }
    // The keyboard starts on the first code: typing edits it at once.
    table_->setCurrentCell(0, CodeColumn);
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    // The minimum height covers every row plus the header and a small margin, so all slots can be
    // seen without scrolling.
    table_->setMinimumSize(360, table_->verticalHeader()->length() + table_->horizontalHeader()->height() + 4);
    // Any change in a code cell re-marks the duplicates. showDuplicates blocks the table's
    // signals, so its own colouring does not come back here.
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == CodeColumn)
            showDuplicates();
    });

    duplicates_->setObjectName(QStringLiteral("lblDuplicates"));
    QPalette red = duplicates_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    duplicates_->setPalette(red);
    duplicates_->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(duplicates_);
    layout->addWidget(buttons);
    // Marks duplicates the palette already has when the dialog opens.
    showDuplicates();
}

QString CodesDialog::code(int i) const { return table_->item(i, CodeColumn)->text(); }

std::optional<int> CodesDialog::duplicateOf(int i) const
{
    // An empty code never counts as a duplicate, so several empty slots are not marked.
    const QString mine = code(i);
    if (mine.isEmpty())
        return std::nullopt;
    // Returns the lowest other slot, 1-based. If slots 2 and 5 share a code, duplicateOf(2) is 6
    // and duplicateOf(5) is 3.
    for (int other = 0; other < SmileyCount; ++other)
        if (other != i && code(other) == mine)
            return other + 1;
    return std::nullopt;
}

QString CodesDialog::duplicatesText() const
{
    // Keyed by code text. Each group's slots are added in ascending order because i ascends.
    std::map<QString, std::vector<int>> slotsByCode;
    for (int i = 0; i < SmileyCount; ++i)
        if (duplicateOf(i))
            slotsByCode[code(i)].push_back(i);
    if (slotsByCode.empty())
        return {};
    // Groups in the order of their first smiley.
    std::vector<std::vector<int>> groups;
    for (const auto &entry : slotsByCode)
        groups.push_back(entry.second);
    // Vectors compare lexicographically, so the groups sort by their first slot. Map order alone
    // would sort them by code text.
    std::sort(groups.begin(), groups.end());
    QStringList texts;
    for (const std::vector<int> &group : groups)
        texts << numbers(group);
    // For example, slots 0 and 3 sharing one code and 1, 5 and 9 sharing another give
    // "...смайликов 1 и 4; 2, 6 и 10".
    return QStringLiteral("Одинаковые коды у смайликов ") + texts.join(QStringLiteral("; "));
}

void CodesDialog::showDuplicates()
{
    const QSignalBlocker quiet(table_); // colouring an item is no edit
    for (int i = 0; i < SmileyCount; ++i) {
        QTableWidgetItem *item = table_->item(i, CodeColumn);
        const std::optional<int> other = duplicateOf(i);
        // A default QBrush brings back the normal text colour once a duplicate is gone.
        item->setForeground(other ? QBrush(Qt::red) : QBrush());
        item->setToolTip(other ? QStringLiteral("Такой код уже есть у смайлика %1").arg(*other) : QString());
    }
    duplicates_->setText(duplicatesText());
    // Hidden when nothing is duplicated, so the empty label takes no room.
    duplicates_->setVisible(!duplicates_->text().isEmpty());
}

void CodesDialog::accept()
{
    for (int i = 0; i < SmileyCount; ++i) {
        // Duplicates are written like any other code; they are only marked, never held back.
        const QString typed = code(i);
        // The editor takes nothing else; a code reaches the record unaltered or not at all.
        if (!storable(typed))
            continue;
        const SmileyCode bytes = AnsiText::fromUnicode(typed);
        // Only codes whose bytes differ reach SetCode, so unchanged slots are not written again.
        if (bytes != palette_.Code(i))
            palette_.SetCode(i, bytes);
    }
    QDialog::accept();
}
