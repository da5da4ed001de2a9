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
    case kSchedulerNotRunning:
        return QStringLiteral("The Task Scheduler Service is not running.");
    default:
        return QStringLiteral("Unknown error 0x%1").arg(quint32(result), 8, 16, QLatin1Char('0'));
    }
}

} // namespace Win
