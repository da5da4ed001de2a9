/*
 * Holds the table of search modes and derives from it the actions, the menu and the outcome of a
 * choice. The mode number ties it all together: it is the row in kModes and the index in the
 * action list, so the enum, the table and code that indexes the actions must change together. A
 * caller creates the actions, passes the same list to fillMenu, and later calls choose() with a
 * mode and the typed text. That stores either an address or a prefix with a search text, which the
 * owner then reads.
 */
#include "player/dialogs/searchmodes.h"

#include "player/storage/appsettings.h"
#include "qtextlib/widgethelpers.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>

namespace {

// One row for each mode. The icon is a bare file name, joined to kIconFolder; a null status tip
// leaves the action's tip unset.
struct ModeEntry
{
    const char* text;
    const char* icon;
    const char* statusTip;
    // The search prefix of a search mode, the address start of a URL mode.
    const char* lead;
    bool urlMode;
};

// "By All" keeps the prefix of the mode before it: its lead is unused.
const ModeEntry kModes[SearchModes::ModeCount] = {
    {QT_TRANSLATE_NOOP("SearchModes", "By All"), "Track.png", nullptr, "", false},
    {QT_TRANSLATE_NOOP("SearchModes", "By Name"), "search.png", nullptr, "", false},
    {QT_TRANSLATE_NOOP("SearchModes", "By Genre"), "Track.png", nullptr, "g:", false},
    {QT_TRANSLATE_NOOP("SearchModes", "By Tags"), "Track.png", nullptr, "t:", false},
    {QT_TRANSLATE_NOOP("SearchModes", "By Country"), "Globe.png", nullptr, "c:", false},
    {QT_TRANSLATE_NOOP("SearchModes", "By URL"), "search.png", nullptr, "u:", false},
    {QT_TRANSLATE_NOOP("SearchModes", "By Comment"), "search.png", nullptr, "m:", false},
    {QT_TRANSLATE_NOOP("SearchModes", "By Website"), "search.png", nullptr, "w:", false},
    {QT_TRANSLATE_NOOP("SearchModes", "By Country State"), "search.png", nullptr, "s:", false},
    {QT_TRANSLATE_NOOP("SearchModes", "Shoutcast"), "mp3_stream.png",
     QT_TRANSLATE_NOOP("SearchModes", "Search the shoutcast online radio directory"), "sc:", false},
    {QT_TRANSLATE_NOOP("SearchModes", "Last.fm artist"), "tick.png",
     QT_TRANSLATE_NOOP("SearchModes", "Play a Last.fm station by artist"), "lastfm://artist/", true},
    {QT_TRANSLATE_NOOP("SearchModes", "Last.fm tag"), "lastfm.png",
     QT_TRANSLATE_NOOP("SearchModes", "Play a Last.fm station by global tag"), "lastfm://globaltags/", true},
    {QT_TRANSLATE_NOOP("SearchModes", "Open as URL"), "RadioStation.ico",
     QT_TRANSLATE_NOOP("SearchModes", "Try to the open the text as a URL"), "", true},
    {QT_TRANSLATE_NOOP("SearchModes", "Clear history"), "search.png", nullptr, "", false},
};

const QString kIconFolder = QStringLiteral(":/Saffrel/Resources/");

} // namespace

QList<QAction*> SearchModes::createActions(QObject* owner, const char* context, bool clearHistory)
{
    QList<QAction*> actions;
    // Without clearHistory the loop stops before that row, so the list is too short for the dialog
    // form of fillMenu, which asks for at(ClearHistory).
    const int count = clearHistory ? ModeCount : ClearHistory;
    for (int mode = 0; mode < count; ++mode) {
        const ModeEntry& entry = kModes[mode];
        // The owner is the action's parent and deletes it.
        auto* action = new QAction(QIcon(kIconFolder + QLatin1String(entry.icon)),
                                   QCoreApplication::translate(context, entry.text), owner);
        if (entry.statusTip)
            action->setStatusTip(QCoreApplication::translate(context, entry.statusTip));
        actions << action;
    }
    return actions;
}

// Adds a selection, not the whole list: All, Tags and both Last.fm actions get no entry here. The
// menu is not cleared first, so a second call on the same menu would add its separators again.
void SearchModes::fillMenu(QMenu& menu, const QList<QAction*>& actions, bool dialogForm)
{
    menu.addActions({actions.at(Name), actions.at(Genre), actions.at(Country), actions.at(CountryState)});
    // The administrator switch of the account, not the Ctrl key, which
    // stands for "Shoutcast" here.
    if (AppSettings::instance().isAdminMode(true))
        menu.addActions({actions.at(Comment), actions.at(Url), actions.at(Website)});
    // The key state is read once, while the menu is being filled: Ctrl has to be down at that
    // moment, and pressing it later adds nothing.
    if (dialogForm && QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier)) {
        menu.addSeparator();
        menu.addAction(actions.at(Shoutcast));
    }
    menu.addSeparator();
    menu.addAction(actions.at(OpenUrl));
    if (dialogForm) {
        menu.addSeparator();
        menu.addAction(actions.at(ClearHistory));
    }
    // Comes last, so that the list passed on holds the complete menu.
    QT_EXT::setMenuAccelerators(menu.actions(), false);
}

// False means that nothing was stored. A URL mode leaves the search text and prefix as they were,
// and a search mode leaves the address, so an object used twice can hold both.
bool SearchModes::choose(Mode mode, const QString& typed)
{
    if (typed.isEmpty() || mode == ClearHistory)
        return false;
    const ModeEntry& entry = kModes[mode];
    if (entry.urlMode) {
        m_url = QLatin1String(entry.lead) + typed.trimmed();
        return true;
    }
    // Unlike an address, the search text is kept exactly as typed, outer spaces included.
    m_searchText = typed;
    if (mode != All)
        m_prefix = QLatin1String(entry.lead);
    return true;
}
