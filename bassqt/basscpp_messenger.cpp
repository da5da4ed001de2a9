// The now-playing text for the instant messenger's window: fields joined by
// the two characters backslash and zero, sent as WM_COPYDATA.

#include "bassqt/basscpp.h"

#include "platform/win/windowmessages.h"

#include <QCoreApplication>

namespace BASS {

namespace {

// Builds the now-playing text and sends it to the messenger's window. The setters store the
// switch, the format and the template; PublishNowPlaying reads them together with the current
// station, song and URL and fills numbered placeholders. Without a format there is one field, and
// its %1 takes the whole filled template. Nothing is sent while the switch is off, the template is
// empty or the window isn't found.
const QLatin1String kPayloadBase("\\0Music\\01\\0{0}\\0");
const QLatin1String kClearPayload("\\0Music\\01\\0{0}\\0\\0\\0");
const QLatin1String kMessageSeparator("\\0");
const QLatin1String kMessengerWindowClass("MsnMsgrUIManager");
const quintptr kNowPlayingData = 0x547;
const int kMessageStationNameLength = 50;

} // namespace

void CBass::SetMessengerNowPlaying(bool on)
{
    // Switching off only ends later sending, as PublishNowPlaying then returns at once; to empty
    // the text, call ClearMessenger before this.
    m_publishNowPlaying = on;
    if (GetHChannel())
        PublishNowPlaying(false);
}

void CBass::SetMessengerFormat(const QString& format)
{
    m_messengerFormat = format;
    // A format turns publishing on but sends nothing by itself; it shows with the next publish.
    m_publishNowPlaying = true;
}

void CBass::SetMessengerTemplate(const QString& text)
{
    m_messengerTemplate = text;
    m_publishNowPlaying = true;
    if (GetHChannel())
        PublishNowPlaying(false);
}

void CBass::ClearMessenger()
{
    if (m_publishNowPlaying)
        PublishNowPlaying(true);
}

void CBass::PublishNowPlaying(bool clear)
{
    if (!m_publishNowPlaying || m_messengerTemplate.isEmpty())
        return;
    const Win::WindowHandle window = Win::findWindow(kMessengerWindowClass);
    if (!Win::isWindow(window))
        return;

    QString payload = kPayloadBase;
    if (!m_messengerFormat.isEmpty())
        payload.replace(QLatin1String("{0}"), m_messengerFormat);
    // Each opening brace counts as a field: the format "{0} - {1}" gives 2, so %1 and %2 are
    // appended and later take the station and the track.
    const int fields = payload.count(QLatin1Char('{'));
    if (!clear) {
        for (int i = 1; i <= fields; ++i)
            payload += QLatin1Char('%') + QString::number(i) + kMessageSeparator;
    }
    payload += kMessageSeparator;

    QString station = GetStationName(0);
    if (station.isEmpty())
        station = QCoreApplication::translate("QObject", "Unknown Station");
    // Trimmed after the cut, so a name cut just behind a space doesn't end in one.
    station = station.left(kMessageStationNameLength).trimmed();
    const QString track = m_song.HasNoArtistTitle() ? QString() : m_song.GetArtistTitle(false);
    const QString url = GetURL();

    if (clear) {
        payload = kClearPayload;
    } else if (fields == 1) {
        QString text = m_messengerTemplate;
        text.replace(QLatin1String("%station%"), station);
        text.replace(QLatin1String("%track%"), track);
        text.replace(QLatin1String("%url%"), url);
        payload.replace(QLatin1String("%1"), text);
    } else {
        payload.replace(QLatin1String("%1"), station);
        payload.replace(QLatin1String("%2"), track);
        payload.replace(QLatin1String("%3"), url);
    }

    Win::CopyData record;
    record.dwData = kNowPlayingData;
    // The text with its terminating zero, as UTF-16.
    record.data = QByteArray(reinterpret_cast<const char*>(payload.utf16()), (payload.size() + 1) * 2);
    // The window may have closed while the text was being built.
    if (Win::isWindow(window))
        Win::sendCopyData(window, record);
}

} // namespace BASS
