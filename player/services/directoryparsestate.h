#pragma once

#include "bassqt/bassqt.h"
#include "bassqt/genre.h"
#include "bassqt/network.h"
#include "bassqt/song.h"
#include "bassqt/station.h"
#include "player/services/brontalradioapi.h"
#include "player/services/lastfmplaylist.h"
#include "qtextlib/textpool.h"

#include <QHash>
#include <QString>
#include <QVector>

// What the directory client keeps of one reply while it reads it: the
// records not yet complete, whether the station being read is dropped, and
// the cache file its reply goes to. One per request, so that two lists read
// at the same time never mix their fields.
struct DirectoryParseState
{
    BASS::Station station;
    BASS::Genre genre;
    BASS::Network network;
    BASS::BassQt::MetaDataListItem excludeEntry;
    // The outside services' lists: an item's fields are kept until the next
    // item replaces them.
    BASS::Song song;
    BrontalRadioAPI::LastFMTag tag;
    LastFMPlaylist playlist;
    // The reply field of each element name met (-1: none), by the parser's
    // own copy of the name, which this one keeps alive: a text finds its
    // field without hashing its element's name.
    struct KnownField
    {
        QString element;
        const void* fields; // the table the field was looked up in
        int field;
    };
    QVector<KnownField> knownFields;
    // The short texts stations repeat, one buffer each, and each genre text
    // as the interface language gives it.
    QT_EXT::TextPool texts;
    QHash<QString, QString> localGenres;
    QString imageSize; // of the "image" element being read
    bool dropStation = false;
    QString cacheName; // empty: the reply is not cached
    // How far the reply was searched for each mark of a status reply
    // ("<return>", "<status>", "<message>"), and which were found.
    int statusScanFrom[3] = {0, 0, 0};
    bool statusMarks[3] = {false, false, false};
};
