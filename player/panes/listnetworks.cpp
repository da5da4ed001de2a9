#include "player/panes/listnetworks.h"

#include "bassqt/network.h"

#include <QPixmap>

namespace {

const QSize kNetworkLogoSize(96, 64);
const int kLogoSpacing = 12;

} // namespace

ListNetworks::ListNetworks(QWidget* parent)
    : ListWidgetBase(parent, false)
{
    setAllText(tr("None"));
    setIconSize(kNetworkLogoSize);
    setViewMode(QListView::IconMode);
    setUniformItemSizes(true);
    setSpacing(kLogoSpacing);
    setStyleSheet(QStringLiteral("QListView { alternate-background-color: yellow; background-color: lightgray; }"));
    connect(&m_api, &BASS::BaseRadioAPI::signal_networkFound, this, &ListNetworks::slot_networkFound);
    connect(&m_api, &BASS::BaseRadioAPI::signal_requestFinished, this, &ListNetworks::slot_bnAPIFinished);
}

// The filling flag stays set until the directory's answer has ended.
void ListNetworks::fillList()
{
    m_filling = true;
    m_api.requestNetworks(false);
}

QString ListNetworks::logoPath(const QString& network)
{
    return QStringLiteral(":/Networks/Resources/Networks/") + QString(network).remove(QLatin1Char('.'))
        + QStringLiteral(".gif");
}

// The logos are small resources; a network without one shows the default.
void ListNetworks::slot_networkFound(const BASS::Network* network)
{
    const QString name = network->GetName();
    if (name.isEmpty())
        return;
    QPixmap logo(logoPath(name));
    if (logo.isNull())
        logo = m_networkIcon.pixmap(kNetworkLogoSize);
    logo = logo.scaled(kNetworkLogoSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    addListItem(QIcon(logo), name);
}

// A network list has no catch-all row; a failed answer ends the same way.
void ListNetworks::slot_bnAPIFinished(int, bool)
{
    setCurrentRow(0);
    m_filling = false;
}

QString ListNetworks::networkOfItem(const QListWidgetItem* item) const
{
    if (!item || item->text() == allText())
        return QString();
    return item->text();
}
