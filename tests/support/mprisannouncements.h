#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace TestSupport {

// Collects the program's player's PropertiesChanged announcements of its
// Player interface as a client on the bus sees them, in order.
class MprisAnnouncements : public QObject
{
    Q_OBJECT
public:
    explicit MprisAnnouncements(QDBusConnection client);

    QList<QVariantMap> received;

private slots:
    void changed(const QString& interfaceName, const QVariantMap& properties, const QStringList& invalidated);
};

} // namespace TestSupport
