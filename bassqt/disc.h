#pragma once

#include "bassqt/albumtrack.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

namespace BASS {

inline constexpr int MAX_TRACKS = 20;

// One disc of an album: no tracks, or MAX_TRACKS entries once a track was
// stored, indexed by track number.
class Disc
{
public:
    Disc();
    ~Disc();

    int GetNumber() const { return m_number; }
    void SetNumber(int number) { m_number = number; }
    QString GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    QList<QSharedPointer<AlbumTrack>>& GetTracks() { return m_tracks; }
    const QList<QSharedPointer<AlbumTrack>>& GetTracks() const { return m_tracks; }

    // A number outside 0 .. MAX_TRACKS - 1 is ignored.
    void SetTrack(const QString& name, int number);
    // Marks every entry empty; the entries stay.
    void Clear();
    bool IsEmpty() const;

private:
    int m_number = -1;
    QString m_name;
    QList<QSharedPointer<AlbumTrack>> m_tracks;
};

} // namespace BASS
