#pragma once

#include <QString>
#include <QtGlobal>

namespace Win {

// COM result codes of the scheduled task layer; negative means failure.
using HResult = qint32;

constexpr HResult kOk = 0;
constexpr HResult kUnspecifiedError = HResult(0x80004005u);
constexpr HResult kInvalidArgument = HResult(0x80070057u);
constexpr HResult kAccessDenied = HResult(0x80070005u);
constexpr HResult kFileNotFound = HResult(0x80070002u);
constexpr HResult kFileExists = HResult(0x80070050u);
constexpr HResult kSchedulerNotRunning = HResult(0x80041315u);

// The system's message text for a result (FormatMessage), without a line end.
QString systemMessage(HResult result);

} // namespace Win
