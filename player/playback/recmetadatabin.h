#pragma once

#include "bassqt/albuminfo.h"
#include "bassqt/song.h"

#include <QIODevice>
#include <QByteArray>
#include <QList>
#include <QPixmap>
#include <QSharedPointer>
#include <QString>
#include <QtGlobal>

class QFile;

namespace BASS {
class CRecord;
}

// The song index of a continuous recording: a ".bin" file beside the
// recording with one entry per song (where it starts and how long it lasts,
// artist and title, the album's cover picture, the lyrics). The stream
// controller hands each ended song to setMetadata and then appends its
// entry; the recordings pane reads every entry back.
// Threads: none of its own and no lock. The stream controller sets and
// writes on the GUI thread; the reader, and the entries' pictures, belong
// to the GUI thread too and share nothing with a writer but the file.
class RecMetaDataBin
{
public:
    // One entry as the reader hands it out.
    struct Metadata
    {
        Metadata();
        Metadata(const Metadata& other);
        Metadata& operator=(const Metadata& other) = default;
        ~Metadata();

        void clear();
        bool isEmpty() const { return start == 0 && duration == 0; }
        // Null when there is none or its bytes are no picture.
        QPixmap cover() const;

        qint64 start = 0;
        qint64 duration = 0;
        QString songText;
        QString imageUrl;
        QString albumTitle;
        // The picture's bytes as stored; decoded by cover() on first use, so
        // that listing the songs of a long recording stays quick.
        QByteArray coverData;
        QString lyrics;
        // Left empty by the reader, for the consumer's use.
        QString sourcePath;
        QString fileName;

    private:
        mutable QPixmap m_cover;
        mutable bool m_coverDecoded = false;
    };
    using MetadataPtr = QSharedPointer<Metadata>;

    // The recording job's file and counters at the title change, taken on
    // the thread that sees it and written later on the GUI thread.
    struct Position
    {
        static Position of(BASS::CRecord& record);

        QString recordingPath;
        quint32 songSeconds = 0;
        quint32 bufferedSeconds = 0;
        quint32 recordedSeconds = 0;
    };

    RecMetaDataBin();
    virtual ~RecMetaDataBin();
    RecMetaDataBin(const RecMetaDataBin&) = delete;
    RecMetaDataBin& operator=(const RecMetaDataBin&) = delete;

    // The side file of the recording opened with that mode; a writer's
    // mode creates it.
    virtual bool openSideFile(const QString& recordingPath, QFile& file, QIODevice::OpenMode mode);
    virtual bool open(QFile& file);
    // The recording's path with its final extension replaced by ".bin".
    static QString sideFilePath(const QString& recordingPath);

    // A null album clears the stored one. The lyrics are stored as given.
    void setMetadata(const BASS::AlbumInfo* album, const Position& position, const BASS::Song& song,
                     const QString& lyrics);
    // The three parts of one entry, appended in this order.
    void writeEntryHeader();
    void WriteCoverArt();
    void writeLyrics();
    void writeEmptyCoverArt();
    void writeEmptyLyrics();

    // Appends every entry of the side file to the list; a missing file adds none.
    void readEntries(const QString& recordingPath, QList<MetadataPtr>& entries);
    // False when the device holds no sound entry there (a damaged count).
    static bool readEntry(QIODevice& device, Metadata& entry);
    static bool readEntryHeader(QIODevice& device, Metadata& entry);
    static bool readCoverArt(QIODevice& device, Metadata& entry);
    static bool readLyrics(QIODevice& device, Metadata& entry);

    // Lyrics shorter than this are written as none.
    static const int kShortestLyrics = 128;

private:
    // Opens, appends at the end and closes; nothing when it does not open.
    void append(const QByteArray& bytes);

    BASS::AlbumInfo albumInfo;
    QString recordingPath;
    BASS::Song song;
    quint32 songSeconds = 0;
    quint32 bufferedSeconds = 0;
    quint32 recordedSeconds = 0;
};
