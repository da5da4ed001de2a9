#pragma once

#include <QListWidget>

// The rows of the presets editors; a drag carries the first dragged row's
// station, which a station tool bar takes as a new button.
class PresetsListView : public QListWidget
{
    Q_OBJECT
public:
    // The row's station id, which a drag carries.
    static const int kStationIdRole = Qt::UserRole + 1;

    explicit PresetsListView(QWidget* parent = nullptr);

protected:
    // Null when no row or the first row has no record.
    QMimeData* mimeData(const QList<QListWidgetItem*> items) const override;
};
