#pragma once

#include <QtGlobal>

namespace Win {

// The user that the other end of a local socket ran as when the connection
// was made (SO_PEERCRED); -1 when unknown.
qint64 peerUserId(qintptr descriptor);
// Whether that user is the one this program runs as.
bool isPeerSameUser(qintptr descriptor);

} // namespace Win
