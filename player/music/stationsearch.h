#pragma once

#include <QString>

#include <functional>

class Preset;
class QMenu;
class QObject;
struct StationFilter;

// The window's searches as the panes and pages below it ask for them:
// the directory by text, genre, country, tags and fields, the featured
// lists, and the pages it opens in the companion browser. GUI thread only.
class StationSearch
{
public:
    // The window that runs (AppWindow), null while none does.
    static StationSearch* instance();

    // Searches the text with the prefix; with allowUrl an address plays.
    virtual void searchOrConnect(const QString& text, const QString& prefix, bool allowUrl) = 0;
    // The checkable "Group by" entries of the search results.
    virtual QMenu* searchGroupByMenu() const = 0;
    // The Search pane searches the text unchanged.
    virtual void searchDirectory(const QString& text) = 0;
    virtual void searchGenre(const QString& genre, bool shortForm) = 0;
    virtual void searchCountry(const QString& country, bool shortForm) = 0;
    // A text holding "|" is searched unchanged.
    virtual void searchCountryState(const QString& state, bool shortForm) = 0;
    virtual void searchTags(const QString& tags, bool shortForm) = 0;
    virtual void searchStations(const StationFilter& fields, bool refresh) = 0;
    virtual void searchRadioTime(const Preset& preset) = 0;
    virtual void openEncyclopediaArticle(const QString& text) = 0;
    // A TuneIn page in the companion browser.
    virtual void openRadioTimeLink(const QString& url) = 0;
    // False when the browser could not be started.
    virtual bool openInCompanionBrowser(const QString& url)
    {
        Q_UNUSED(url)
        return false;
    }
    // The featured stations of a genre or country.
    virtual void showFeaturedList(const QString& name, const QString& group) = 0;
    // The directory's most liked stations in the Featured Stations pane.
    virtual void showFeaturedTop() {}
    // The user's country to `answer`: at once when it is stored, else after
    // the location look-up ("Unknown" when it found nothing); never when
    // the receiver went first. force looks it up again.
    virtual void getUserCountry(bool force, QObject* receiver, const std::function<void(const QString&)>& answer)
    {
        Q_UNUSED(force)
        Q_UNUSED(receiver)
        answer(QString());
    }

protected:
    StationSearch() = default;
    ~StationSearch() = default;
    StationSearch(const StationSearch&) = delete;
    StationSearch& operator=(const StationSearch&) = delete;
};
