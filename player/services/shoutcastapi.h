#pragma once

#include "bassqt/baseradioapi.h"

#include <QString>

// The client of the Shoutcast station directory: a keyword search through
// the maker's search page ("scg:" and a word) or a genre search of the
// directory (any other text), both answered with the same station list,
// whose stations come out as the base's signal_stationFound, each tuned
// in through the tune-in host. No account. The hosts and the developer key
// are the settings' (AppSettings::shoutcastKeywordSearchUrl and its
// neighbours), read for each URL. GUI thread only.
class ShoutcastAPI : public BASS::BaseRadioAPI
{
    Q_OBJECT
public:
    ShoutcastAPI();
    ~ShoutcastAPI() override;

    void parseStations(BASS::BaseRadioXmlRequest* request) override;
    // The directory has no account: the sign-in check asks nothing.
    QString loginUrl(const User& user) override;

protected:
    QString searchUrl(const QString& query, bool encode) override;

private:
    void startStation(BASS::BaseRadioXmlParser* parser);
    void endStation();

    // The "base" of the last "tunein" element, kept for later replies.
    QString m_tuneInBase;
};
