/*
 * Turns the result codes of the task layer into English message texts, with a hexadecimal fallback
 * for codes it does not list.
 */
#include "platform/win/taskresult.h"

namespace Win {

QString systemMessage(HResult result)
{
    switch (result) {
    case kOk:
        return QStringLiteral("The operation completed successfully.");
    case kUnspecifiedError:
        return QStringLiteral("Unspecified error");
    case kInvalidArgument:
        return QStringLiteral("The parameter is incorrect.");
    case kAccessDenied:
        return QStringLiteral("Access is denied.");
    case kFileNotFound:
        return QStringLiteral("The system cannot find the file specified.");
    case kFileExists:
        return QStringLiteral("The file exists.");
    // Linux has no such service: the user's systemd instance runs the timers.
    case kSchedulerNotRunning:
        return QStringLiteral("The user's systemd instance (systemctl --user) is not running, so scheduled tasks "
                              "cannot run.");
    default:
        // The cast to unsigned keeps a minus sign out of the number: -1 gives "Unknown error
        // 0xffffffff", and 1 is padded to "0x00000001".
        return QStringLiteral("Unknown error 0x%1").arg(quint32(result), 8, 16, QLatin1Char('0'));
    }
}

} // namespace Win
