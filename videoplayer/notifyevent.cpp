/*
 * Gives each event kType, by which a receiver can recognise it.
 */
#include "videoplayer/notifyevent.h"

NotifyEvent::NotifyEvent(uint code)
    : QEvent(kType)
    , m_code(code)
{
}
