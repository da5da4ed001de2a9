// Small texts and dialogs the rest of the window uses: the share text, the
// menu of playing stations, the connection log, the timed question, the
// language file, the user's country, mute and the exit request.

#include "player/mainwindow/saffrel.h"

#include "bassqt/basscpp.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "qtextlib/messageboxes.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QHostAddress>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

namespace {

const int kShareNameLength = 50;
const int kSecondsLimit = 1000;
// The connection log keeps the newest lines only.
const int kConnectionLogLines = 5000;
const QString kEnglishFile = QStringLiteral("English.lng");
const QString kUnknownCountry = QStringLiteral("Unknown");
// The station's name, or the name its server announces when it has none;
// cut to maxLength characters unless 0.
QString displayName(AppStream* stream, int maxLength)
{
    QString name = stream->GetStationConst().GetName();
    if (name.isEmpty())
        name = stream->GetStreamHeaderInfo().GetName();
    return maxLength > 0 ? name.left(maxLength) : name;
}

// An address is what a look-up stores when it finds no country: it is
// looked up again, once a run.
bool needsLookUp(const QString& country, bool force, bool lookedUpThisRun)
{
    return force || country.isEmpty() || country.startsWith(QLatin1String("0."))
        || country == kUnknownCountry || (!lookedUpThisRun && !QHostAddress(country).isNull());
}

} // namespace

QString Saffrel::messengerNowPlayingText()
{
    AppStream* stream = currentStream();
    if (!stream) {
        QT_EXT::showInformation(tr("Nothing playing"));
        return QString();
    }
    QString text = tr("I'm listening to");
    const QString song = stream->GetSongCopy().GetArtistTitle();
    if (!song.isEmpty())
        text += QStringLiteral(" {M} ") + tr("on");
    text += QStringLiteral(" {S}");
    // The song first: a station name holding "{S}" must stay as it is.
    text.replace(QLatin1String("{M}"), song);
    text.replace(QLatin1String("{S}"), displayName(stream, kShareNameLength));
    return text + QLatin1Char(' ') + tr("using") + QStringLiteral(" Velmora 1.80");
}

void Saffrel::updateActiveStationsMenu()
{
    auto* button = qobject_cast<QToolButton*>(mainToolBar->widgetForAction(actionStop_All));
    QMenu* menu = button ? button->menu() : nullptr;
    if (!menu)
        return;
    menu->clear();
    QList<AppStream*> streams;
    m_streamManager.activeStreams(streams, false);
    if (streams.isEmpty()) {
        menu->addAction(tr("Nothing playing"));
        return;
    }
    AppStream* current = currentStream();
    QFont bold = appFont();
    bold.setBold(true);
    for (AppStream* stream : qAsConst(streams)) {
        QString name = stream->GetStreamHeaderInfo().GetName();
        if (name.isEmpty())
            name = displayName(stream, 0);
        QAction* entry = menu->addAction(name);
        entry->setData(qulonglong(quintptr(stream)));
        if (stream == current)
            entry->setFont(bold);
    }
}

void Saffrel::addLogEntry(AppStream* stream, const QString& text)
{
    QString line = QDateTime::currentDateTime().toString() + QStringLiteral(" - ") + text + QStringLiteral(" - ");
    if (stream)
        line += displayName(stream, 0);
    m_connectionLog.append(line);
    while (m_connectionLog.size() > kConnectionLogLines)
        m_connectionLog.removeFirst();
}

void Saffrel::showLoadingStatus()
{
    showStatusMessage(tr("Loading") + QStringLiteral("..."), 2000);
}

int Saffrel::timeoutMilliseconds(int interval)
{
    return interval < kSecondsLimit ? interval * 1000 : interval;
}

int Saffrel::questionWithTimeout(const QString& text, int interval, bool withCancel, int defaultButton,
                                 int timeoutButton)
{
    return QT_EXT::askYesNoTimed(nullptr, text, timeoutMilliseconds(interval), defaultButton, withCancel,
                                 timeoutButton);
}

// The streams stop here, so recordings end whole. Only the video player is
// told: the tag writer's link ends with the process.
void Saffrel::requestExit(bool ask)
{
    if (!confirmStop(ask, QString(), 10))
        return;
    sendPlayerCommand(2, QString(), false);
    m_streamManager.stopAll(false);
    QCoreApplication::exit(0);
}

void Saffrel::setMute(bool mute)
{
    BASS::CBass::SetMute(mute);
    updateMuteButton();
}

void Saffrel::setLanguageFile(const QString& fileName)
{
    m_langFile = fileName;
    AppSettings::instance().SetLangFile(fileName);
}

bool Saffrel::isEnglishLanguage() const
{
    return m_langFile == kEnglishFile;
}

void Saffrel::getUserCountry(QString& country, bool force)
{
    country = AppSettings::instance().GetAppCountry();
    if (!needsLookUp(country, force, m_countryLookedUp))
        return;
    country.clear();
    m_countryLookup.start();
}

void Saffrel::getUserCountry(bool force, QObject* receiver, const std::function<void(const QString&)>& answer)
{
    QString country;
    getUserCountry(country, force);
    if (country.isEmpty())
        m_countryAnswers.append({QPointer<QObject>(receiver), answer});
    else
        answer(country);
}

// The country name, or the address when the place is unknown, is stored
// even when empty. The answers come queued: one may open a dialog.
void Saffrel::slot_countryLookedUp(const QString& ipAddress, const QString& found)
{
    m_countryLookedUp = true;
    QString country = found.isEmpty() ? ipAddress : found;
    AppSettings::instance().SetAppCountry(country);
    if (country.isEmpty())
        country = kUnknownCountry;
    const auto answers = m_countryAnswers;
    m_countryAnswers.clear();
    for (const auto& waiting : answers) {
        if (QObject* receiver = waiting.first.data())
            QTimer::singleShot(0, receiver, [answer = waiting.second, country] { answer(country); });
    }
}

QString Saffrel::appTitleWithCountry()
{
    QString country;
    getUserCountry(country, false);
    QString title = AppSettings::appTitle();
    if (!country.isEmpty())
        title += QStringLiteral(" (") + country + QLatin1Char(')');
    return title;
}

void Saffrel::showNotAvailable()
{
    QT_EXT::showInformation(QStringLiteral("Not available"));
}
