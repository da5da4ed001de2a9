/*
 * Caches the digest of one user at a time and leaves reading and writing to QKeychain jobs. digest
 * and store change the cache under m_lock, then pass the job to the object's thread; its end is
 * told by loaded or stored.
 */
#include "player/storage/lastfmpasswordstore.h"

#include "qtextlib/logcategories.h"

#include <QMutexLocker>
#include <QThread>
#include <qt5keychain/keychain.h>

LastFMPasswordStore::LastFMPasswordStore(const QString& serviceName, QObject* parent)
    : QObject(parent)
    , m_serviceName(serviceName)
{
}

QString LastFMPasswordStore::digest(const QString& userName)
{
    if (userName.isEmpty())
        return QString();
    QMutexLocker locker(&m_lock);
    // Also answers with an empty digest while the read runs or after it found none, so repeated
    // calls start no further read.
    if (userName == m_userName)
        return m_digest;
    m_userName = userName;
    m_digest.clear();
    // The read keeps this number: if it began as 3 and a store made it 4, its result is not
    // cached.
    const quint64 generation = ++m_generation;
    // Released before the work, which may run at once and whose finish handler takes the same
    // lock.
    locker.unlock();
    runInOwnThread([this, userName, generation] { startRead(userName, generation); });
    return QString();
}

void LastFMPasswordStore::store(const QString& userName, const QString& digest)
{
    if (userName.isEmpty())
        return;
    {
        QMutexLocker locker(&m_lock);
        // Cached before the write, so digest gives the new value at once, even if the write fails
        // later.
        m_userName = userName;
        m_digest = digest;
        ++m_generation;
    }
    runInOwnThread([this, userName, digest] { startWrite(userName, digest); });
}

void LastFMPasswordStore::runInOwnThread(const std::function<void()>& work)
{
    // The jobs are children of this object and must be created in its thread.
    if (QThread::currentThread() == thread())
        work();
    else
        QMetaObject::invokeMethod(this, work, Qt::QueuedConnection);
}

void LastFMPasswordStore::startRead(const QString& userName, quint64 generation)
{
    auto* job = new QKeychain::ReadPasswordJob(m_serviceName, this);
    job->setKey(userName);
    connect(job, &QKeychain::Job::finished, this, [this, job, userName, generation] {
        // An entry with empty text counts as not found.
        const bool found = job->error() == QKeychain::NoError && !job->textData().isEmpty();
        if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
            qCDebug(QT_EXT::lcSettings) << "password store not readable:" << job->errorString();
        if (found) {
            QMutexLocker locker(&m_lock);
            if (generation == m_generation)
                m_digest = job->textData();
        }
        // Emitted after the lock is released, so a directly connected slot may call digest.
        emit loaded(userName, found);
    });
    job->start();
}

void LastFMPasswordStore::startWrite(const QString& userName, const QString& digest)
{
    QKeychain::Job* job = nullptr;
    if (digest.isEmpty()) {
        job = new QKeychain::DeletePasswordJob(m_serviceName, this);
    } else {
        auto* write = new QKeychain::WritePasswordJob(m_serviceName, this);
        write->setTextData(digest);
        job = write;
    }
    job->setKey(userName);
    connect(job, &QKeychain::Job::finished, this, [this, job, userName, digest] {
        // Removing what was never kept is no failure.
        const bool ok = job->error() == QKeychain::NoError
            || (digest.isEmpty() && job->error() == QKeychain::EntryNotFound);
        if (!ok)
            qCDebug(QT_EXT::lcSettings) << "password store not writable:" << job->errorString();
        emit stored(userName, ok);
    });
    job->start();
}
