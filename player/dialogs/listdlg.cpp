#include "player/dialogs/listdlg.h"

#include "player/storage/appsettings.h"
#include "player/storage/serviceaddresses.h"
#include "qtextlib/qttextparse.h"
#include "qtextlib/stringhelpers.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

const QString kTrackUriPrefix = QStringLiteral("spotify:track:");

} // namespace

ListDlg::ListDlg(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
    , lstTracks(new QListWidget(this))
{
    setObjectName(QStringLiteral("ListDlg"));
    resize(400, 300);
    lstTracks->setObjectName(QStringLiteral("lstTracks"));
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstTracks);
    layout->addWidget(buttonBox);
    setButtonBox(buttonBox, lstTracks);
    setWindowTitle(tr("Tracks"));
    connect(&m_http, &QT_EXT::QHttpExt::sig_Finished, this, &ListDlg::slot_lookupFinished);
}

QString ListDlg::trackUri(const QString& link)
{
    const int uri = link.indexOf(kTrackUriPrefix);
    if (uri >= 0)
        return link.mid(uri);
    const QString webPath = kSpotifyWebDomain + QStringLiteral("/track/");
    const int web = link.indexOf(webPath);
    if (web < 0)
        return QString();
    const QString id = link.mid(web + webPath.size()).section(QRegularExpression(QStringLiteral("[?#/]")), 0, 0);
    return id.isEmpty() ? QString() : kTrackUriPrefix + id;
}

QString ListDlg::trackTextOfReply(const QString& reply)
{
    QT_EXT::QtTextParse parse(reply);
    const QString title = parse.getTagText(QStringLiteral("name"));
    const QString artist = parse.getTagText(QStringLiteral("name"));
    if (title.isEmpty())
        return QString();
    return artist.isEmpty() ? title : artist + QStringLiteral(" - ") + title;
}

// A row stands for each link until its answer names the track.
void ListDlg::lookUpSpotifyTracks(const QString& text)
{
    const QString lookup = AppSettings::instance().spotifyLookupUrl();
    const QStringList links = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString& link : links) {
        const QString uri = trackUri(link);
        if (uri.isEmpty())
            continue;
        auto* row = new QListWidgetItem(uri, lstTracks);
        row->setFlags(row->flags() & ~Qt::ItemIsUserCheckable);
        const int id = m_http.get(lookup + QT_EXT::percentEncode(uri), false);
        if (id != 0)
            m_pending.insert(id, row);
    }
}

void ListDlg::slot_lookupFinished(const QT_EXT::QHttpExt::httpInfo* record)
{
    QListWidgetItem* row = record ? m_pending.take(record->id) : nullptr;
    if (!row)
        return;
    const QString track = record->error ? QString() : trackTextOfReply(record->text);
    if (track.isEmpty()) {
        delete row;
        return;
    }
    row->setText(track);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(Qt::Checked);
}

QStringList ListDlg::checkedTexts() const
{
    QStringList texts;
    for (int index = 0; index < lstTracks->count(); ++index) {
        const QListWidgetItem* row = lstTracks->item(index);
        if ((row->flags() & Qt::ItemIsUserCheckable) && row->checkState() == Qt::Checked)
            texts.append(row->text());
    }
    return texts;
}
