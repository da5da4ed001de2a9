#include "player/dialogs/presetslistview.h"

#include "player/storage/preset.h"

#include <QDataStream>
#include <QMimeData>

PresetsListView::PresetsListView(QWidget* parent)
    : QListWidget(parent)
{
}

// The row's record stays alive while its dialog keeps the row.
QMimeData* PresetsListView::mimeData(const QList<QListWidgetItem*> items) const
{
    if (items.isEmpty())
        return nullptr;
    const auto* preset = reinterpret_cast<const Preset*>(quintptr(items.first()->data(Qt::UserRole).toULongLong()));
    if (!preset)
        return nullptr;
    // The station lists' form: a data stream of ids, here only one.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << preset->stationId();
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/station_id"), bytes);
    return data;
}
