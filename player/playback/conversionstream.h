#pragma once

#include "player/playback/appstream.h"

#include <QString>

// The stream of the file conversion: an AppStream that shows no error
// boxes but keeps the last error text for the file's status, since the
// encoder start reports a missing program only that way. Its output is the
// file the user asked for, not a station's song: no size rule, no tag job.
class ConversionStream : public AppStream
{
    Q_OBJECT
public:
    void ShowError(const QString& message, bool show) override;
    void OnRecordingStopped() override;
    // The last text, then empty.
    QString takeErrorText();

private:
    QString m_errorText;
};
