#pragma once

#include "qtextlib/qhttpext.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>

class Preset;

// The small forms the user sends about stations: a failed station report
// and a station suggestion to the maker's second site, a like to its like
// service; and the share pages of the two social networks. Each post ends
// with signal_formSent or signal_formFailed. GUI thread only.
class StationForms : public QObject
{
    Q_OBJECT
public:
    enum Form { FailedStationReport = 1, StationSuggestion, StationLike };

    explicit StationForms(QObject* parent = nullptr);

    // Source names the program and the user's country.
    static QMap<QString, QString> failedStationFields(const Preset& station, const QString& source);
    static QMap<QString, QString> suggestionFields(const Preset& station, const QString& source);
    void reportFailedStation(const Preset& station, const QString& source);
    void suggestStation(const Preset& station, const QString& source);
    void likeStation(const QString& stationId);

    // The share pages for a text, which is percent-encoded: an "&" or "#"
    // in a title would cut it.
    static QString facebookShareUrl(const QString& text);
    static QString twitterShareUrl(const QString& text);

signals:
    void signal_formSent(int form);
    void signal_formFailed(int form, const QString& error);

private slots:
    void slot_finished(const QT_EXT::QHttpExt::httpInfo* record);

private:
    void post(Form form, const QString& url, const QMap<QString, QString>& fields);

    QT_EXT::QHttpExt m_http;
    // The form of each request on its way, by request id.
    QHash<int, Form> m_pending;
};
