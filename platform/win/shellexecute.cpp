/*
 * Starts a program directly or through pkexec without waiting for it, so its exit code is not
 * known here.
 */
#include "platform/win/shellexecute.h"

#include "platform/win/logcategories.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace Win {

namespace {

// pkexec wants an absolute path: look the program up as the shell would.
QString absoluteTarget(const QString& program)
{
    if (QDir::isAbsolutePath(program))
        return program;
    return QStandardPaths::findExecutable(program);
}

} // namespace

bool shellExecute(const QString& program, const QStringList& arguments, bool elevated)
{
    if (program.isEmpty())
        return false;
    if (!elevated)
        return QProcess::startDetached(program, arguments);
    const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    const QString target = absoluteTarget(program);
    // Checked up front, because a detached pkexec could not report a missing program back to the
    // caller.
    if (pkexec.isEmpty() || target.isEmpty()) {
        qCWarning(lcPlatform) << "Win::shellExecute cannot elevate" << program;
        return false;
    }
    // True means that pkexec started; the user may still turn down the password request.
    return QProcess::startDetached(pkexec, QStringList{target} + arguments);
}

} // namespace Win
