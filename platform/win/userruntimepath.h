#pragma once

#include <QString>

namespace Win {

// Path of a local socket or lock file named `name` that belongs to the
// current user alone: it lies in the user's runtime folder (owner-only) and
// carries the user's id, so programs of other users neither reach it nor
// plant a file of their own under it. Empty when there is no such folder.
QString userRuntimePath(const QString& name);
// The folder itself: the user's runtime folder when it is the user's own and
// owner-only, else a private folder under the user's cache; empty when
// neither can be had.
QString userRuntimeFolder();
// The folder at path, made owner-only when it is missing; empty unless it is
// then a folder of the current user that no one else may enter.
QString privateFolder(const QString& path);

} // namespace Win
