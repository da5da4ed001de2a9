#pragma once

#include <QString>

namespace TestSupport {

// Copies of a shipped stations database changed into files a stranger
// could hand over: every kind still opens as an SQLite file with tables
// or views named Stations and Streams.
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
    };

    // False when the file could not be made.
    static bool write(const QString& path, Kind kind, const QString& shippedFile);
};

} // namespace TestSupport
