#pragma once

#include <QByteArray>

#include <functional>

namespace BASS {

// The cut of a byte copy at a new title. The received bytes from the
// title's byte up to the first whole frame still belong to the song that
// ends; the rest waits for the split that opens the next song's file,
// which waits in turn until that frame is found. Without a frame (not MPEG
// audio or ADTS data) the cut is at the title's byte.
// A copy that starts cuts the same way, its bytes before the first whole
// frame belonging to no file.
// Not thread-safe: its owner guards it.
class CopyCut
{
public:
    // The title tag that came with received bytes; true when it differs
    // from the one before (never for the first one seen; an empty tag
    // before it is none).
    bool titleChanged(const QByteArray& tag);
    // A title changed since the data began: the data no longer begins with
    // the title it has now.
    bool hasTitleChanged() const { return m_titleChanges > 0; }
    // A title began at the next received byte; `framed`: the data has
    // frames to cut at. Nothing when a cut is already under way.
    void begin(bool framed);
    // A copy starts with the data kept from before its start (older than
    // what a cut under way holds): the bytes before the first whole frame
    // are dropped, and the frame on is the copy's once found.
    void beginCopy(bool framed, const QByteArray& kept);
    bool startsCopy() const { return m_startsCopy; }
    bool isHolding() const { return m_holding; }
    bool frameFound() const { return m_found; }
    // Takes received bytes while holding; answers those that belong to the
    // song that ends (none when a copy starts).
    QByteArray take(const char* data, int length);
    // The split to run once the frame is found, after any deferred before.
    void deferSplit(std::function<void()> split);
    bool hasDeferredSplit() const { return bool(m_split); }
    std::function<void()> takeDeferredSplit();
    // Too much held without a split: the title never came through.
    bool isOverfull() const { return m_held.size() > kMostHeld; }
    // Ends the cut: the bytes held from the frame on.
    QByteArray release();

private:
    static const int kMostHeld = 1024 * 1024;

    QByteArray m_title;
    bool m_titleSeen = false;
    int m_titleChanges = 0;
    bool m_holding = false;
    bool m_found = false;
    bool m_startsCopy = false;
    QByteArray m_held;
    std::function<void()> m_split;
};

} // namespace BASS
