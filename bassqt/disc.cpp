/*
 * Keeps a disc's tracks in a fixed set of slots, where a track number of -1 marks a slot as empty.
 */
#include "bassqt/disc.h"

#include <algorithm>

namespace BASS {

Disc::Disc()
{
    Clear();
}

Disc::~Disc() = default;

void Disc::SetTrack(const QString& name, int number)
{
    if (number < 0 || number >= MAX_TRACKS)
        return;
    // All slots are made at once, so that `number` is a valid index below.
    if (m_tracks.isEmpty()) {
        for (int i = 0; i < MAX_TRACKS; ++i)
            m_tracks.append(QSharedPointer<AlbumTrack>::create());
    }
    AlbumTrack& track = *m_tracks[number];
    track.SetName(name);
    track.SetNumber(number);
}

void Disc::Clear()
{
    m_number = -1;
    m_name.clear();
    for (const QSharedPointer<AlbumTrack>& track : qAsConst(m_tracks))
        track->SetNumber(-1);
}

bool Disc::IsEmpty() const
{
    // Also true before the first SetTrack(), when there are no slots.
    return std::none_of(m_tracks.cbegin(), m_tracks.cend(),
                        [](const QSharedPointer<AlbumTrack>& track) { return track->GetNumber() >= 0; });
}

} // namespace BASS
