#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace TestSupport {

// The fields of /proc/<pid>/stat after the command name, which may hold
// spaces and parentheses: the state is field 0, the parent's id field 1.
// Empty for a process that is gone.
inline QList<QByteArray> processStatFields(qint64 processId)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(processId));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2).split(' ');
}

// Ended, but not yet reaped by its parent.
inline bool isZombie(qint64 processId)
{
    return processStatFields(processId).value(0) == "Z";
}

} // namespace TestSupport
