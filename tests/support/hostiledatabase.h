#pragma once

#include <QMetaType>
#include <QString>

namespace TestSupport {

// Copies of a shipped database changed into files a stranger could hand
// over: every kind still opens as an SQLite file with tables or views of
// the shipped names. The first kinds change a stations database, the
// bookmark kinds the bookmarks database ("Application").
class HostileDatabase
{
public:
    enum Kind {
        EndlessStationsView, // a recursive view of endless rows, about 12 KB
        EndlessStreamsView,
        WritingTrigger, // a trigger on Stations that writes Streams rows
        ComputedColumn, // a column computed at every read
        OtherColumns,
        ExpressionIndex, // an index that runs an expression at every write
        CheckedValues, // a check expression run at every write
        EndlessBookmarkedTracks, // WishListTracks a recursive view of endless rows
        EndlessBookmarkedVideos, // WishListVideos the same
        EndlessVideos,           // Videos the same
        BookmarkTrigger,         // a trigger on WishListTracks that writes Videos rows
        ManyBookmarkedTracks,    // a plain WishListTracks of 200,001 rows
    };

    // False when the file could not be made.
    static bool write(const QString& path, Kind kind, const QString& shippedFile);
};

} // namespace TestSupport

Q_DECLARE_METATYPE(TestSupport::HostileDatabase::Kind)
