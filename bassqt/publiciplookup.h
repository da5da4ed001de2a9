#pragma once

#include "qtextlib/qhttpext.h"

#include <QObject>
#include <QString>

namespace BASS {

// The public IP address and its place, looked up without waiting: the
// address page first, then the location service for the address. Every
// start ends with one sig_finished, what was not found empty. GUI thread
// only.
class PublicIpLookup : public QObject
{
    Q_OBJECT
public:
    explicit PublicIpLookup(QObject* parent = nullptr);

    // Does nothing while a look-up runs.
    void start();
    bool isRunning() const { return m_step != Idle; }

signals:
    void sig_finished(const QString& ipAddress, const QString& country, const QString& city);

private:
    enum Step { Idle, AddressStep, LocationStep };

    void slot_requestFinished(const QT_EXT::QHttpExt::httpInfo* record);
    void askLocation(const QString& address);
    // Queued, so that a look-up that could not start still ends after start().
    void finishLater(const QString& country, const QString& city);

    QT_EXT::QHttpExt m_http;
    Step m_step = Idle;
    int m_requestId = 0;
    QString m_address;
};

} // namespace BASS
