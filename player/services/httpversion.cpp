/*
 * Fetches the what's-new page, reads the version in its first heading and compares it with the
 * program's own. A silent check returns at once and is answered through slot_Ready, while a manual
 * one waits in the download dialog. Both meet in parseWhatsNew, which emits signal_NewVersion or
 * calls reportNoNewVersion; that one speaks only when manual is set.
 */
#include "player/services/httpversion.h"

#include "player/storage/appsettings.h"
#include "qtextlib/httpdownloaddlg.h"
#include "qtextlib/messageboxes.h"

#include <QStringList>

namespace {

const QString kHeadingStart = QStringLiteral("<h2>Version");
const QString kHeadingEnd = QStringLiteral("</h2>");
const QString kNewsEnd = QStringLiteral("</div>");
const QString kPageEnd = QStringLiteral("</div></body></html>");

// The text of the first version heading; without one, the page's start up
// to its first heading end.
QString versionText(const QString& page)
{
    // "<h2>Version 1.81</h2>" gives "1.81": the blanks after the word are skipped and the text
    // runs to the heading's end.
    int position = page.indexOf(kHeadingStart, 0, Qt::CaseInsensitive);
    position = position < 0 ? 0 : position + kHeadingStart.length();
    while (position < page.length() && (page.at(position) == QLatin1Char(' ') || page.at(position) == QLatin1Char('\t')))
        ++position;
    const int end = page.indexOf(kHeadingEnd, position, Qt::CaseInsensitive);
    return page.mid(position, end < 0 ? -1 : end - position);
}

QString newsHtml(const QString& page)
{
    const int end = page.indexOf(kNewsEnd, 0, Qt::CaseInsensitive);
    // The cut takes away the first closing div and what follows it, so kPageEnd closes the div,
    // body and html again.
    return page.left(end < 0 ? page.length() : end) + kPageEnd;
}

} // namespace

bool HttpVersion::Number::operator>(const Number& other) const
{
    // The parts compare as numbers, the first difference deciding: 1.100 is newer than 1.80, and
    // 1.80.1 newer than 1.80.
    if (major != other.major)
        return major > other.major;
    if (minor != other.minor)
        return minor > other.minor;
    return build > other.build;
}

HttpVersion::HttpVersion(QObject* parent)
    : QObject(parent)
{
    connect(&http, &QT_EXT::QHttpExt::sig_Finished, this, &HttpVersion::slot_Ready);
}

void HttpVersion::check(bool manualCheck)
{
    // Kept in a member because a silent check's answer arrives after this call has returned.
    manual = manualCheck;
    const QString address = AppSettings::instance().webSiteUrl(kWhatsNewPath);
    if (!manual) {
        http.get(address, false);
        return;
    }
    // A failed request is reported by the dialog itself.
    QT_EXT::HttpDownloadDlg dialog;
    dialog.setHeading(tr("Checking") + QStringLiteral("..."));
    dialog.setPostData(address, QByteArray());
    if (dialog.exec() == QDialog::Accepted)
        parseWhatsNew(dialog.result());
}

void HttpVersion::slot_Ready(const QT_EXT::QHttpExt::httpInfo* record)
{
    // A failed silent check ends here without a word to the user.
    if (!record->error && record->errorText.isEmpty())
        parseWhatsNew(record->text);
}

void HttpVersion::parseWhatsNew(const QString& page)
{
    const QString version = page.isEmpty() ? QString() : versionText(page);
    // Text that is no version reads as 0.0.0, which is never newer, so an unexpected page counts
    // as no new version. So does an equal version.
    if (version.isEmpty() || !(versionNumbers(version) > versionNumbers(kProgramVersion))) {
        reportNoNewVersion();
        return;
    }
    emit signal_NewVersion(version, newsHtml(page), manual);
}

HttpVersion::Number HttpVersion::versionNumbers(const QString& version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    Number number;
    if (parts.size() != 2 && parts.size() != 3)
        return number;
    number.major = parts.at(0).toInt();
    number.minor = parts.at(1).toInt();
    if (parts.size() == 3)
        number.build = parts.at(2).toInt();
    return number;
}

void HttpVersion::reportNoNewVersion()
{
    if (manual)
        QT_EXT::showInformation(tr("No new version found"));
}
