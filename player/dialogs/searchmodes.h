#pragma once

#include <QList>
#include <QString>

class QAction;
class QMenu;
class QObject;

// The ways a typed text becomes a station search or a stream to play,
// shared by the search box panel and the search dialog: one action per
// mode, the search-by menu, and what the last chosen mode made of the
// text. GUI thread only.
class SearchModes
{
public:
    // The order of the actions createActions makes.
    enum Mode {
        All,
        Name,
        Genre,
        Tags,
        Country,
        Url,
        Comment,
        Website,
        CountryState,
        Shoutcast,
        LastFMArtist,
        LastFMTag,
        OpenUrl,
        ClearHistory,
        ModeCount
    };

    // One action per mode up to OpenUrl, or up to ClearHistory with
    // clearHistory, translated in the owner's context.
    static QList<QAction*> createActions(QObject* owner, const char* context, bool clearHistory);
    // The search-by menu. The dialog's form adds "Shoutcast" while Ctrl is
    // held and "Clear history"; the menu is not rebuilt later.
    static void fillMenu(QMenu& menu, const QList<QAction*>& actions, bool dialogForm);

    // False, changing nothing, for an empty text. Search modes keep the
    // text as typed; URL modes trim it.
    bool choose(Mode mode, const QString& typed);

    QString url() const { return m_url; }
    QString searchPrefix() const { return m_prefix; }
    QString searchText() const { return m_searchText; }
    void clearUrl() { m_url.clear(); }
    void clearSearchText() { m_searchText.clear(); }

private:
    QString m_prefix;
    QString m_searchText;
    QString m_url;
};
