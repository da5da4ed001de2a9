#pragma once

#include <QSet>
#include <QString>
#include <QStringRef>

namespace QT_EXT {

// Equal texts handed out as one shared string: a long list whose records
// repeat a few short texts (genres, countries, bitrates) keeps one buffer
// for each instead of one per record. A holder that changes its copy gets
// a buffer of its own, as with any shared QString.
// Threads: any, one pool per thread.
class TextPool
{
public:
    QString shared(const QString& text);
    // Looked up without making a string first: only a new text is copied.
    QString shared(const QStringRef& text);

private:
    QSet<QString> m_texts;
};

} // namespace QT_EXT
