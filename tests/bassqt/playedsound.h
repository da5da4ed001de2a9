#pragma once

#include "bassqt/basscpp.h"
#include "tests/support/waitfor.h"

#include <QTest>

// How far the stream has played, in seconds.
inline double playedUpTo(BASS::CBass& stream)
{
    return stream.ChannelBytes2Seconds(stream.ChannelGetPosition(BASS_POS_BYTE));
}

// Waits until the stream has played `seconds` more of its sound, which a
// recording then holds however slowly a busy machine plays it.
inline bool waitForPlayed(BASS::CBass& stream, double seconds)
{
    const double from = playedUpTo(stream);
    return TestSupport::waitFor([&stream, from, seconds] { return playedUpTo(stream) - from >= seconds; },
                                int(seconds * 1000) + 30000);
}
