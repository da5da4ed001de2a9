/*
 * Turns the navigation requests of an unseen page into signals. The web engine asks
 * acceptNavigationRequest before it loads an address; returning false stops the load after the
 * address went out through signal_newWindow. Content the engine cannot show goes to
 * slot_unsupportedContent, which displays its address and headers.
 */
#include "player/dialogs/newwindowbrowserpage.h"

#include "qtextlib/messageboxes.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

const QString kBlankPage = QStringLiteral("about:blank");

} // namespace

NewWindowBrowserPage::NewWindowBrowserPage(QObject* parent)
    : QWebPage(parent)
{
    // Without this the engine does not emit unsupportedContent, and the slot would not run.
    setForwardUnsupportedContent(true);
    connect(this, &QWebPage::unsupportedContent, this, &NewWindowBrowserPage::slot_unsupportedContent);
}

// Only the blank page itself loads: an address that merely holds its
// name would load unseen in a window nobody sees.
bool NewWindowBrowserPage::acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request,
                                                   NavigationType type)
{
    const QString address = request.url().toString();
    if (address != kBlankPage) {
        emit signal_newWindow(address);
        return false;
    }
    return QWebPage::acceptNavigationRequest(frame, request, type);
}

void NewWindowBrowserPage::slot_unsupportedContent(QNetworkReply* reply)
{
    if (!reply)
        return;
    QT_EXT::showPlainInformation(reply->url().toString());
    QString headers;
    // Each header becomes one line of the form name=value.
    for (const QNetworkReply::RawHeaderPair& header : reply->rawHeaderPairs())
        headers += QString::fromUtf8(header.first) + QLatin1Char('=') + QString::fromUtf8(header.second)
                   + QLatin1Char('\n');
    QT_EXT::showPlainInformation(headers);
}
