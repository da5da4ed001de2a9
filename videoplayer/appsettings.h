#pragma once

#include "qtextlib/settings.h"

#include <QString>
#include <QUrl>

// Corvane's settings: one INI file, beside the program in a build tree or
// an unpacked folder, in the user's configuration folder for an installed
// copy (an installed program's folder is not the user's to write).
class AppSettings : public QT_EXT::Settings
{
    Q_OBJECT
public:
    static const QString kVolumeKey;
    static const QString kVideoSiteKey;
    static const QString kPagesKey;
    static const QString kAudioOutputKey;
    static const QString kLyricsWikiKey;
    static const QString kConversionKey;

    explicit AppSettings(QObject* parent = nullptr);

    // The last volume the player page reported; -1 while none is known.
    int volume() const;
    void setVolume(int volume);

    QString videoSiteUrl() const;
    // The folder of the pages, ending in "/".
    QString pagesUrl() const;
    QUrl playerPageUrl() const;
    QUrl listPageUrl() const;
    // The lyrics wiki's start page.
    QString lyricsWikiUrl() const;
    // The host of the conversion page, without a trailing "/".
    QString conversionUrl() const;
    // mpv's audio output for the player: "auto" unless set.
    QString audioOutput() const;
};
