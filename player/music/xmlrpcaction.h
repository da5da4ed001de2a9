#pragma once

#include "bassqt/digesthelpers.h"
#include "bassqt/song.h"
#include "qtextlib/qttextparse.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QString>

// One Last.fm XML-RPC track action being built. The challenge comes from a
// generator seeded with the current second, so two actions made in the
// same second share it; the token proves the password digest against it.
struct XmlRpcAction
{
    XmlRpcAction(const QString& methodName, const QString& user, const QString& hash)
        : method(methodName)
        , userName(user)
        , passwordHash(hash)
        , challenge(makeChallenge())
    {
    }

    // From 10000000 to 19000000.
    static QString makeChallenge()
    {
        QRandomGenerator generator(quint32(QDateTime::currentSecsSinceEpoch()));
        const int r = int(generator.bounded(32768u));
        return QString::number(qint64(r / 32767.0 * 9000000.0 + 10000000.0));
    }

    QString token() const { return md5HexUtf8(passwordHash + challenge); }

    // The method call with the user name, the challenge, the token and the
    // song's artist and title as string parameters, each encoded.
    QString body(const BASS::Song& song) const
    {
        const QString between = QStringLiteral("</string></value></param><param><value><string>");
        const auto encoded = [](QString text) {
            QT_EXT::QtTextParse::htmlEncode(text);
            return text;
        };
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><methodCall><methodName>") + method
            + QStringLiteral("</methodName><params><param><value><string>")
            + encoded(userName) + between + challenge + between + token() + between
            + encoded(song.GetArtist()) + between
            + encoded(song.GetTitle())
            + QStringLiteral("</string></value></param></params></methodCall>");
    }

    QString method;
    QString userName;
    QString passwordHash;
    QString challenge;
};
