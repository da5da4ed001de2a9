#include "player/playback/conversionstream.h"

void ConversionStream::ShowError(const QString& message, bool)
{
    m_errorText = message;
}

QString ConversionStream::takeErrorText()
{
    QString text;
    text.swap(m_errorText);
    return text;
}
