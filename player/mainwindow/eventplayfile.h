#pragma once

#include "player/playback/eventstream.h"

#include <QString>

// Asks the main window to play a local file, the next one after a file
// that finished.
class EventPlayFile : public EventStream
{
public:
    static constexpr QEvent::Type kType = QEvent::Type(1005);

    EventPlayFile(AppStream* stream, const QString& path, const QString& title);
    ~EventPlayFile() override;

    QString path() const { return m_path; }
    QString title() const { return m_title; }

private:
    QString m_path;
    QString m_title;
};
