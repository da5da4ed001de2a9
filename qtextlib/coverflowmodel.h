#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QSize>

struct ImageInfo;

namespace QT_EXT {

// The cover flow's slides as one column of rows for its list mode: the text,
// and the picture at the icon size. Reads the widget's list, which it does
// not own.
class CoverFlowModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    CoverFlowModel(const QList<ImageInfo*>* slides, const QSize& iconSize);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const ImageInfo* slideAt(const QModelIndex& index) const;

    int m_columnCount = 1;
    QSize m_iconSize;
    const QList<ImageInfo*>* m_slides = nullptr;
};

} // namespace QT_EXT
