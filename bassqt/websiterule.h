#pragma once

#include <QString>

namespace BASS {

// Where a piece of text sits on a web page and how to reach the page.
struct WebSiteRule
{
    QString addressTemplate;  // "%artist%" stands for the encoded artist
    QString linkBase;         // base of relative artist links; empty: links are removed
    QString blankReplacement; // stands for a blank in names
    QString start;            // the text begins after it
    QString secondMarker;     // skipped after the start when not empty
    QString thirdMarker;      // skipped after the second when not empty
    QString end;              // the text ends before it
    // Shown when nothing was found: "%artist%" stands for the artist as
    // HTML text, "%artist_query%" for the artist in an address.
    QString notFoundHtml;
};

} // namespace BASS
