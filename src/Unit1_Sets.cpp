// TfrmMain: the smiley sets — the menu "Набор", the current set, the sixteen as a set, and
// what a load says of items this machine lacks.
#include "Unit1.h"
#include "Unit1_Guard.h"

#include "emoji/EmojiSet.h"
#include "model/SetCode.h"
#include "import/ImportCandidates.h"
#include "import/PackImport.h"
#include "storage/FileError.h"
#include "storage/SetFolder.h"
#include "text/ClassicSet.h"
#include "text/LengthTexts.h"
#include "view/PaletteView.h"
#include "view/SetWindow.h"
#include "view/SideWindows.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>

#include <functional>

namespace {

// Holds the id of the current set. setClick and removeSetClick write it, and loadSets reads it
// back with ClassicSetId as the default when nothing is stored yet.
const QString CurrentSetKey = QStringLiteral("sets/current");
// The classic set's fill is kept only under this key: storeSet writes it and refreshClassicSet
// reads it each time the classic set is rebuilt.
const QString ClassicFillKey = QStringLiteral("sets/classic/fill");

// A fill as the settings keep it: "item:<id>", "text:<text>", or nothing.
SetFill fillFromSetting(const QString &stored)
{
    // Both prefixes are five characters long, so mid(5) is what follows them; "item:abc" gives an
    // Item fill "abc". An "item:" with nothing after it is still taken as an item.
    if (stored.startsWith(QLatin1String("item:")))
        return {SetFill::Item, stored.mid(5)};
    // A text fill needs at least one character after the prefix, so a bare "text:" falls through
    // to the default fill.
    if (stored.startsWith(QLatin1String("text:")) && stored.size() > 5)
        return {SetFill::Text, stored.mid(5)};
    // Anything else, including the empty string that a missing key gives, yields a
    // default-constructed fill.
    return {};
}

// This is the inverse of fillFromSetting: {Text, "x"} becomes "text:x", which reads back as {Text,
// "x"}. A None fill becomes the empty string, which reads back as the default fill.
QString fillSetting(const SetFill &fill)
{
    switch (fill.kind) {
    case SetFill::Item: return QStringLiteral("item:") + fill.value;
    case SetFill::Text: return QStringLiteral("text:") + fill.value;
    case SetFill::None: break;
    }
    return {};
}

} // namespace

// Creates the "Набор" menu and the set-window action. The action is owned by the window, so every
// rebuild can add it again. Until this runs, mnuSets is null and rebuildSetMenu does nothing.
void TfrmMain::buildSetMenu(QMenuBar *bar)
{
    ui_.mnuSets = bar->addMenu(QStringLiteral("Набор"));
    ui_.mnuSets->setObjectName(QStringLiteral("mnuSets"));
    ui_.actSetWindow = new QAction(QStringLiteral("Окно набора"), this);
    ui_.actSetWindow->setObjectName(QStringLiteral("actSetWindow"));
    ui_.actSetWindow->setShortcut(Qt::CTRL | Qt::Key_B);
    ui_.actSetWindow->setCheckable(true);
    rebuildSetMenu();
}

void TfrmMain::rebuildSetMenu()
{
    // Skips a rebuild requested before buildSetMenu has made the menu.
    if (!ui_.mnuSets)
        return;
    // clear() deletes only the actions the menu owns; actSetWindow, owned by the window, survives
    // and is added back at the end.
    ui_.mnuSets->clear();
    ui_.mnuSets->setToolTipsVisible(true);
    // An exclusive group, so choosing one set unchecks the one checked before.
    auto *group = new QActionGroup(ui_.mnuSets);
    const auto choice = [&](const QString &name, const QString &id) {
        QAction *action = ui_.mnuSets->addAction(name);
        action->setCheckable(true);
        action->setChecked(id == sets_.currentId());
        action->setData(id);
        group->addAction(action);
        // The click runs through command, which clears the status bar's message before setClick.
        connect(action, &QAction::triggered, this, [this, id] { command([this, id] { setClick(id); }); });
        return action;
    };
    for (const auto &set : sets_.sets()) {
        choice(set->name, set->id);
        // "Эмодзи" stays in its place, greyed, on a machine that cannot show it.
        if (set->id == ClassicSetId && !sets_.set(EmojiSetId)) {
            QAction *emoji = choice(QStringLiteral("Эмодзи"), EmojiSetId);
            emoji->setEnabled(false);
            emoji->setToolTip(emojiProblem_);
        }
    }
    ui_.mnuSets->addSeparator();
    QAction *import = ui_.mnuSets->addAction(QStringLiteral("Импорт набора…"));
    connect(import, &QAction::triggered, this, [this] { command(&TfrmMain::importSetClick); });
    QAction *remove = ui_.mnuSets->addAction(QStringLiteral("Удалить набор…"));
    const QString current = sets_.currentId();
    // The two built-in sets cannot be removed; removeSetClick checks the same condition again
    // before it acts.
    remove->setEnabled(current != ClassicSetId && current != EmojiSetId);
    remove->setToolTip(remove->isEnabled() ? QString() : QStringLiteral("Встроенный набор не удаляется"));
    connect(remove, &QAction::triggered, this, [this] { command(&TfrmMain::removeSetClick); });
    ui_.mnuSets->addSeparator();
    ui_.mnuSets->addAction(ui_.actSetWindow);
}

void TfrmMain::importSetClick()
{
    guard([&] {
        const FileDialogOptions options{
            QStringLiteral("Импорт набора"),
            QStringLiteral("Наборы смайликов (*.pak theme);;Картинки: вся их папка (*.png *.gif *.bmp *.webp *.jpg *.jpeg);;"
                           "Все файлы (*)"),
            QString()};
        // Starts in the same folder as the picture dialog, and that folder is what it records.
        const auto name = prompts_->openFileName(this, options, session_.dialogStart(FileDialog::Picture));
        if (!name)
            return;
        // A picture chosen stands for the folder of pictures it lies in.
        const QFileInfo chosen(*name);
        // A file that Qt recognises as an image, and whose suffix is not pak, counts as a picture.
        // For example, choosing "smile.png" imports its whole folder, while "pack.pak" is imported
        // as the file itself.
        const bool picture = !QImageReader::imageFormat(*name).isEmpty() && chosen.suffix().toLower() != QLatin1String("pak");
        const QString pack = picture ? chosen.absolutePath() : chosen.absoluteFilePath();
        // Any failure to install throws, and guard reports it; nothing has been put into sets_ by
        // then.
        const ImportedPack imported = PackImport::install(pack, SetFolder::standard());
        auto set = std::make_shared<SmileySet>(imported.set);
        sets_.put(set);
        // Makes the new set current and stores it as the current one in the settings.
        setClick(set->id);
        say(QStringLiteral("Набор «%1»: %2").arg(set->name, LengthTexts::counted(set->size(), LengthTexts::Smileys)));
        if (!imported.notice.isEmpty())
            prompts_->showNotice(this, imported.notice);
    });
}

void TfrmMain::removeSetClick()
{
    guard([&] {
        const auto set = sets_.current();
        // With no current set, or a built-in one, the command does nothing and asks nothing.
        if (!set || set->id == ClassicSetId || set->id == EmojiSetId)
            return;
        if (!prompts_->confirm(this,
                               QStringLiteral("Удалить набор «%1»? Его смайлики в рисунках останутся и сохранятся, "
                                              "но будут показаны штриховкой и в текст не попадут.")
                                   .arg(set->name),
                               QStringLiteral("Удалить")))
            return;
        // The folder is removed before the set leaves sets_, so a failure on disk leaves the set
        // listed.
        SetFolder::remove(SetFolder::standard(), set->id);
        sets_.remove(set->id);
        // A smiley of the set gone would only stamp hatched cells.
        if (const auto item = CellItems::itemOf(Palette.CurrentSmiley()); item && item->set == set->id)
            SelectSmiley(EmptyCell);
        // Stores whichever set sets_ has made current after the removal, not the removed id.
        QSettings().setValue(CurrentSetKey, sets_.currentId());
        say(QStringLiteral("Набор «%1» удалён").arg(set->name));
    });
}

void TfrmMain::setClick(const QString &id)
{
    guard([&] {
        // The setting takes currentId() after the change rather than the id asked for, so it
        // records what sets_ actually chose.
        sets_.setCurrent(id);
        QSettings().setValue(CurrentSetKey, sets_.currentId());
    });
}

void TfrmMain::addSetWindow()
{
    // Registers only a factory: the set window is built when it is first asked for.
    sideWindows_->add(QStringLiteral("set"), ui_.actSetWindow, [this] {
        auto *window = new SetWindow(sets_, pictureLoader_, this);
        // Every command of the menu works while the set window is the active one.
        for (QAction *menu : ui_.MenuBar->actions())
            window->addActions(menu->menu()->actions());
        connect(window, &SetWindow::chosen, this, [this](const QString &set, const QString &item) {
            // A smiley picked in the window becomes the current one, like a menu command: the
            // message is cleared, then any failure is reported.
            command([this, set, item] { guard([&] { SelectSmiley(CellItems::valueOf({set, item})); }); });
        });
        // A change of a set as one command: the set copied, changed and stored.
        const auto changeSet = [this](const QString &setId, const std::function<void(SmileySet &)> &change) {
            command([=] {
                guard([&] {
                    // The set is looked up again by id when the change runs; if it is gone by
                    // then, nothing happens.
                    const auto set = sets_.set(setId);
                    if (!set)
                        return;
                    // The shared set is never changed in place. A copy takes the change, and
                    // storeSet persists it and puts it in sets_.
                    auto changed = std::make_shared<SmileySet>(*set);
                    change(*changed);
                    storeSet(changed);
                });
            });
        };
        connect(window, &SetWindow::pinned, this, [changeSet](const QString &setId, const QString &item, int slot) {
            // The pinned item's id goes into quick slot number slot of the copy.
            changeSet(setId, [item, slot](SmileySet &set) { set.quick[size_t(slot)] = item; });
        });
        connect(window, &SetWindow::fillChosen, this, [changeSet](const QString &setId, const SetFill &fill) {
            changeSet(setId, [fill](SmileySet &set) { set.fill = fill; });
        });
        return window;
    });
}

void TfrmMain::storeSet(const std::shared_ptr<SmileySet> &set)
{
    // For the classic set only the fill is stored. The set is then rebuilt from the palette and
    // that fill instead of being put as given.
    if (set->id == ClassicSetId) {
        QSettings().setValue(ClassicFillKey, fillSetting(set->fill));
        refreshClassicSet();
        return;
    }
    // The set is written before it is put, so a write that throws leaves sets_ holding the old
    // set.
    storeSetChanges(*set);
    sets_.put(set);
}

PasteCodes TfrmMain::pasteCodes() const
{
    const auto set = sets_.current();
    // For the classic set, or with none current, the palette's codes are used. The fill text, if
    // any, goes first, mapped to an empty cell, so pasted fill reads back as empty cells.
    if (!set || set->id == ClassicSetId) {
        PasteCodes codes(Palette);
        if (const QString fill = fillText(sets_); !fill.isEmpty())
            codes.codes.insert(codes.codes.begin(), {fill, EmptyCell});
        return codes;
    }
    return PasteCodes(*set, fillText(sets_));
}

std::vector<ImportCandidate> TfrmMain::importCandidates() const
{
    const auto set = sets_.current();
    // Picture import offers the palette's smileys for the classic set and the set's items
    // otherwise.
    if (!set || set->id == ClassicSetId)
        return paletteCandidates(Palette);
    return setCandidates(*set);
}

void TfrmMain::loadSets()
{
    // Loads in this order: the classic set, then the emoji set if its packages are present, then
    // the installed sets. The current set is restored last, so a stored id of any of them can be
    // found by then.
    refreshClassicSet();
    const QStringList missing = missingEmojiPackages();
    if (!missing.isEmpty()) {
        // With two packages missing the tooltip reads "Нужен пакет A и B".
        emojiProblem_ = QStringLiteral("Нужен пакет %1").arg(missing.join(QStringLiteral(" и ")));
    } else {
        try {
            auto emoji = std::make_shared<SmileySet>(loadEmojiSet());
            // Stored pins and fill are applied before the emoji set is put.
            applyStoredChanges(*emoji);
            sets_.put(emoji);
        } catch (const FileError &e) {
            emojiProblem_ = e.text();
        }
    }
    QStringList problems;
    const QString root = SetFolder::standard();
    const SetFolder::Listing listing = SetFolder::list(root);
    problems << listing.problems;
    for (const SetFolder::Installed &installed : listing.sets) {
        try {
            // Each installed set loads on its own: one that fails adds its text to problems, and
            // the rest still load.
            sets_.put(std::make_shared<SmileySet>(SetFolder::load(root, installed.id)));
        } catch (const FileError &e) {
            problems << e.text();
        }
    }
    sets_.setCurrent(QSettings().value(CurrentSetKey, ClassicSetId).toString());
    rebuildSetMenu();
    showSet();
    if (!problems.isEmpty())
        say(QStringLiteral("Не все наборы прочитаны: ") + problems.join(QStringLiteral("; ")));
}

void TfrmMain::refreshClassicSet()
{
    // Rebuilt from the palette's current pictures and codes with the stored fill, replacing the
    // classic set held before.
    sets_.put(classicSet(Palette, fillFromSetting(QSettings().value(ClassicFillKey).toString())));
}

void TfrmMain::showSet()
{
    if (!ui_.lblSet)
        return;
    const auto set = sets_.current();
    ui_.lblSet->setText(QStringLiteral("Набор: ") + (set ? set->name : QString()));
}

void TfrmMain::setsChanged()
{
    rebuildSetMenu();
    QHash<QString, QString> names;
    for (const auto &set : sets_.sets())
        names.insert(set->id, set->name);
    // The session gets every set's id mapped to its name.
    session_.setSetNames(names);
    showSet();
    showCurrentSmiley();
    parts_.restart();
    // Counting a drawing change makes followChanges refresh the length and the recovery copy after
    // this event.
    ++drawingChanges_;
}

void TfrmMain::currentSetChanged()
{
    rebuildSetMenu();
    showSet();
    showCurrentSmiley();
    parts_.restart();
    ++drawingChanges_;
}

void TfrmMain::reportMissingItems(const ItemTable &table)
{
    // Per set in the order met: its name and how many of its items are not here.
    QMap<QString, int> order;
    QStringList ids, names;
    std::vector<int> counts;
    for (const ItemTableEntry &entry : table) {
        // Entries without an item, and items that some set still has, are not counted.
        if (!entry.item || sets_.find(*entry.item))
            continue;
        if (!order.contains(entry.item->set)) {
            order.insert(entry.item->set, int(ids.size()));
            ids << entry.item->set;
            // A table without the set's name falls back to its id.
            names << (entry.setName.isEmpty() ? entry.item->set : entry.setName);
            counts.push_back(0);
        }
        ++counts[size_t(order.value(entry.item->set))];
    }
    if (ids.isEmpty())
        return;
    // Three forms of the noun for LengthTexts::counted to choose from by number.
    static constexpr LengthTexts::Noun Missing{"смайлика", "смайликов", "смайликов"};
    QStringList lines;
    for (qsizetype i = 0; i < ids.size(); ++i)
        lines << QStringLiteral("В наборе «%1» нет %2").arg(names[i], LengthTexts::counted(counts[size_t(i)], Missing));
    prompts_->showNotice(this, lines.join(QLatin1Char('\n')) +
                                   QStringLiteral("\nЭти клетки сохранятся как есть, но в текст не попадут."));
}

void TfrmMain::storeSetChanges(const SmileySet &set)
{
    // Installed sets are saved to their folder. For the built-in ones only the pins and the fill
    // go into the settings, under "sets/<id>/quick" and "sets/<id>/fill".
    if (set.id != ClassicSetId && set.id != EmojiSetId) {
        SetFolder::save(SetFolder::standard(), set);
        return;
    }
    QSettings settings;
    QStringList quick;
    for (const QString &id : set.quick)
        quick << id;
    settings.setValue(QStringLiteral("sets/%1/quick").arg(set.id), quick);
    settings.setValue(QStringLiteral("sets/%1/fill").arg(set.id), fillSetting(set.fill));
}

void TfrmMain::applyStoredChanges(SmileySet &set) const
{
    const QSettings settings;
    const QStringList quick = settings.value(QStringLiteral("sets/%1/quick").arg(set.id)).toStringList();
    // Only a list of exactly QuickItems ids replaces the pins; a list of any other length leaves
    // the set's own pins.
    if (quick.size() == QuickItems)
        for (int i = 0; i < QuickItems; ++i)
            set.quick[size_t(i)] = quick[i];
    const QString fill = QStringLiteral("sets/%1/fill").arg(set.id);
    // The fill is applied only if its key exists: a missing key keeps the set's own fill, while a
    // stored empty value reads back as the default fill.
    if (settings.contains(fill))
        set.fill = fillFromSetting(settings.value(fill).toString());
}

void TfrmMain::editItemCode(int slot)
{
    const auto found = paletteView_->itemIn(slot);
    if (!found)
        return;
    // The emoji set's codes are not edited: the user is told why and nothing changes.
    if (found->set->id == EmojiSetId) {
        prompts_->showNotice(this, QStringLiteral("Код эмодзи — само эмодзи: его понимает любой чат, менять его не нужно."));
        return;
    }
    const SetItem &item = found->item();
    const std::optional<QString> answer = prompts_->smileyCode(this, item.codes.isEmpty() ? QString() : item.codes.front());
    // A cancelled or invalid answer leaves the codes as they were.
    if (!answer || !validSetCode(*answer))
        return;
    QStringList codes = item.codes;
    codes.removeAll(*answer);
    // The answer becomes the first code with its duplicates dropped. For example, [":a:", ":b:"]
    // with the answer ":b:" becomes [":b:", ":a:"].
    codes.prepend(*answer);
    auto changed = std::make_shared<SmileySet>(*found->set);
    changed->setCodes(found->index, codes);
    storeSet(changed);
}
