#pragma once

#include "player/panes/listwidgetbase.h"
#include "player/services/brontalradioapi.h"

#include <QIcon>

namespace BASS {
class Network;
}

// The directory's radio networks as a grid of logos, asked for on the
// first load with a directory client of its own; the networks keep the
// order they arrive in. GUI thread only.
class ListNetworks : public ListWidgetBase
{
    Q_OBJECT
public:
    explicit ListNetworks(QWidget* parent = nullptr);

    void fillList() override;
    // Empty for a null row and the catch-all row.
    QString networkOfItem(const QListWidgetItem* item) const;
    QString currentNetwork() const { return networkOfItem(currentItem()); }
    // The logo resource of a network's name.
    static QString logoPath(const QString& network);

public slots:
    void slot_networkFound(const BASS::Network* network);
    void slot_bnAPIFinished(int id, bool error);

private:
    BrontalRadioAPI m_api;
    QIcon m_networkIcon {QStringLiteral(":/Saffrel/Resources/Network.png")};
};
