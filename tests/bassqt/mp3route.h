#pragma once

#include "tests/support/localhttpserver.h"
#include "tests/support/mediafixtures.h"

// The MP3 fixture as a web server's answer; with a piece size, it comes in
// pieces of that size with a pause before each.
inline TestSupport::HttpRoute mp3Route(int pieceSize = 0, int pieceDelayMs = 0)
{
    using TestSupport::MediaFixtures;
    TestSupport::HttpRoute route = TestSupport::HttpRoute::text(MediaFixtures::contents(MediaFixtures::Mp3),
                                                                "audio/mpeg");
    route.pieceSize = pieceSize;
    route.pieceDelayMs = pieceDelayMs;
    return route;
}
