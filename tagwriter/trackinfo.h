#pragma once

#include "bassqt/song.h"

#include <QObject>
#include <QString>
#include <QStringList>

// One tag job as Lumaset receives it: seven texts, filled at once.
class TrackInfo : public QObject
{
    Q_OBJECT
public:
    enum Field { Artist, Title, Album, CoverArt, Comment, Lyrics, File, FieldCount };

    explicit TrackInfo(QObject* parent = nullptr);

    // FieldCount empty texts.
    static QStringList emptyRecord();
    // A record of FieldCount texts in the order of Field; missing ones stay empty.
    void setRecord(const QStringList& record);
    QStringList record() const { return m_fields; }
    // A song with the job's fields.
    BASS::Song toSong() const;

    QString artist() const { return m_fields.at(Artist); }
    QString title() const { return m_fields.at(Title); }
    QString album() const { return m_fields.at(Album); }
    QString coverArt() const { return m_fields.at(CoverArt); }
    QString comment() const { return m_fields.at(Comment); }
    QString lyrics() const { return m_fields.at(Lyrics); }
    QString file() const { return m_fields.at(File); }

private:
    QStringList m_fields;
};
