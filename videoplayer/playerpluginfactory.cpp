/*
 * Offers the web page a single plug-in type and builds the player widget for it, passing on the
 * site address and audio output kept from the constructor.
 */
#include "videoplayer/playerpluginfactory.h"

#include "videoplayer/mpvplayerwidget.h"

const QString PlayerPluginFactory::kMimeType = QStringLiteral("application/x-corvane-player");

PlayerPluginFactory::PlayerPluginFactory(const QString& videoSiteUrl, const QString& audioOutput, QObject* parent)
    : QWebPluginFactory(parent)
    , m_videoSiteUrl(videoSiteUrl)
    , m_audioOutput(audioOutput)
{
}

QObject* PlayerPluginFactory::create(const QString& mimeType, const QUrl&, const QStringList&, const QStringList&) const
{
    if (mimeType != kMimeType)
        return nullptr;
    // Made without a parent, so this factory does not delete it.
    return new MpvPlayerWidget(m_videoSiteUrl, m_audioOutput);
}

QList<QWebPluginFactory::Plugin> PlayerPluginFactory::plugins() const
{
    // The type announced here has to be the one create() accepts.
    MimeType type;
    type.name = kMimeType;
    type.description = tr("Corvane's video player");
    Plugin plugin;
    plugin.name = QStringLiteral("Corvane player");
    plugin.mimeTypes.append(type);
    return {plugin};
}
