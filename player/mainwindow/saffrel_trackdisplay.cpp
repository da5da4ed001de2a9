// What the current stream plays: the station, track and format lines, the
// window title, and the track entries of a played recording.

#include "player/mainwindow/saffrel.h"

#include "player/playback/appstream.h"

#include <QLabel>

QString Saffrel::streamFormatText(AppStream* stream)
{
    const BASS::ChannelInfo& info = stream->GetChannelInfo();
    const QString mode = info.chans == 2 ? tr("Stereo") : tr("Mono");
    return QStringLiteral("%1 %2").arg(stream->GetStreamTypeName(),
                                       QStringLiteral("%1 %2").arg(mode, stream->GetBitrateText()));
}

void Saffrel::refreshBitrate(AppStream* stream)
{
    if (!stream)
        return;
    const int bitrate = stream->GetBitrate();
    if (quint32(bitrate) == stream->shownBitrate())
        return;
    stream->setShownBitrate(quint32(bitrate));
    lblStreamType->setText(streamFormatText(stream));
}
