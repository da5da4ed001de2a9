/*
 * Two receivers given to the MessageWindow append each record or count each close under m_mutex,
 * and the getters take the same mutex to return copies of what has come so far.
 */
#include "platform/win/copydatasink.h"

#include <QMutexLocker>

namespace Win {

// m_window is built last, so the mutex and list its receivers use already exist.
CopyDataSink::CopyDataSink(const QString& className, const QString& title)
    : m_window(
        className,
        [this](WindowHandle sender, const CopyData& record) {
            QMutexLocker lock(&m_mutex);
            m_received << record;
            m_lastSender = sender;
        },
        [this] {
            QMutexLocker lock(&m_mutex);
            ++m_closeCount;
        })
{
    m_window.setTitle(title);
}

QList<CopyData> CopyDataSink::received() const
{
    QMutexLocker lock(&m_mutex);
    return m_received;
}

WindowHandle CopyDataSink::lastSender() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastSender;
}

int CopyDataSink::closeCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_closeCount;
}

QString CopyDataSink::lastText() const
{
    QMutexLocker lock(&m_mutex);
    if (m_received.isEmpty())
        return QString();
    const QByteArray& data = m_received.last().data;
    // An odd last byte is left out: 7 bytes give 3 code units.
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(data.constData()), data.size() / 2);
    const int end = text.indexOf(QChar(0));
    if (end >= 0)
        text.truncate(end);
    return text;
}

} // namespace Win
