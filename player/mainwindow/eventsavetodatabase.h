#pragma once

#include <QEvent>
#include <QString>
#include <QVariant>

// Asks the main window to store a value with a station; kind 1 is the
// station's own volume (text: the station id, value: the volume).
class EventSaveToDatabase : public QEvent
{
public:
    static constexpr QEvent::Type kType = QEvent::Type(1009);
    static const int kStationVolume = 1;

    explicit EventSaveToDatabase(int kind);
    ~EventSaveToDatabase() override;

    int kind() const { return m_kind; }
    QString text;
    QVariant value;

private:
    int m_kind;
};
