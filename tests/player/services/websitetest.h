#pragma once

#include "tests/player/storage/storagetest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/temphome.h"

// The maker's web site played by a loopback server, and its account.
namespace WebSiteTest {

// Before anything reads the settings: the site address is read once.
inline bool startWebSite(TestSupport::LocalHttpServer& server)
{
    TestSupport::TempHome::setProgramFolder(StorageTest::portableProgramFolder());
    if (!server.start())
        return false;
    StorageTest::writeIniBeforeStart(StorageTest::sharedFile(), QStringLiteral("Services/WebSite"),
                                     server.url().toString());
    return StorageTest::settings().webSiteUrl(QStringLiteral("x")) == server.url(QStringLiteral("/x")).toString();
}

inline void signInToSite(const QString& userId, const QString& userName)
{
    StorageTest::writeIni(StorageTest::sharedFile(), QStringLiteral("userid"), userId);
    StorageTest::writeIni(StorageTest::sharedFile(), QStringLiteral("username"), userName);
}

inline void signOutOfSite()
{
    signInToSite(QString(), QString());
}

} // namespace WebSiteTest
