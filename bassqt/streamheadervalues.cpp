/*
 * Adds the unit to the bitrate text: "128" becomes "128 kbps".
 */
#include "bassqt/streamheadervalues.h"

namespace BASS {

QString StreamHeaderValues::BitrateText() const
{
    if (m_bitrate.isEmpty())
        return QString();
    return QStringLiteral("%1 kbps").arg(m_bitrate);
}

} // namespace BASS
