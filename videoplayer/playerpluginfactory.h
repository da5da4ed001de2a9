#pragma once

#include <QWebPluginFactory>

// Makes the player the player page embeds, and nothing else: the page's
// object of the player's type gets an MpvPlayerWidget; no plug-in of the
// system is offered.
class PlayerPluginFactory : public QWebPluginFactory
{
    Q_OBJECT
public:
    static const QString kMimeType;

    PlayerPluginFactory(const QString& videoSiteUrl, const QString& audioOutput, QObject* parent = nullptr);

    QObject* create(const QString& mimeType, const QUrl& url, const QStringList& argumentNames,
                    const QStringList& argumentValues) const override;
    QList<Plugin> plugins() const override;

private:
    QString m_videoSiteUrl;
    QString m_audioOutput;
};
