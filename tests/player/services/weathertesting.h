#pragma once

#include "tests/player/storage/storagetest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/temphome.h"

// The weather tests' program: portable, its geocoding and weather services
// on the test's server, its map links on a test host. False when the
// server did not start or the settings do not name it.
namespace WeatherTesting {

inline bool useWeatherServer(TestSupport::LocalHttpServer& server)
{
    TestSupport::TempHome::setProgramFolder(StorageTest::portableProgramFolder());
    if (!server.start())
        return false;
    StorageTest::settings();
    const QString shared = StorageTest::sharedFile();
    StorageTest::writeIni(shared, QStringLiteral("Services/Geocoding"), server.url().toString());
    StorageTest::writeIni(shared, QStringLiteral("Services/Weather"), server.url().toString());
    StorageTest::writeIni(shared, QStringLiteral("Services/WebMap"), QStringLiteral("http://map.test/"));
    return StorageTest::settings().geocodingUrl() == server.url().toString().chopped(1);
}

} // namespace WeatherTesting
