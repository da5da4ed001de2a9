/*
 * Looks up track links one at a time over HTTP and lets the user copy or save the rows that stay
 * ticked. lookUpSpotifyTracks fills the list, and a timer leads to slot_Start, which turns each
 * ticked row's link into a request address and queues the row. requestNext sends the first in the
 * queue, and slot_httpFinished takes the reply and calls requestNext again until the queue is
 * empty. A row's user data changes on the way: first the link, then the request address, then the
 * text to copy.
 */
#include "player/dialogs/listdlg.h"

#include "platform/win/savefile.h"
#include "player/dialogs/formgrid.h"
#include "player/storage/appsettings.h"
#include "player/storage/serviceaddresses.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/stringhelpers.h"
#include "qtextlib/timetexts.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QXmlStreamReader>

namespace {

const QString kTrackUriPrefix = QStringLiteral("spotify:track:");
const int kButtonWidth = 120;
const int kStartDelayMs = 100;

// What the service tells of one track: the first three names of the reply
// are its title, its artist's and its album's, and its length is in
// seconds. A reply cut short keeps what came before the cut.
struct ReplyTrack
{
    explicit ReplyTrack(const QString& reply)
    {
        QStringList names;
        QString length;
        QXmlStreamReader xml(reply);
        // Broken XML ends the loop through Invalid, a complete document through atEnd(); in both
        // cases the names gathered so far are used below.
        while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
            if (!xml.isStartElement())
                continue;
            // The names are told apart by their order in the document alone. IncludeChildElements
            // matters because readElementText would otherwise raise an error at a nested element
            // and end the reading.
            if (xml.name() == QLatin1String("name") && names.size() < 3)
                names << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            else if (xml.name() == QLatin1String("length") && length.isEmpty())
                length = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
        // value() gives an empty string past the end, so a reply with two names simply has no
        // album.
        title = names.value(0);
        artist = names.value(1);
        album = names.value(2);
        // Fractions are cut off: "215.9" becomes 215. A missing or unreadable length becomes 0.
        seconds = int(length.toDouble());
    }

    QString artistTitle() const { return artist + QStringLiteral(" - ") + title; }

    QString title;
    QString artist;
    QString album;
    int seconds = 0;
};

bool isChecked(const QListWidgetItem* row)
{
    return (row->flags() & Qt::ItemIsUserCheckable) && row->checkState() == Qt::Checked;
}

QPushButton* wideButton(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumWidth(kButtonWidth);
    return button;
}

} // namespace

ListDlg::ListDlg(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
    , lwItems(new QListWidget(this))
{
    setObjectName(QStringLiteral("ListDlg"));
    resize(666, 361);
    lwItems->setObjectName(QStringLiteral("lwItems"));
    QPushButton* btCopy = wideButton(tr("Copy"), "btCopy", this);
    QPushButton* btSave = wideButton(tr("Save as playlist"), "btSave", this);
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    auto* grid = newFormGrid(this);
    grid->addWidget(lwItems, 0, 0, 1, 3);
    grid->addWidget(btCopy, 1, 0);
    grid->addWidget(btSave, 1, 1);
    grid->addWidget(buttonBox, 1, 2);
    setButtonBox(buttonBox, nullptr);
    setWindowTitle(tr("Items"));
    connect(&m_http, &QT_EXT::QHttpExt::sig_Finished, this, &ListDlg::slot_httpFinished);
    connect(btCopy, &QPushButton::clicked, this, &ListDlg::slot_Copy);
    connect(btSave, &QPushButton::clicked, this, &ListDlg::slot_Save);
}

// The id ends where the link's query, anchor, path or line goes on.
QString ListDlg::trackUri(const QString& link)
{
    const QString webPath = kSpotifyWebDomain + QStringLiteral("/track/");
    // The URI form is tried before the web form, and both end as a URI: a web link ending in
    // "/track/abc?x=1" gives "spotify:track:abc". When a prefix is found with no id after it, the
    // answer is empty at once.
    for (const QString& before : {kTrackUriPrefix, webPath}) {
        const int at = link.indexOf(before);
        if (at < 0)
            continue;
        const QString id = link.mid(at + before.size()).section(QRegularExpression(QStringLiteral("[?#/\\s]")), 0, 0);
        return id.isEmpty() ? QString() : kTrackUriPrefix + id;
    }
    return QString();
}

QString ListDlg::trackTextOfReply(const QString& reply)
{
    const ReplyTrack track(reply);
    if (track.title.isEmpty())
        return QString();
    // A title alone is enough here, while showReply wants the artist as well.
    return track.artist.isEmpty() ? track.title : track.artistTitle();
}

// Lines when the text has them, else words; an empty part keeps its place
// as a row without a box.
void ListDlg::lookUpSpotifyTracks(const QString& text)
{
    // With lines present, spaces no longer separate: "a b\nc" gives the parts "a b" and "c".
    const QChar separator = text.indexOf(QLatin1Char('\n')) > 0 ? QLatin1Char('\n') : QLatin1Char(' ');
    const QStringList parts = text.split(separator);
    for (int i = 0; i < parts.size(); ++i) {
        // Giving the list as parent appends the row and makes the list its owner.
        auto* row = new QListWidgetItem(lwItems);
        if (parts.at(i).isEmpty()) {
            row->setFlags(row->flags() & ~Qt::ItemIsUserCheckable);
            continue;
        }
        // The number is the part's position, with empty parts counted: after one part and an empty
        // one comes "Spotify track 3".
        row->setText(tr("Spotify track %1").arg(i + 1));
        row->setData(Qt::UserRole, parts.at(i));
        row->setCheckState(Qt::Checked);
    }
    // The lookups start later from the event loop, not within this call. Rows unticked before then
    // are skipped by slot_Start.
    QTimer::singleShot(kStartDelayMs, this, &ListDlg::slot_Start);
}

// Only the id comes from outside: it goes into the address encoded.
void ListDlg::slot_Start()
{
    m_pending.clear();
    const QString lookup = AppSettings::instance().spotifyLookupUrl();
    for (int index = 0; index < lwItems->count(); ++index) {
        QListWidgetItem* row = lwItems->item(index);
        if (!isChecked(row))
            continue;
        const QString uri = trackUri(row->data(Qt::UserRole).toString());
        if (uri.isEmpty()) {
            finishRow(row, tr("Nothing found"));
            continue;
        }
        // The link gives way to the request address, which requestNext reads back. For the id
        // "abc" it is the lookup address followed by "spotify:track:abc"; the prefix itself is not
        // encoded.
        row->setData(Qt::UserRole, lookup + kTrackUriPrefix + QT_EXT::percentEncode(uri.mid(kTrackUriPrefix.size())));
        // m_pending and m_requests hold plain pointers to rows the list owns, so a row must stay
        // in the list until its lookup is over.
        m_pending.append(row);
    }
    requestNext();
}

void ListDlg::requestNext()
{
    // Goes round again only when a request could not be started (id 0). One that starts ends the
    // loop, and its reply continues the queue, so the queue has one request under way at a time.
    while (!m_pending.isEmpty()) {
        QListWidgetItem* row = m_pending.takeFirst();
        row->setText(tr("Working") + QStringLiteral("..."));
        const int id = m_http.get(row->data(Qt::UserRole).toString(), false);
        if (id != 0) {
            m_requests.insert(id, row);
            return;
        }
        finishRow(row, tr("Failed to download station information."));
    }
}

void ListDlg::slot_httpFinished(const QT_EXT::QHttpExt::httpInfo* record)
{
    // take() also removes the entry, so each request is answered once. An unknown id gives null
    // and is ignored without moving the queue on.
    QListWidgetItem* row = m_requests.take(record->id);
    if (!row)
        return;
    if (record->error)
        finishRow(row, tr("Failed to download station information."));
    else
        showReply(row, record->text);
    // Needed after a failure too, or the rows still waiting would never be requested.
    requestNext();
}

// A failed row is neither copied, saved nor taken.
void ListDlg::finishRow(QListWidgetItem* row, const QString& text)
{
    row->setText(text);
    // The missing tick is what keeps the row out of checkedRows.
    row->setCheckState(Qt::Unchecked);
}

void ListDlg::showReply(QListWidgetItem* row, const QString& reply)
{
    const ReplyTrack track(reply);
    if (track.artist.isEmpty() || track.title.isEmpty()) {
        finishRow(row, tr("Nothing found"));
        return;
    }
    QString data = track.artistTitle();
    QString duration;
    QT_EXT::secondsToTimeText(track.seconds, duration);
    // The parts are separated by tabs: artist and title, duration, album. An empty part is dropped
    // together with its tab, so without a duration the album comes second.
    for (const QString& part : {duration, track.album}) {
        if (!part.isEmpty())
            data += QLatin1Char('\t') + part;
    }
    row->setText(track.artistTitle());
    // The list shows only artist and title; duration and album live in the user data, which is
    // what Copy takes.
    row->setData(Qt::UserRole, data);
}

QString ListDlg::checkedTexts() const
{
    return checkedRows(Qt::DisplayRole);
}

QString ListDlg::checkedData() const
{
    return checkedRows(Qt::UserRole);
}

// Shared by both readers: Save takes the displayed text, Copy the user data. Every ticked row ends
// with a line break, the last one too, and with no row ticked the result is empty.
QString ListDlg::checkedRows(int role) const
{
    QString rows;
    for (int index = 0; index < lwItems->count(); ++index) {
        const QListWidgetItem* row = lwItems->item(index);
        if (isChecked(row))
            rows += row->data(role).toString() + QLatin1Char('\n');
    }
    return rows;
}

void ListDlg::slot_Copy()
{
    QApplication::clipboard()->setText(checkedData());
}

// The new playlist replaces the old file only once it is written whole;
// the question for an existing file is this dialog's own.
void ListDlg::slot_Save()
{
    const QString name = QT_EXT::getSaveFileName(this, tr("Save"), AppSettings::instance().playlistsFolder(),
                                                 QStringLiteral("(Text Files) *.txt"), nullptr,
                                                 QStringLiteral("txt"), QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty())
        return;
    QByteArray content;
    if (QFile::exists(name)) {
        // Yes puts the old content in front of the new rows, No leaves content empty so that the
        // file is replaced, and Cancel writes nothing.
        const int answer = QT_EXT::askYesNoCancel(tr("Do you wish to add to the playlist?"), nullptr, this);
        if (answer == QMessageBox::Cancel)
            return;
        QFile old(name);
        if (answer == QMessageBox::Yes) {
            // An old file that can't be read ends the save here; going on would replace it with
            // the new rows alone.
            if (!old.open(QIODevice::ReadOnly)) {
                reportSaveFailure(name, old.errorString());
                return;
            }
            content = old.readAll();
        }
    }
    QString error;
    if (!Win::saveFileWhole(name, content + checkedTexts().toUtf8(), &error, QIODevice::WriteOnly | QIODevice::Text))
        reportSaveFailure(name, error);
}

void ListDlg::reportSaveFailure(const QString& name, const QString& reason)
{
    QT_EXT::showInformation(tr("Failed to save ") + name + QStringLiteral(" - ") + reason, nullptr, this);
}
