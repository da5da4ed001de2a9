#pragma once

#include "player/services/brontalradioapi.h"
#include "player/services/stationfilter.h"
#include "player/storage/preset.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <map>
#include <memory>

class ShoutcastAPI;

namespace BASS {
class BaseRadioAPI;
class Station;
}
namespace QT_EXT {
class WaitCursor;
}

// The station search of the main window and the search views: runs a text
// search of the maker's directory through a directory client of its own,
// or a Shoutcast search through a Shoutcast client made on first use,
// gathers the stations found into one list without duplicates (the first
// preset of a station id wins), shows a busy cursor per running request,
// and reports the search kind, the status line and the end of each
// request. Readers take the results after signal_Finished. GUI thread only.
class StationsAPI : public QObject
{
    Q_OBJECT
public:
    // What the search term names.
    enum SearchKind : int { TextSearch = 0, CountrySearch = 1, GenreSearch = 2, NetworkSearch = 3 };

    explicit StationsAPI(QObject* parent = nullptr);
    ~StationsAPI() override;

    // A leading "country:", "c:", "state:", "s:", "genre:" or "g:" sets the
    // kind; the directory client reads the whole query.
    void search(const QString& query, bool refresh);
    // A leading "sc:" is dropped; "scg:" and a word searches by keyword,
    // any other text is a Shoutcast genre. The flag is not read.
    void searchShoutcast(const QString& query, bool refresh);
    // The directory's stations that meet the criteria; a network makes it
    // a network search.
    void searchByCriteria(const StationFilter& criteria, bool refresh);
    void repeatSearch();
    void stopAll();
    const QList<Preset::PresetPtr>& presets() const { return m_results; }
    void getPresets(QList<Preset*>& list) const;
    QString lastQuery() const { return m_lastQuery; }
    void clearResults();
    BrontalRadioAPI& directory() { return m_directory; }

signals:
    void signal_searchText(int kind, const QString& term);
    void signal_Started(int kind);
    void signal_Finished(int kind);
    void signal_statusText(const QString& text);

public slots:
    void slot_presetFound(Preset::PresetPtr& preset);
    void slot_shoutcastStationFound(const BASS::Station* station);
    void slot_shoutcastAPIStarted(int id);
    void slot_shoutcastAPIFinished(int id, bool error);
    void slot_bnAPIStarted(int id);
    void slot_bnAPIFinished(int id, bool error);
    void slot_APIProgress(qint64 received, qint64 total, int percent);

protected:
    virtual void onRequestStarted(BASS::BaseRadioAPI* client, int id);
    virtual void onRequestFinished(BASS::BaseRadioAPI* client, int id, bool error);

private:
    int m_requestId = 0;
    StationFilter m_criteria;
    BrontalRadioAPI m_directory;
    // Made by the first Shoutcast search.
    std::unique_ptr<ShoutcastAPI> m_shoutcast;
    QString m_statusText;
    QString m_lastQuery;
    std::map<int, std::unique_ptr<QT_EXT::WaitCursor>> m_busyCursors;
    QList<Preset::PresetPtr> m_results;
    QMap<QString, Preset*> m_resultIds;
    int m_kind = TextSearch;
};
