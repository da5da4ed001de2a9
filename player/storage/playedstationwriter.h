#pragma once

#include "qtextlib/serialwriter.h"

#include <QObject>

class Preset;

// Stores a station that started playing: its row in the station history
// and its play counts there and among the favourites. Each write syncs its
// file to the disk, which a busy machine makes slow, so the writes run on a
// thread of their own, one after the other, each on a copy of the record
// and database objects of its own. Made and called on the GUI thread.
class PlayedStationWriter : public QObject
{
    Q_OBJECT
public:
    explicit PlayedStationWriter(QObject* parent = nullptr);
    ~PlayedStationWriter() override;

    void write(const Preset& played);
    // Returns once the writes handed over before are stored.
    void waitForWrites();

private:
    QT_EXT::SerialWriter m_writer;
};
