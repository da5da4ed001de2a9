#pragma once

#include <QString>

// The artist's information page on the Last.fm site, the artist
// percent-encoded, so that "AC/DC" or "#" stay part of the name.
QString artistPageUrl(const QString& artist);
// That page in the desktop's browser. Without a browser the status bar
// says so and what to do: the desktop itself writes only to the terminal.
void openArtistPage(const QString& artist);
