// The status bar's texts, the signed-in user and the window title, and
// the temporary files the window leaves behind.

#include "player/mainwindow/saffrel.h"

#include "player/storage/appsettings.h"
#include "qtextlib/filehelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QUrl>

namespace {

const QString kLinkForm = QStringLiteral(
    "<html><a href=\"http://{URL}\"><span style=\" text-decoration: none; color:#353535;\">{TEXT} </span></a>");
const QString kPlainForm =
    QStringLiteral("<html><span style=\" text-decoration: none; color:#353535;\">{TEXT} </span></html>");
const QString kTempFiles = QStringLiteral("temp_*.*");
const int kIndicatorSize = 16;

} // namespace

void Saffrel::showStatusMessage(const QString& text, int milliseconds)
{
    statusBar->showMessage(text, milliseconds);
}

void Saffrel::showStatusText()
{
    showStatusMessage(m_emptyText, 0);
}

// The name comes from a server and the label opens links: the name is
// escaped and the link is built as a URL, never pasted in as markup.
void Saffrel::updateUserInfo()
{
    m_userInfo = AppSettings::instance().accountUserName();
    setWindowTitle(AppSettings::appTitle());
    const QString name = m_userInfo.toHtmlEscaped();
    QString text;
    if (m_userInfo.contains(QLatin1String("www."))) {
        QString address = m_userInfo;
        address.remove(QStringLiteral("http://"));
        const QUrl url(QStringLiteral("http://") + address, QUrl::TolerantMode);
        const QString encoded = QString::fromUtf8(url.toEncoded()).mid(QStringLiteral("http://").size());
        text = QString(kLinkForm).replace(QLatin1String("{URL}"), encoded.toHtmlEscaped());
        userInfoLabel->setCursor(Qt::PointingHandCursor);
        userInfoLabel->setOpenExternalLinks(true);
    } else {
        text = kPlainForm;
        userInfoLabel->setCursor(Qt::ArrowCursor);
    }
    userInfoLabel->setText(text.replace(QLatin1String("{TEXT}"), name));
}

void Saffrel::updateScrobbleIndicator()
{
    const bool on = AppSettings::instance().GetScrobbleLastFM();
    scrobbleAction->setChecked(on);
    const QString picture = on ? QStringLiteral(":/Saffrel/Resources/lastfm.png")
                               : QStringLiteral(":/Saffrel/Resources/lastfm_disabled.png");
    scrobblingLabel->setPixmap(QPixmap(picture).scaled(kIndicatorSize, kIndicatorSize));
    scrobblingLabel->setToolTip(on ? tr("Scrobbling enabled") : tr("Scrobbling disabled"));
}

// A tag job's cover stays for the tag writer, which may still be writing
// its file; the next run's exit takes any it left.
void Saffrel::deleteTempFiles()
{
    QStringList files;
    QT_EXT::findFiles(files, AppSettings::instance().cacheFolder(), {kTempFiles});
    for (const QString& file : qAsConst(files)) {
        if (!m_tagJobCovers.contains(QFileInfo(file).absoluteFilePath()))
            QFile::remove(file);
    }
}
