#pragma once

#include <QStringList>

// The genres the directory picks random stations from, in menu order.
void randomStationGenres(QStringList& list);
