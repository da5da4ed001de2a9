#pragma once

#include <QString>

namespace Win {

// Path of a local socket or lock file named `name` that belongs to the
// current user alone: it lies in the user's runtime folder (owner-only) and
// carries the user's id, so programs of other users neither reach it nor
// plant a file of their own under it.
QString userRuntimePath(const QString& name);

} // namespace Win
