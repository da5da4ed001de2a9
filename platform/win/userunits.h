#pragma once

#include <QString>
#include <QStringList>

namespace Win {

// The systemd user units that stand in for scheduled tasks.

// The user's unit folder ($XDG_CONFIG_HOME/systemd/user), which the user's
// service manager reads.
QString userUnitFolder();
// Creates the unit folder, readable by the user alone, when it is missing;
// false when it does not exist afterwards.
bool makeUserUnitFolder();
// A task name as a unit name (without suffix), escaped as systemd-escape does.
QString unitName(const QString& taskName);
// One word of an ExecStart line: quoted, escaped, with "%" and "$" kept literal.
QString execWord(const QString& word);
// Runs "systemctl --user" with the arguments; false when it fails or no
// user service manager runs.
bool runUserSystemctl(const QStringList& arguments);
// The name of the user the program runs as.
QString currentUserName();

} // namespace Win
