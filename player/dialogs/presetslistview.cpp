/*
 * Packs the id of the first dragged row into drag data, written as one QString under the
 * text/station_id type; a row without a valid id gives no data.
 */
#include "player/dialogs/presetslistview.h"

#include <QDataStream>
#include <QMimeData>

PresetsListView::PresetsListView(QWidget* parent)
    : QListWidget(parent)
{
}

QMimeData* PresetsListView::mimeData(const QList<QListWidgetItem*> items) const
{
    const QVariant stationId = items.isEmpty() ? QVariant() : items.first()->data(kStationIdRole);
    if (!stationId.isValid())
        return nullptr;
    // The station lists' form: a data stream of ids, here only one.
    QByteArray bytes;
    // The stream writes straight into bytes, so the array is complete when setData takes it.
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << stationId.toString();
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/station_id"), bytes);
    return data;
}
