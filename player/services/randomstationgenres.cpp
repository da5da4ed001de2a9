#include "player/services/randomstationgenres.h"

#include "player/services/brontalradioapi.h"

// The directory's own default genres are the ones it picks from.
void randomStationGenres(QStringList& list)
{
    list = BrontalRadioAPI::defaultGenres();
}
