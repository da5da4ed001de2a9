// Writes settings through the program's settings store in a process of its
// own, for the tests of what an ending or a killed program leaves on disk.
//   settingswriter exit    one round of keys, then the program ends with no flush
//   settingswriter burst   round after round, each put on disk and its number
//                          printed on a line of its own, until killed
// A round sets every key of [Burst] to the round's number.

#include "player/storage/appsettings.h"
#include "qtextlib/settings.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

const int kKeys = 50;

void writeRound(int round)
{
    for (int key = 0; key < kKeys; ++key)
        QT_EXT::Settings::setValue(QStringLiteral("Burst/Key%1").arg(key), round);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    AppSettings& settings = AppSettings::instance();
    if (app.arguments().value(1) == QLatin1String("exit")) {
        writeRound(1);
        return 0;
    }
    for (int round = 1;; ++round) {
        writeRound(round);
        settings.flush();
        std::printf("%d\n", round);
        std::fflush(stdout);
    }
}
