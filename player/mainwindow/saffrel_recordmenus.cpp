// The Record button's menus: the start menu with its two timed sub-menus,
// the stop menu, the lookup of their entries, and the recording format
// check marks.

#include "player/mainwindow/saffrel.h"

#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"

#include <QAction>
#include <QInputDialog>
#include <QToolButton>

#include <iterator>

namespace {

// Kinds of the start and interval entries.
enum StartKind { kSeparator = 0, kSplit = 1, kNoSplit = 2, kCurrentSong = 3, kTimedSplit = 4, kTimedRecord = 5 };
// Kinds of the stop entries.
enum StopKind { kStopAfterSong = 2, kSleepTimer = 3 };

// The upper limit of both prompts, in the prompt's own unit: 3600 seconds for a split, 3600
// minutes for a timed recording.
const int kPromptMaximum = 3600;
// Serves as both the starting value and the minimum of the split prompt.
const int kShortestSplitSeconds = 60;

// A null text marks a separator row, which createRecordingMenus maps to the one shared separator
// action.
struct StartItem
{
    const char* text;
    const char* statusTip;
    StartKind kind;
};

// The row order is the order of the start menu, except for the two splitting items, which
// orderSplittingItems places again. The texts are only marked for translation here; tr() looks
// them up when the menu is built.
const StartItem kStartItems[] = {
    {QT_TRANSLATE_NOOP("Saffrel", "Split songs"), QT_TRANSLATE_NOOP("Saffrel", "Record and split songs into individual files"),
     kSplit},
    {QT_TRANSLATE_NOOP("Saffrel", "No splitting"),
     QT_TRANSLATE_NOOP("Saffrel", "Record without splitting and save everything to one file"), kNoSplit},
    {nullptr, nullptr, kSeparator},
    {QT_TRANSLATE_NOOP("Saffrel", "Current song only"),
     QT_TRANSLATE_NOOP("Saffrel", "Record just the current song (valid only if buffer available)"), kCurrentSong},
    {nullptr, nullptr, kSeparator},
    {QT_TRANSLATE_NOOP("Saffrel", "Timed split"), QT_TRANSLATE_NOOP("Saffrel", "Record and split with set intervals"),
     kTimedSplit},
    {QT_TRANSLATE_NOOP("Saffrel", "Timed record"), QT_TRANSLATE_NOOP("Saffrel", "Record for a set period of time"),
     kTimedRecord},
};

// A separator is appended every time; any other action once.
void appendEntry(QList<RecordMenuEntry::Ptr>& entries, QAction* action, int kind, int seconds)
{
    // Separators skip the duplicate test because the start and stop menus share one separator
    // action, which may stand in a list more than once.
    if (!action->isSeparator()) {
        for (const RecordMenuEntry::Ptr& entry : entries) {
            if (entry->action == action)
                return;
        }
    }
    RecordMenuEntry::Ptr entry(new RecordMenuEntry);
    entry->action = action;
    entry->kind = kind;
    entry->seconds = seconds;
    entries.append(entry);
}

// Searches the lists in the order given and returns the first match, so an earlier list wins when
// two hold a matching entry. The result is a null pointer when nothing matches, which callers have
// to test unless they know that the entry exists.
template <typename Match>
RecordMenuEntry::Ptr findEntry(const QList<const QList<RecordMenuEntry::Ptr>*>& lists, Match match)
{
    for (const QList<RecordMenuEntry::Ptr>* entries : lists) {
        for (const RecordMenuEntry::Ptr& entry : *entries) {
            if (match(*entry))
                return entry;
        }
    }
    return RecordMenuEntry::Ptr();
}

// The user-defined item's prompt, asked again until the value is at least
// `minimum`; false when the user cancelled.
bool askInterval(QWidget* parent, const QString& unit, int start, int minimum, int& value)
{
    bool ok = false;
    do {
        // The box accepts values from 0, so a value below the minimum can be entered and is then
        // asked for again, beginning from `start` and not from the rejected value. Cancelling
        // clears `ok` and ends the loop whatever the value is.
        value = QInputDialog::getInt(parent, Saffrel::tr("Enter value"), QStringLiteral("%1:").arg(unit), start, 0,
                                     kPromptMaximum, 1, &ok);
    } while (ok && value < minimum);
    return ok;
}

} // namespace

// Builds the entry lists first and then fills the menus from them, so that a triggered action can
// later be traced back to its kind and interval through the lists. The start menu is attached to
// the Record button here; the stop menu is only created and connected.
void Saffrel::createRecordingMenus()
{
    m_stopEntries.clear();
    m_startEntries.clear();
    m_recordMenuSeparator = new QAction(this);
    m_recordMenuSeparator->setSeparator(true);

    auto* stopAfterSong = new QAction(tr("Stop recording after current song"), this);
    stopAfterSong->setCheckable(true);
    auto* sleepTimer = new QAction(tr("Sleep timer") + QStringLiteral("..."), this);
    sleepTimer->setCheckable(true);
    addStopMenuEntry(stopAfterSong, kStopAfterSong, 0);
    addStopMenuEntry(m_recordMenuSeparator, kSeparator, 0);
    addStopMenuEntry(sleepTimer, kSleepTimer, 0);

    // Made first: the timed sub-menus are its children, so that their
    // choices reach it however they are triggered.
    recordStartMenu = new QMenu(this);
    for (const StartItem& item : kStartItems) {
        QAction* action = m_recordMenuSeparator;
        if (item.text) {
            action = new QAction(tr(item.text), this);
            action->setStatusTip(tr(item.statusTip));
        }
        addStartMenuEntry(action, item.kind, 0);
        // Kept apart from the list so that the item can be reached without a lookup.
        if (item.kind == kCurrentSong)
            currentSongOnlyAction = action;
    }

    QList<QAction*> items;
    for (const RecordMenuEntry::Ptr& entry : qAsConst(m_startEntries)) {
        entry->action->setEnabled(true);
        // Only the two timed kinds get a sub-menu. Its choices are stored under the same kind as
        // the item that opens it.
        if (entry->kind == kTimedSplit || entry->kind == kTimedRecord)
            entry->action->setMenu(createIntervalMenu(entry->kind));
        // The table has two separator rows but one separator action, so the action is added at its
        // first place only: after the splitting items and before "Current song only".
        if (!items.contains(entry->action))
            items.append(entry->action);
    }
    setMenuMnemonics(items);
    recordStartMenu->addActions(items);
    // Has to follow addActions, because it takes the two splitting items out of the filled menu
    // and puts them back at the top.
    orderSplittingItems();
    connect(recordStartMenu, &QMenu::triggered, this, &Saffrel::slot_startRecording);
    btRecord->setMenu(recordStartMenu);

    QList<QAction*> stopItems;
    for (const RecordMenuEntry::Ptr& entry : qAsConst(m_stopEntries)) {
        entry->action->setChecked(false);
        stopItems.append(entry->action);
    }
    setMenuMnemonics(stopItems);
    recordStopMenu = new QMenu(this);
    recordStopMenu->addActions(stopItems);
    connect(recordStopMenu, &QMenu::triggered, this, &Saffrel::slot_stopRecording);
}

// The splitting item that SplitRecordings chooses heads the start menu.
void Saffrel::orderSplittingItems()
{
    // The result is used without a null test, so m_startEntries must already hold both splitting
    // kinds. createRecordingMenus fills the list before the first call.
    const auto startAction = [this](int kind) {
        return findEntry({&m_startEntries}, [kind](const RecordMenuEntry& entry) { return entry.kind == kind; })
            ->action;
    };
    QAction* split = startAction(kSplit);
    QAction* whole = startAction(kNoSplit);
    const QList<QAction*> pair = AppSettings::instance().GetSplitRecordings() ? QList<QAction*> {split, whole}
                                                                              : QList<QAction*> {whole, split};
    for (QAction* action : pair)
        recordStartMenu->removeAction(action);
    // With the pair removed, the first remaining action is the item that followed it, and the pair
    // goes in before that. If nothing remained, value(0) would give null and Qt would append the
    // pair instead.
    recordStartMenu->insertActions(recordStartMenu->actions().value(0), pair);
}

// The kind decides which slot the choices reach and is stored with each entry. The menu needs
// recordStartMenu to exist, as it becomes its child.
QMenu* Saffrel::createIntervalMenu(int kind)
{
    auto* menu = new QMenu(recordStartMenu);
    if (kind == kTimedSplit)
        connect(menu, &QMenu::triggered, this, &Saffrel::slot_timedSplit);
    else
        connect(menu, &QMenu::triggered, this, &Saffrel::slot_timedRecord);
    const auto addItem = [this, menu, kind](const QString& text, int seconds) {
        addIntervalEntry(menu->addAction(text), kind, seconds);
    };
    // Entries hold seconds whatever unit their text shows: 10 to 50 minutes become 600 to 3000,
    // and 1 to 4 hours become 3600 to 14400.
    for (int minutes = 10; minutes <= 50; minutes += 10)
        addItem(QStringLiteral("%1 %2").arg(minutes).arg(tr("mins")), minutes * 60);
    addIntervalEntry(menu->addSeparator(), kind, 0);
    for (int hours = 1; hours <= 4; ++hours)
        addItem(QStringLiteral("%1 %2").arg(hours).arg(tr("hours")), hours * 3600);
    addIntervalEntry(menu->addSeparator(), kind, 0);
    // Zero seconds marks the item whose interval intervalSeconds has to ask for, so no fixed
    // interval may use 0.
    addItem(tr("User defined") + QStringLiteral("..."), 0);
    return menu;
}

void Saffrel::addStopMenuEntry(QAction* action, int kind, int seconds)
{
    appendEntry(m_stopEntries, action, kind, seconds);
}

void Saffrel::addStartMenuEntry(QAction* action, int kind, int seconds)
{
    appendEntry(m_startEntries, action, kind, seconds);
}

void Saffrel::addIntervalEntry(QAction* action, int kind, int seconds)
{
    appendEntry(m_intervalEntries, action, kind, seconds);
}

// Covers the stop, start and interval entries, so an action from any of the three can be resolved.
// The shared separator resolves to its stop entry, as that list comes first.
RecordMenuEntry::Ptr Saffrel::recordMenuEntryByAction(QAction* action) const
{
    return findEntry({&m_stopEntries, &m_startEntries, &m_intervalEntries},
                     [action](const RecordMenuEntry& entry) { return entry.action == action; });
}

// Kind numbers are not unique across the lists. The stop list is searched first, so kind 2 finds
// "Stop recording after current song" and not "No splitting", and kind 3 finds the sleep timer.
// For kinds 4 and 5 the start menu's item is found before its intervals.
RecordMenuEntry::Ptr Saffrel::recordMenuEntryByKind(int kind) const
{
    return findEntry({&m_stopEntries, &m_startEntries, &m_intervalEntries},
                     [kind](const RecordMenuEntry& entry) { return entry.kind == kind; });
}

// Separators are left out because they carry 0 seconds too and would otherwise be taken for the
// user-defined item.
RecordMenuEntry::Ptr Saffrel::intervalEntry(QAction* action) const
{
    return findEntry({&m_intervalEntries},
                     [action](const RecordMenuEntry& entry) { return entry.action == action && !action->isSeparator(); });
}

void Saffrel::slot_startRecording(QAction* action)
{
    // The setting is read at each trigger, so a change of it counts from the next recording
    // without rebuilding the menu.
    startStreamRecording(currentStream(), true, AppSettings::instance().GetSplitRecordings(), action);
}

void Saffrel::slot_stopRecording(QAction* action)
{
    stopStreamRecording(currentStream(), true, action);
}

// The entry's interval, or the user's for "User defined..."; a cancelled
// prompt marks the entry so that the start menu's slot records nothing.
static bool intervalSeconds(QWidget* parent, RecordMenuEntry& entry, const QString& unit, int start, int minimum,
                            int unitSeconds, int& seconds)
{
    seconds = entry.seconds;
    if (seconds != 0)
        return true;
    // Cleared before each prompt, so an earlier cancel does not stick to the entry. Fixed
    // intervals return above and never touch the mark.
    entry.cancelled = false;
    int value = 0;
    if (!askInterval(parent, unit, start, minimum, value)) {
        entry.cancelled = true;
        return false;
    }
    // An answer of 90 gives 90 seconds for a split, where the unit is 1, and 5400 for a timed
    // recording, where it is 60.
    seconds = value * unitSeconds;
    return true;
}

// Runs before the start menu's slot, which then records without splitting.
void Saffrel::slot_timedSplit(QAction* action)
{
    const RecordMenuEntry::Ptr entry = intervalEntry(action);
    AppStream* stream = currentStream();
    int seconds = 0;
    // The order of the tests matters: the prompt opens only when there is an entry and a stream to
    // receive the interval. An answer of 45 is below the minimum and is asked for again.
    if (entry && stream
        && intervalSeconds(this, *entry, tr("Seconds"), kShortestSplitSeconds, kShortestSplitSeconds, 1, seconds))
        stream->setTimedSplit(seconds);
}

void Saffrel::slot_timedRecord(QAction* action)
{
    const RecordMenuEntry::Ptr entry = intervalEntry(action);
    AppStream* stream = currentStream();
    int seconds = 0;
    // The prompt starts at 0, which is below the minimum of 1, so accepting it unchanged asks
    // again.
    if (entry && stream && intervalSeconds(this, *entry, tr("Minutes"), 0, 1, 60, seconds))
        stream->setTimedRecord(seconds, false);
}

void Saffrel::updateRecordingFormatChecks()
{
    // The position in this array is the stored recording type, 0 for RAW to 4 for OGG. It has to
    // agree with the numbers that the slot_recordTo... methods store.
    QAction* const formats[] = {actionRecord_to_RAW, actionRecord_to_MP3, actionRecord_to_WMA, actionRecord_to_AAC,
                                actionRecord_to_OGG};
    const int type = AppSettings::instance().GetRecordingType();
    // Each mark is set or cleared, so at most one stays on. A stored type outside 0 to 4 leaves
    // them all off.
    for (int value = 0; value < int(std::size(formats)); ++value)
        formats[value]->setChecked(value == type);
}

// The setting is written first and the marks are then read back from it, so they show what is
// stored and not what was clicked.
void Saffrel::storeRecordingType(int type)
{
    AppSettings::instance().SetRecordingType(type);
    updateRecordingFormatChecks();
}

void Saffrel::slot_recordToRAW()
{
    storeRecordingType(0);
}

void Saffrel::slot_recordToMP3()
{
    storeRecordingType(1);
}

void Saffrel::slot_recordToWMA()
{
    storeRecordingType(2);
}

void Saffrel::slot_recordToAAC()
{
    storeRecordingType(3);
}

void Saffrel::slot_recordToOGG()
{
    storeRecordingType(4);
}

// The check mark and the start menu follow the setting, not the click.
void Saffrel::slot_splitRecordings()
{
    actionSplit_recordings->setChecked(AppSettings::instance().ToggleSplitRecordings());
    orderSplittingItems();
}

void Saffrel::connectRecordingActions()
{
    connect(btRecord, &QToolButton::clicked, this, &Saffrel::slot_Record);
    connect(&m_taskBar, &TaskBarWin::signal_Record, this, &Saffrel::slot_TB_Record);
    connect(actionRecord_to_RAW, &QAction::triggered, this, &Saffrel::slot_recordToRAW);
    connect(actionRecord_to_MP3, &QAction::triggered, this, &Saffrel::slot_recordToMP3);
    connect(actionRecord_to_WMA, &QAction::triggered, this, &Saffrel::slot_recordToWMA);
    connect(actionRecord_to_AAC, &QAction::triggered, this, &Saffrel::slot_recordToAAC);
    connect(actionRecord_to_OGG, &QAction::triggered, this, &Saffrel::slot_recordToOGG);
    connect(sleepTimerAction, &QAction::triggered, this, &Saffrel::slot_menuSleeperAction);
    connect(actionSplit_recordings, &QAction::triggered, this, &Saffrel::slot_splitRecordings);
    // Shows the stored format from the start, before any format action has been triggered.
    updateRecordingFormatChecks();
}
