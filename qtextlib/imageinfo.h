#pragma once

#include <QPixmap>
#include <QString>
#include <QVariant>

// One slide of the cover flow.
struct ImageInfo
{
    QPixmap picture; // the default image until the slide's own is known
    QString text;    // drawn over the centre slide, shown in the list
    QString url;     // web address or file path of the picture; empty when given
    bool loading = false; // a load was started, so none is started again
    QVariant userData;    // the owner's value, e.g. a station id
};
