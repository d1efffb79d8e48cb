// Items beyond the sixteen in the project file, the recovery copy and the clipboard's
// cells: the 40,000 bytes stay readable as they always were, the table after them names
// the items, a damaged table loads as the old bytes, and items this machine lacks are
// kept through a save.
#include "storage/ProjectFile.h"
#include "storage/Recovery.h"
#include "support/Files.h"
#include "support/SampleSets.h"
#include "text/CellBlock.h"
#include "text/ItemTable.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtEndian>

#include <climits>

namespace {

// A drawing with the sixteen, the empty cell, items of two sets and of a third set, and
// values no item has, at fixed places.
TProjectGrid::Cells mixedCells()
{
    TProjectGrid::Cells cells;
    cells.fill(EmptyCell);
    cells[0] = 3;                                       // a smiley of the sixteen
    cells[1] = itemValue("mypack", "smile.gif");        // the first item met: 17
    cells[2] = itemValue("emoji", "😀");                // 18
    cells[3] = itemValue("mypack", "smile.gif");        // again 17
    cells[4] = itemValue("forum", "wink");              // 19
    cells[5] = 17;                                      // a file's value no item has, above 16
    cells[6] = -5;                                      // and below 0
    cells[7] = INT32_MAX;
    cells[GridCells - 1] = itemValue("emoji", "❤️");    // 20: the items first, then the rest
    return cells;
}

std::int32_t wordAt(const QByteArray &bytes, int cell)
{
    return qFromLittleEndian<std::int32_t>(bytes.constData() + 4 * cell);
}

QString nameOf(const QString &id)
{
    return id == "mypack" ? QStringLiteral("Мой набор") : id == "emoji" ? QStringLiteral("Эмодзи") : QString();
}

} // namespace

TEST(ItemTable, ADrawingOfTheSixteenIsTheFortyThousandBytesAlone)
{
    TProjectGrid::Cells cells;
    for (int i = 0; i < GridCells; ++i)
        cells[i] = SmileyIndex(i % 17); // the sixteen and the empty cell
    cells[5] = -1;
    cells[6] = 1000; // values no item has go as they came, with no table
    const QByteArray bytes = ProjectFile::encodeProject(cells, nameOf);
    ASSERT_EQ(bytes.size(), ProjectFile::FileBytes);
    for (int i = 0; i < GridCells; ++i)
        ASSERT_EQ(wordAt(bytes, i), cells[i]) << i;
    EXPECT_EQ(ProjectFile::decodeProject(bytes), cells);
}

TEST(ItemTable, ItemsOfThreeSetsGoAsSeventeenUpWithTheirTableAndComeBack)
{
    const TProjectGrid::Cells cells = mixedCells();
    const QByteArray bytes = ProjectFile::encodeProject(cells, nameOf);
    ASSERT_GT(bytes.size(), ProjectFile::FileBytes);

    // What a reader of the 40,000 bytes alone sees: the sixteen and the empty cell as ever,
    // every other value from 17 up.
    const std::int32_t expected[] = {3, 17, 18, 17, 19, 21, -5, 22, EmptyCell};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(wordAt(bytes, i), expected[i]) << "cell " << i;
    EXPECT_EQ(wordAt(bytes, GridCells - 1), 20);

    const ItemTableRead table = decodeItemTable(QByteArrayView(bytes).sliced(ProjectFile::FileBytes));
    ASSERT_FALSE(table.damaged);
    ASSERT_EQ(table.table.size(), 6u);
    EXPECT_EQ(table.table[0], (ItemTableEntry{ItemRef{"mypack", "smile.gif"}, "Мой набор", 0}));
    EXPECT_EQ(table.table[1], (ItemTableEntry{ItemRef{"emoji", "😀"}, "Эмодзи", 0}));
    EXPECT_EQ(table.table[2], (ItemTableEntry{ItemRef{"forum", "wink"}, "", 0}));
    EXPECT_EQ(table.table[3], (ItemTableEntry{ItemRef{"emoji", "❤️"}, "Эмодзи", 0}));
    EXPECT_EQ(table.table[4], (ItemTableEntry{std::nullopt, "", 17}));
    EXPECT_EQ(table.table[5], (ItemTableEntry{std::nullopt, "", INT32_MAX}));

    const ProjectFile::ProjectRead read = ProjectFile::decodeProjectFile(bytes);
    EXPECT_FALSE(read.tableDamaged);
    EXPECT_EQ(read.cells, cells);
    EXPECT_EQ(ProjectFile::encodeProject(read.cells, nameOf), bytes) << "saved back byte for byte";
}

TEST(ItemTable, ADamagedTableLoadsTheCellsAsTheOldBytesHoldThem)
{
    const QByteArray good = ProjectFile::encodeProject(mixedCells(), nameOf);
    const auto damaged = [&](const char *what, const std::function<void(QByteArray &)> &damage) {
        QByteArray bytes = good;
        damage(bytes);
        const ProjectFile::ProjectRead read = ProjectFile::decodeProjectFile(bytes);
        EXPECT_TRUE(read.tableDamaged) << what;
        EXPECT_TRUE(read.table.empty()) << what;
        EXPECT_EQ(read.cells[0], 3) << what;
        EXPECT_EQ(read.cells[1], 17) << what << ": the value the bytes hold, no item";
        EXPECT_FALSE(CellItems::isItem(read.cells[1])) << what;
        EXPECT_EQ(read.cells[6], -5) << what;
    };
    damaged("a byte of the entries changed", [](QByteArray &b) { b[b.size() - 3] = char(b[b.size() - 3] ^ 0x20); });
    damaged("cut short", [](QByteArray &b) { b.chop(5); });
    damaged("a byte more", [](QByteArray &b) { b.append('x'); });
    damaged("another magic", [](QByteArray &b) { b[ProjectFile::FileBytes] = 'X'; });
    damaged("a later version", [](QByteArray &b) { b[ProjectFile::FileBytes + 4] = 2; });
    damaged("junk after the cells", [](QByteArray &b) { b = b.left(ProjectFile::FileBytes) + "junk"; });
    damaged("a set's name that is no UTF-8, under a checksum that matches", [](QByteArray &b) {
        const auto word = [](std::uint32_t w) {
            QByteArray bytes(4, 0);
            qToLittleEndian(w, bytes.data());
            return bytes;
        };
        const QByteArray payload = word(1) + '\x01' + word(6) + "mypack" + word(2) + "\xd0\x7e" + word(9) + "smile.gif";
        b = b.left(ProjectFile::FileBytes) + "PMIT" + word(1) + word(std::uint32_t(payload.size())) + word(crc32Of(payload))
            + payload;
    });
}

TEST(ItemTable, ItemsThisMachineLacksAreKeptThroughASave)
{
    // Saved where the sets exist; loaded and saved again where nobody knows them: the
    // values are items of the run (their sets are simply not in any library here).
    const QTemporaryDir dir;
    const QString first = dir.filePath("a.pmp"), second = dir.filePath("b.pmp");
    TProjectGrid grid;
    grid.replaceCells(mixedCells());
    ProjectFile::saveProject(first, grid, nameOf);
    TProjectGrid loaded;
    loaded.replaceCells(ProjectFile::loadProject(first));
    ProjectFile::saveProject(second, loaded, nameOf);
    EXPECT_EQ(readFile(second), readFile(first));
}

TEST(ItemTable, AFilesValueInTheRunsRangeIsKeptAsItCameUnlessAnItemHasIt)
{
    const SmileyIndex item = itemValue("collide", "one"); // a value this run gave an item
    TProjectGrid::Cells cells;
    cells.fill(EmptyCell);
    cells[0] = ItemValueBase + 777777; // a file's value no item has, in the run's range
    cells[1] = item;                   // the same number, as a file's plain value
    QByteArray bytes(ProjectFile::FileBytes, Qt::Uninitialized);
    qToLittleEndian<qint32>(cells.data(), GridCells, bytes.data());
    const ProjectFile::ProjectRead read = ProjectFile::decodeProjectFile(bytes);
    EXPECT_EQ(read.cells[0], cells[0]) << "kept as it came";
    EXPECT_NE(read.cells[1], item) << "not taken for the item";
    EXPECT_FALSE(CellItems::isItem(read.cells[1]));
    EXPECT_EQ(ProjectFile::encodeProject(read.cells), bytes) << "both saved back as they came";
    EXPECT_NE(itemValue("collide", "two"), cells[0]) << "never handed out to an item later";
}

TEST(ItemTable, TheRecoveryCopyCarriesTheTable)
{
    Recovery::Copy copy{mixedCells(), QStringLiteral("/home/a/рисунок.pmp"),
                        QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC), {}};
    const std::optional<Recovery::Copy> back = Recovery::decode(Recovery::encode(copy, nameOf));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->cells, copy.cells);
    const auto named = std::find_if(back->table.begin(), back->table.end(), [](const ItemTableEntry &entry) {
        return entry.item && entry.item->set == QStringLiteral("mypack");
    });
    ASSERT_NE(named, back->table.end());
    EXPECT_EQ(named->setName, QStringLiteral("Мой набор")) << "the set's name, for a restore where the set is missing";
    QByteArray damaged = Recovery::encode(copy, nameOf);
    damaged[damaged.size() - 2] = char(damaged[damaged.size() - 2] ^ 1);
    EXPECT_FALSE(Recovery::decode(damaged)) << "a damaged copy is no copy";
}

TEST(ItemTable, TheClipboardsCellsCarryTheirItems)
{
    const CellBlock block{{{3, itemValue("mypack", "smile.gif"), EmptyCell}, {itemValue("emoji", "😀")}}};
    const QByteArray bytes = encodeCellBlock(block, nameOf);
    const CellBlockRead read = readCellBlock(bytes);
    ASSERT_TRUE(read.block) << qPrintable(read.error);
    EXPECT_EQ(*read.block, block);

    CellBlock sixteen{{{0, 15, EmptyCell}}};
    EXPECT_EQ(encodeCellBlock(sixteen).size(), 4 * 5) << "the old bytes alone";

    QByteArray cut = bytes;
    cut.chop(1);
    EXPECT_FALSE(readCellBlock(cut).block);
    EXPECT_EQ(readCellBlock(cut).error, QStringLiteral("Клетки в буфере обмена повреждены, вставлять нечего"));
}
