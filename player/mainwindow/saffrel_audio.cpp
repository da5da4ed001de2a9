// The sound side of the window: opening the audio library at start-up with
// its network agent and proxy (Qt's web requests get the same proxy), and
// the equalizer of the playing streams.

#include "player/mainwindow/saffrel.h"

#include "bassqt/basscpp.h"
#include "player/dialogs/appvolume.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "qtextlib/messageboxes.h"

#include <QByteArray>
#include <QSignalBlocker>

namespace {

const unsigned kNetworkTimeoutSeconds = 30;
const int kDefaultDevice = -1;
const int kNoSoundDevice = 0;
const char kAgent[] = "Velmora";
const int kAudioMaxVolume = 100;
const int kVolumePageStep = 5;

// The library keeps the pointer, so the text lives as long as the program.
QByteArray& proxyText()
{
    static QByteArray text;
    return text;
}

bool openDevice(int device, QString& error)
{
    return BASS::CBass::InitLibrary(device, &error, kNetworkTimeoutSeconds, true, 0, nullptr, nullptr);
}

// A window built again in the same process finds the library open.
bool isLibraryOpen()
{
    return BASS_GetDevice() != DWORD(-1);
}

} // namespace

void Saffrel::initVolumeAndOptions()
{
    const AppSettings& settings = AppSettings::instance();
    BASS::CBass::SetVolume(unsigned(settings.GetVolume()));
    // Setting it up is no change of the volume by the user.
    const QSignalBlocker quiet(sldVolume);
    sldVolume->setRange(0, kAudioMaxVolume);
    sldVolume->setSingleStep(1);
    sldVolume->setPageStep(kVolumePageStep);
    sldVolume->setTracking(true);
    sldVolume->setValue(BASS::CBass::GetGlobalStreamVolume());
}

void Saffrel::initAudio()
{
    AppSettings& settings = AppSettings::instance();
    const int device = settings.GetSoundDevice();
    QString error;
    if (!isLibraryOpen() && !openDevice(device, error) && !openDevice(device, error) && !openDevice(kDefaultDevice, error))
        QT_EXT::showError(error);
    BASS::CBass::SetConfigPtr(BASS_CONFIG_NET_AGENT, kAgent);
    const QString proxy = settings.GetProxy();
    if (proxy.isEmpty())
        return;
    proxyText() = proxy.toLocal8Bit();
    BASS::CBass::SetConfigPtr(BASS_CONFIG_NET_PROXY, proxyText().constData());
    QNetworkProxy::setApplicationProxy(proxyFromText(proxy));
}

// The "No sound" device stood in for a sound card that is missing or
// failed, not for one the user chose.
QString Saffrel::soundDeviceNotice() const
{
    const bool silent = BASS_GetDevice() == DWORD(kNoSoundDevice) &&
                        AppSettings::instance().GetSoundDevice() != kNoSoundDevice;
    return silent ? tr("No sound device: playing silently") : QString();
}

// Split at the last "@" and the user at the first ":", so that a password
// may hold both characters.
QNetworkProxy Saffrel::proxyFromText(const QString& text)
{
    QNetworkProxy proxy(QNetworkProxy::HttpProxy);
    const int at = text.lastIndexOf(QLatin1Char('@'));
    const QString address = at < 0 ? text : text.mid(at + 1);
    if (at >= 0) {
        const QString credentials = text.left(at);
        const int colon = credentials.indexOf(QLatin1Char(':'));
        proxy.setUser(credentials.left(colon));
        if (colon >= 0)
            proxy.setPassword(credentials.mid(colon + 1));
    }
    const int colon = address.lastIndexOf(QLatin1Char(':'));
    proxy.setHostName(address.left(colon));
    if (colon >= 0)
        proxy.setPort(address.mid(colon + 1).toUShort());
    return proxy;
}

namespace {

void applyEqualizerTo(AppStream* stream, const QString& preset, const QString& bands, const QString& preamp)
{
    if (preset.isEmpty() && bands.isEmpty()) {
        if (stream->hasEqualizer())
            stream->ApplyEqualizer(stream->equalizer());
    } else if (!bands.isEmpty()) {
        stream->ApplyEqualizer(bands);
    } else {
        stream->ApplyPresetByName(preset);
    }
    if (!preamp.isEmpty())
        stream->ApplyPreampText(preamp);
}

} // namespace

void Saffrel::applyEqualizer(AppStream* stream, bool enabled)
{
    if (stream && !stream->IsActive())
        return;
    QList<AppStream*> streams;
    if (stream)
        streams.append(stream);
    else
        m_streamManager.activeStreams(streams, false);
    const AppSettings& settings = AppSettings::instance();
    const QString preset = settings.GetEQPreset();
    const QString bands = settings.GetEQPresetBands(preset);
    const QString preamp = settings.GetEQPreamp();
    for (AppStream* each : qAsConst(streams)) {
        if (enabled) {
            applyEqualizerTo(each, preset, bands, preamp);
        } else {
            each->RemoveEqualizer();
            each->DisablePreamp();
        }
    }
    updateEqualizerState();
}
