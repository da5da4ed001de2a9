/*
 * Presents a borrowed list of slides as a flat, read-only model with a single column. An index
 * carries only row and column, and each data request looks its row up in the list again through
 * slideAt, so no slide pointer is stored in an index.
 */
#include "qtextlib/coverflowmodel.h"

#include "qtextlib/imageinfo.h"

namespace QT_EXT {

CoverFlowModel::CoverFlowModel(const QList<ImageInfo*>* slides, const QSize& iconSize)
    : m_iconSize(iconSize)
    , m_slides(slides)
{
}

int CoverFlowModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children.
    if (parent.isValid())
        return 0;
    const int count = m_slides ? m_slides->size() : 0;
    return count;
}

int CoverFlowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QModelIndex CoverFlowModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    return createIndex(row, column);
}

QModelIndex CoverFlowModel::parent(const QModelIndex&) const
{
    return {};
}

QVariant CoverFlowModel::data(const QModelIndex& index, int role) const
{
    const ImageInfo* slide = slideAt(index);
    if (!slide)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return slide->text;
    case Qt::DecorationRole:
        // A null picture gives an empty variant instead of an icon. Any other is stretched to the
        // icon size, ignoring its proportions, and scaled anew at each request.
        if (slide->picture.isNull())
            return {};
        return slide->picture.scaled(m_iconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    default:
        return {};
    }
}

Qt::ItemFlags CoverFlowModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

const ImageInfo* CoverFlowModel::slideAt(const QModelIndex& index) const
{
    // An index can outlive a shortened list, so its row is checked against the present size.
    if (!index.isValid() || !m_slides || index.row() >= m_slides->size())
        return nullptr;
    return m_slides->at(index.row());
}

} // namespace QT_EXT
