/*
 * Applies a saved QHeaderView layout without letting it change the header's own settings.
 * restoreHeaderState() first copies settings and section sizes into a HeaderSettings; after a
 * refused restore it puts the sizes back, after a successful one the settings.
 */
#include "qtextlib/headerstate.h"

#include <QHeaderView>
#include <QList>

namespace QT_EXT {

namespace {

struct HeaderSettings
{
    explicit HeaderSettings(const QHeaderView* header)
        : clickable(header->sectionsClickable())
        , movable(header->sectionsMovable())
        , stretchLast(header->stretchLastSection())
        , sortIndicatorShown(header->isSortIndicatorShown())
        , alignment(header->defaultAlignment())
        , minimumSectionSize(header->minimumSectionSize())
        , cascadingResizes(header->cascadingSectionResizes())
    {
        for (int i = 0; i < header->count(); ++i)
            sizes.append(header->sectionSize(i));
    }

    void applyTo(QHeaderView* header) const
    {
        header->setSectionsClickable(clickable);
        header->setSectionsMovable(movable);
        header->setSortIndicatorShown(sortIndicatorShown);
        header->setDefaultAlignment(alignment);
        header->setMinimumSectionSize(minimumSectionSize);
        header->setCascadingSectionResizes(cascadingResizes);
        header->setStretchLastSection(stretchLast);
    }

    void applySizesTo(QHeaderView* header) const
    {
        // Stops at the shorter of the two counts, so a header with fewer sections than were
        // recorded is not indexed past its end.
        for (int i = 0; i < sizes.size() && i < header->count(); ++i)
            header->resizeSection(i, sizes.at(i));
    }

    bool clickable;
    bool movable;
    bool stretchLast;
    bool sortIndicatorShown;
    Qt::Alignment alignment;
    int minimumSectionSize;
    bool cascadingResizes;
    QList<int> sizes;
};

} // namespace

bool restoreHeaderState(QHeaderView* header, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return false;
    // Must be taken before the loop below, which overwrites every section size with 10.
    const HeaderSettings own(header);
    for (int i = 0; i < header->count(); ++i)
        header->resizeSection(i, 10);
    if (!header->restoreState(bytes)) {
        own.applySizesTo(header);
        return false;
    }
    // restoreState() has just replaced these settings with the stored ones; the restored sizes
    // stay, since applyTo() sets none itself.
    own.applyTo(header);
    // The header would stretch its last section later, outside the restore,
    // and that would count as the user's change.
    QMetaObject::invokeMethod(header, "resizeSections");
    return true;
}

} // namespace QT_EXT
