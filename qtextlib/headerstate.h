#pragma once

#include <QByteArray>

class QHeaderView;

namespace QT_EXT {

// Restores a header layout stored with QHeaderView::saveState. False when
// the bytes are empty (nothing changes) or the header refuses them (every
// section keeps its size); the header's own settings (clickable, movable,
// stretch, sort indicator, alignment, minimum size, cascading) win over
// those stored with the layout. GUI thread only.
bool restoreHeaderState(QHeaderView* header, const QByteArray& bytes);

} // namespace QT_EXT
