/*
 * Subscribes to PropertiesChanged on the connection it is given and appends the changed properties
 * to a public list, leaving out signals that name an interface other than the player's.
 */
#include "tests/support/mprisannouncements.h"

#include "tests/support/mprisclient.h"

namespace TestSupport {

MprisAnnouncements::MprisAnnouncements(QDBusConnection client)
{
    client.connect(MprisClient::service, MprisClient::path, MprisClient::propertiesInterface,
                   QStringLiteral("PropertiesChanged"), this, SLOT(changed(QString, QVariantMap, QStringList)));
}

void MprisAnnouncements::changed(const QString& interfaceName, const QVariantMap& properties, const QStringList&)
{
    if (interfaceName == MprisClient::playerInterface)
        received << properties;
}

} // namespace TestSupport
