#pragma once

#include <QString>
#include <QStringList>

namespace Win {

// Starts a program detached, with each argument passed as one argument (no
// shell, no re-splitting). Elevated runs go through pkexec, which asks for
// the administrator's password. Returns whether the program was started.
bool shellExecute(const QString& program, const QStringList& arguments, bool elevated);

} // namespace Win
