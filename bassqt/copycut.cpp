/*
 * Detects title changes, and holds back stream bytes until a frame start is found in them. A hold
 * is opened by begin or beginCopy, fed through take and closed by release, which hands out what is
 * left; deferred splits are chained until they are taken.
 */
#include "bassqt/copycut.h"

#include "bassqt/framestart.h"

namespace BASS {

bool CopyCut::titleChanged(const QByteArray& tag)
{
    // The bytes before the first title a server tells are of that title.
    if (!m_titleSeen && tag.isEmpty())
        return false;
    const bool changed = m_titleSeen && tag != m_title;
    m_titleChanges += changed ? 1 : 0;
    m_title = tag;
    m_titleSeen = true;
    return changed;
}

void CopyCut::begin(bool framed)
{
    if (m_holding)
        return;
    m_holding = true;
    // Unframed data has no frame start to look for, so it counts as found and take only collects.
    m_found = !framed;
    m_held.clear();
}

void CopyCut::beginCopy(bool framed, const QByteArray& kept)
{
    const QByteArray newer = m_holding ? m_held : QByteArray();
    m_holding = true;
    m_found = !framed;
    m_startsCopy = true;
    // The kept bytes go in front of those already held, which are newer.
    m_held = kept + newer;
}

QByteArray CopyCut::take(const char* data, int length)
{
    m_held.append(data, length);
    if (m_found)
        return QByteArray();
    int settled = 0;
    m_found = FrameStart::find(m_held, &settled) >= 0;
    // With settled at 3 of 10 held bytes, 3 go out and 7 stay; at the start of a copy the 3 are
    // dropped instead.
    const QByteArray before = m_startsCopy ? QByteArray() : m_held.left(settled);
    m_held.remove(0, settled);
    return before;
}

void CopyCut::deferSplit(std::function<void()> split)
{
    if (!m_split) {
        m_split = std::move(split);
        return;
    }
    // Chained so that the splits run in the order they were deferred.
    m_split = [first = std::move(m_split), split = std::move(split)] {
        first();
        split();
    };
}

std::function<void()> CopyCut::takeDeferredSplit()
{
    std::function<void()> split;
    split.swap(m_split);
    return split;
}

QByteArray CopyCut::release()
{
    m_holding = false;
    m_found = false;
    m_startsCopy = false;
    QByteArray held;
    held.swap(m_held);
    return held;
}

} // namespace BASS
