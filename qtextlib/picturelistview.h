#pragma once

#include <QItemSelection>
#include <QListView>

namespace QT_EXT {

// The cover flow's list mode; reports the newly selected items.
class PictureListView : public QListView
{
    Q_OBJECT
public:
    explicit PictureListView(QWidget* parent = nullptr);

signals:
    void signal_selChanged(const QItemSelection& selected);

protected:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
};

} // namespace QT_EXT
