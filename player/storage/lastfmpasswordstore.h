#pragma once

#include <QMutex>
#include <QObject>
#include <QString>

#include <functional>

// Keeps the Last.fm password digest in the desktop's secret store, under the
// Last.fm user name, so that the settings file never holds it. The store is
// read asynchronously: digest() answers from what is known and starts a read
// when the user is new to it; loaded() tells when that read is in. Where no
// secret service answers, a digest given to store() lives for this run only.
//
// digest() and store() may be called from any thread; the object belongs to
// the thread that made it, whose event loop runs the store's jobs.
class LastFMPasswordStore : public QObject
{
    Q_OBJECT

public:
    explicit LastFMPasswordStore(const QString& serviceName, QObject* parent = nullptr);

    // Empty while the user's digest is being read, and when none is kept.
    QString digest(const QString& userName);
    // An empty digest removes the one kept for the user.
    void store(const QString& userName, const QString& digest);

signals:
    // The read that digest() started is over; `found` tells if it gave one.
    void loaded(const QString& userName, bool found);
    // A store() reached the secret store, or failed to.
    void stored(const QString& userName, bool ok);

private:
    void startRead(const QString& userName, quint64 generation);
    void startWrite(const QString& userName, const QString& digest);
    // Posted to the object's thread, run at once when called there.
    void runInOwnThread(const std::function<void()>& work);

    const QString m_serviceName;
    // Guards the three below.
    QMutex m_lock;
    QString m_userName;
    QString m_digest;
    // Grows with each change, so that a read that ends after a store()
    // does not bring back the older digest.
    quint64 m_generation = 0;
};
