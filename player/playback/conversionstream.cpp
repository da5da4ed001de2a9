/*
 * Keeps the error text until takeErrorText collects it, and calls BASS::Stream directly when a
 * recording stops, bypassing AppStream's handling.
 */
#include "player/playback/conversionstream.h"

void ConversionStream::ShowError(const QString& message, bool)
{
    m_errorText = message;
}

void ConversionStream::OnRecordingStopped()
{
    BASS::Stream::OnRecordingStopped();
}

QString ConversionStream::takeErrorText()
{
    QString text;
    text.swap(m_errorText);
    return text;
}
