/*
 * Hands out the stored copy of each distinct text, so equal texts share one buffer; nothing is
 * removed while the pool lives.
 */
#include "qtextlib/textpool.h"

namespace QT_EXT {

QString TextPool::shared(const QString& text)
{
    if (text.isEmpty())
        return text;
    auto known = m_texts.constFind(text);
    if (known == m_texts.constEnd())
        known = m_texts.insert(text);
    return *known;
}

QString TextPool::shared(const QStringRef& text)
{
    if (text.isEmpty())
        return text.toString();
    // This key borrows the caller's characters and serves the lookup only; what is stored below is
    // a deep copy.
    const QString key = QString::fromRawData(text.unicode(), text.size());
    const auto known = m_texts.constFind(key);
    if (known != m_texts.constEnd())
        return *known;
    return *m_texts.insert(QString(text.unicode(), text.size()));
}

} // namespace QT_EXT
