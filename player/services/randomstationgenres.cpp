#include "player/services/randomstationgenres.h"

void randomStationGenres(QStringList& list)
{
    list = QStringList {
        QStringLiteral("50s"),         QStringLiteral("60s"),          QStringLiteral("70s"),
        QStringLiteral("80s"),         QStringLiteral("90s"),          QStringLiteral("Bollywood"),
        QStringLiteral("Blues"),       QStringLiteral("Celtic"),       QStringLiteral("Chill"),
        QStringLiteral("Christmas"),   QStringLiteral("Classic Rock"), QStringLiteral("Classical"),
        QStringLiteral("Country"),     QStringLiteral("Dance"),        QStringLiteral("Easy Listening"),
        QStringLiteral("Electronic"),  QStringLiteral("Folk"),         QStringLiteral("Jazz"),
        QStringLiteral("Latin"),       QStringLiteral("Oldies"),       QStringLiteral("Reggae"),
        QStringLiteral("Rock"),        QStringLiteral("Smooth Jazz"),  QStringLiteral("Soundtracks"),
        QStringLiteral("Trance"),
    };
}
