// The window's native messages as events: global hot keys, media keys
// (the application commands) and the WM_COPYDATA records of other programs.

#include "player/mainwindow/saffrel.h"

#include "bassqt/basscpp.h"
#include "platform/win/copydataevent.h"
#include "platform/win/globalhotkeys.h"
#include "player/mainwindow/eventconnectpreset.h"
#include "player/storage/logcategories.h"
#include "player/storage/presetstream.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStringList>
#include <QTimer>

namespace {

// The WM_COPYDATA record numbers.
const quintptr kAnotherCopyStarted = 1;
const quintptr kExitRequest = 2;
const quintptr kStationRecord = Saffrel::kStationRecordMessage;
const int kExitDelayMs = 500;

const int kStationRecordFields = 5;
const int kStationRecordFirstStream = 4;
// Far above any real station (a handful of streams, short texts): larger
// records only cost time on the GUI thread.
const int kStationRecordMaxBytes = 64 * 1024;
const int kStationRecordMaxStreams = 100;

// Qt's keys for the application commands of keyboards and remote controls.
bool isApplicationCommand(int key)
{
    return key >= Qt::Key_Back && key <= Qt::Key_MediaLast;
}

// City and country, city and state (United States) or city, country and
// state; a text without a comma after its first character stays the country.
void splitLocation(Preset& preset)
{
    const QString location = preset.country();
    if (location.indexOf(QLatin1Char(',')) < 1)
        return;
    const QStringList parts = location.split(QLatin1Char(','));
    preset.setCity(parts.at(0).trimmed());
    if (parts.size() == 2) {
        const QString second = parts.at(1).trimmed();
        if (second.size() > 2) {
            preset.setCountry(second);
        } else {
            preset.setCountry(QStringLiteral("USA"));
            preset.setCountryState(second);
        }
        return;
    }
    preset.setCountry(parts.at(1).trimmed());
    preset.setCountryState(parts.at(2).trimmed());
}

} // namespace

bool Saffrel::winEvent(QEvent* event)
{
    switch (int(event->type())) {
    case Win::HotkeyEvent::kType:
        return runHotkey(static_cast<Win::HotkeyEvent*>(event)->id());
    case Win::CopyDataEvent::kType:
        receiveCopyData(static_cast<Win::CopyDataEvent*>(event)->record());
        return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (!isApplicationCommand(key))
            return false;
        runApplicationCommand(key);
        return true;
    }
    default:
        return false;
    }
}

bool Saffrel::runHotkey(int id)
{
    switch (id) {
    case 100:
        slot_volumeMute();
        break;
    case 101:
        selectNextStream();
        break;
    case 102:
        setVolumeChanged(BASS::CBass::GetGlobalStreamVolume() + 5, true);
        break;
    case 103:
        setVolumeChanged(BASS::CBass::GetGlobalStreamVolume() - 5, true);
        break;
    case 104:
        selectPrevStream();
        break;
    case 105:
        slot_Forward();
        break;
    case 106:
        slot_popupMenu();
        break;
    case 107:
        TaskBarWin::monitorOff();
        break;
    case 108:
        TaskBarWin::monitorOn();
        break;
    default:
        return false;
    }
    return true;
}

void Saffrel::runApplicationCommand(int key)
{
    switch (key) {
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaTogglePlayPause:
    case Qt::Key_MediaStop:
        btPlay->click();
        break;
    case Qt::Key_MediaRecord:
        btRecord->click();
        break;
    case Qt::Key_VolumeMute:
        btVolumeMute->click();
        break;
    // The volume keys go through the key handling after this event.
    case Qt::Key_VolumeDown:
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier));
        break;
    case Qt::Key_VolumeUp:
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier));
        break;
    default:
        break;
    }
}

// Whatever sends window messages again (the answer to another copy) or may
// take long (a connect) is queued: the sender waits for this to return.
void Saffrel::receiveCopyData(const Win::CopyData& record)
{
    qCDebug(lcWindow) << "Saffrel::receiveCopyData" << record.dwData;
    switch (record.dwData) {
    case kAnotherCopyStarted:
        QTimer::singleShot(0, this, [this] { notifyOtherCopy(kExitRequest); });
        break;
    case kExitRequest:
        QTimer::singleShot(kExitDelayMs, this, &Saffrel::slot_doExit);
        break;
    case kStationRecord: {
        Preset preset;
        if (presetFromStationRecord(record.data, preset))
            playHandedOver(preset);
        break;
    }
    default:
        break;
    }
}

// A file handed over plays as it would dropped.
void Saffrel::playHandedOver(const Preset& preset)
{
    const QString file = preset.currentUrl();
    if (preset.stationName().isEmpty() && QFileInfo::exists(file))
        QTimer::singleShot(0, this, [this, file] { playDroppedItem(file); });
    else
        QCoreApplication::postEvent(this, new EventConnectPreset(preset, 0, false));
}

bool Saffrel::presetFromStationRecord(const QByteArray& data, Preset& preset)
{
    if (data.size() > kStationRecordMaxBytes) {
        qCWarning(lcWindow) << "Saffrel::presetFromStationRecord refused a record of" << data.size() << "bytes";
        return false;
    }
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(data.constData()), data.size() / 2);
    const QStringList fields = text.split(QLatin1Char('|'));
    if (fields.size() < kStationRecordFields)
        return false;
    if (fields.size() - kStationRecordFirstStream > kStationRecordMaxStreams) {
        qCWarning(lcWindow) << "Saffrel::presetFromStationRecord refused a record of"
                            << fields.size() - kStationRecordFirstStream << "streams";
        return false;
    }
    const QString name = fields.at(0);
    preset.setStationName(name == QLatin1String("No Name") ? QString() : name);
    preset.setGenre(fields.at(1));
    preset.setCountry(fields.at(2));
    preset.setLogoUrl(fields.at(3));
    splitLocation(preset);
    QList<PresetStream> streams;
    for (int i = kStationRecordFirstStream; i < fields.size(); ++i) {
        PresetStream stream;
        stream.setUrl(fields.at(i));
        stream.setCurrent(i == kStationRecordFirstStream);
        streams << stream;
    }
    preset.addStreamCopies(streams);
    return true;
}
