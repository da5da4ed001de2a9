/*
 * Chains two HTTP requests through one slot: start() asks for the address page, the slot hands the
 * address found to askLocation(), and the second reply ends in finishLater(). m_step tells the
 * slot which reply it holds, and m_requestId ties a reply to the request in progress.
 */
#include "bassqt/publiciplookup.h"

#include "bassqt/baseradioapi.h"
#include "bassqt/iplocation.h"

#include <QTimer>

namespace BASS {

PublicIpLookup::PublicIpLookup(QObject* parent)
    : QObject(parent)
{
    connect(&m_http, &QT_EXT::QHttpExt::sig_Finished, this, &PublicIpLookup::slot_requestFinished);
}

void PublicIpLookup::start()
{
    if (isRunning())
        return;
    m_step = AddressStep;
    m_address.clear();
    m_requestId = m_http.get(BaseRadioAPI::publicIpPageUrl(), false);
    if (m_requestId == 0)
        finishLater(QString(), QString());
}

void PublicIpLookup::slot_requestFinished(const QT_EXT::QHttpExt::httpInfo* record)
{
    if (!record || record->id != m_requestId)
        return;
    m_requestId = 0;
    const QString text = record->error ? QString() : record->text;
    if (m_step == AddressStep) {
        // A failed page arrives here as an empty text, and the location step is still entered.
        askLocation(BaseRadioAPI::addressInPublicIpPage(text));
        return;
    }
    IPLocation location;
    if (!record->error)
        location.parse(text);
    finishLater(location.CountryName, location.City);
}

// The location service may know nothing of the address: it stays.
void PublicIpLookup::askLocation(const QString& address)
{
    m_address = address;
    m_step = LocationStep;
    const QString url = BaseRadioAPI::ipLocationUrl(address);
    m_requestId = url.isEmpty() ? 0 : m_http.get(url, false);
    if (m_requestId == 0)
        finishLater(QString(), QString());
}

void PublicIpLookup::finishLater(const QString& country, const QString& city)
{
    // Until this runs isRunning() stays true, so a start() in between does nothing.
    QTimer::singleShot(0, this, [this, country, city] {
        m_step = Idle;
        emit sig_finished(m_address, country, city);
    });
}

} // namespace BASS
