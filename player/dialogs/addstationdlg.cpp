/*
 * Runs the form in which a station and its streams are entered or edited, then saved locally or to
 * the online directory. m_preset holds the station to compare with, and m_streamEntries holds
 * working copies of its streams; the URL rows carry the position of their entry as item data.
 * setStation() fills both, the slots change fields and entries, and saveStation() looks for
 * differences from m_preset and stores them. m_modified notes that something was saved, which
 * slot_Close() passes on through signal_Accepted.
 */
#include "player/dialogs/addstationdlg.h"

#include "bassqt/iplocation.h"
#include "player/dialogs/addstreamdlg.h"
#include "player/dialogs/appwebbrowser.h"
#include "player/dialogs/comboboxcountries.h"
#include "player/dialogs/comboboxgenres.h"
#include "player/dialogs/logolabel.h"
#include "player/music/stationfavorites.h"
#include "player/services/busycursor.h"
#include "player/storage/appsettings.h"
#include "player/storage/clangmanager.h"
#include "player/storage/countryapp.h"
#include "qtextlib/formplacement.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/systemhelpers.h"
#include "qtextlib/widgethelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QWebSettings>

namespace {

// Undefined, AAC, MP3, WMA, OGG, Website.
const QList<int> kOfferedTypes = {0, 3, 1, 2, 4, 10};
// Only codes 1 to 8 may be stored in a stream. Undefined (0) and Website (10) can be chosen in the
// list but are refused by applyStreamFields().
const int kFirstStoredType = 1;
const int kLastStoredType = 8;
const int kMp4Type = 8;
const int kWebsiteType = 10;
const int kVisibleRows = 25;
const char kBusyPicture[] = "wait_blue.gif";

// How an entry came to be or ended. Saving and change detection ask only for Removed; whether a
// stream is new is decided by looking up its id in m_preset, not by Added.
enum EntryState { Loaded = 0, Added = 1, Removed = 3 };

// Returns the widget with its own type, so that creating, naming and placing it fit in one
// assignment to a member.
template <class Widget> Widget* placed(Widget* widget, const char* name, const QRect& place)
{
    return QT_EXT::placedWidget(widget, QLatin1String(name), place);
}

QPushButton* button(QWidget* parent, const QString& text, const char* name, const QRect& place)
{
    QPushButton* pushButton = QT_EXT::namedButton(text, QLatin1String(name), parent);
    pushButton->setGeometry(place);
    // Push buttons in a dialog are auto-default at first, so Enter in a text field would press one
    // of them.
    pushButton->setAutoDefault(false);
    return pushButton;
}

// The captions are named after the fields they stand for.
void boldLabel(QWidget* parent, const QString& text, const QRect& place)
{
    QT_EXT::boldLabel(text, QString(), parent)->setGeometry(place);
}

} // namespace

AddStationDlg::AddStationDlg(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
{
    setObjectName(QStringLiteral("AddStationDlgClass"));
    // Everything after this uses the widgets, connectForm() included, so the form has to be built
    // first.
    buildForm();
    picLogo->clearLogo();
    picLogo->setScaledContents(true);
    lblMessage->clear();
    webView->setStatusLabel(lblStatus);
    // The page only ever shows a picture; no script is needed.
    webView->page()->settings()->setAttribute(QWebSettings::JavascriptEnabled, false);
    connectForm();
    btUpdateOnline->setText(tr("Add &Online"));
    AddStreamDlg::addStreamTypes(cbStreamTypes, kOfferedTypes);
    AppSettings::instance().GetThemeColors(m_colors);
    m_buttonTexts.insert(btUploadLogo->objectName(), btUploadLogo->text());
    lblStatus->clear();
    teName->setFocus();
    cbGenres->load(false);
    // Goes in after load() has filled the list, as the first row, so that a station can be left
    // without a genre. saveNewStation() refuses that choice for a new station.
    cbGenres->insertItem(0, QString());
    cbCountry->load(false);
    // Users who are not directory editors lose the buttons that save to or delete from the online
    // directory and keep the local save.
    if (!AppSettings::isDirectoryEditor()) {
        btDeleteOnline->hide();
        btUpdateOnline->hide();
        btUploadLogo->hide();
    }
}

AddStationDlg::~AddStationDlg() = default;

// Places everything by absolute coordinates in a form 600 wide, so a new or wider widget needs its
// neighbours checked by hand. No tab order is set, so Tab follows the order of creation here;
// moving a line changes it.
void AddStationDlg::buildForm()
{
    setWindowTitle(tr("Add New Station"));
    resize(600, 490);
    setMaximumSize(600, 520);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    boldLabel(this, tr("Name"), QRect(9, 8, 163, 16));
    teName = placed(new QLineEdit(this), "teName", QRect(9, 25, 581, 20));
    boldLabel(this, tr("URL"), QRect(9, 55, 194, 16));
    cbURL = placed(new QComboBox(this), "cbURL", QRect(8, 72, 331, 21));
    // A combo box has a line edit only while it is editable, and several slots use
    // cbURL->lineEdit() without asking.
    cbURL->setEditable(true);
    btLookUpURL = button(this, tr("Look Up"), "btLookUpURL", QRect(340, 70, 71, 24));
    boldLabel(this, tr("Stream Type"), QRect(10, 100, 131, 16));
    cbStreamTypes = placed(new QComboBox(this), "cbStreamTypes", QRect(10, 118, 91, 21));
    teBitrate = placed(new QLineEdit(this), "teBitrate", QRect(110, 119, 50, 20));
    chkMetadata = placed(new QCheckBox(tr("Metadata"), this), "chkMetadata", QRect(10, 148, 171, 20));
    boldLabel(this, tr("Website"), QRect(9, 173, 186, 16));
    teWebSite = placed(new QLineEdit(this), "teWebSite", QRect(9, 190, 281, 20));
    btLookUp = button(this, tr("Look Up"), "btLookUp", QRect(290, 188, 60, 24));
    btOpenWebsite = button(this, tr("Open"), "btOpenWebsite", QRect(350, 188, 61, 24));
    boldLabel(this, tr("Genre"), QRect(9, 214, 171, 16));
    cbGenres = placed(new ComboBoxGenres(this), "cbGenres", QRect(10, 230, 171, 20));
    cbGenres->setMaxVisibleItems(kVisibleRows);
    boldLabel(this, tr("Tags"), QRect(190, 214, 220, 16));
    cbTags = placed(new QComboBox(this), "cbTags", QRect(190, 230, 221, 20));
    cbTags->setEditable(true);
    cbTags->setMaxVisibleItems(kVisibleRows);
    boldLabel(this, tr("Country"), QRect(10, 258, 181, 16));
    cbCountry = placed(new ComboBoxCountries(this), "cbCountry", QRect(9, 274, 231, 22));
    cbCountry->setMaxVisibleItems(kVisibleRows);
    boldLabel(this, tr("City"), QRect(250, 257, 153, 16));
    teCity = placed(new QLineEdit(this), "teCity", QRect(250, 274, 162, 22));
    boldLabel(this, tr("Comment"), QRect(8, 310, 215, 16));
    teComment = placed(new QLineEdit(this), "teComment", QRect(9, 330, 581, 22));
    boldLabel(this, tr("Logo"), QRect(420, 54, 160, 16));
    teLogo = placed(new QLineEdit(this), "teLogo", QRect(420, 72, 150, 22));
    btBrowseLogo = button(this, QStringLiteral("..."), "btBrowseLogo", QRect(570, 71, 22, 23));
    picLogo = placed(new LogoLabel(this), "picLogo", QRect(422, 98, 100, 86));
    btUploadLogo = button(this, tr("Upload"), "btUploadLogo", QRect(530, 100, 65, 25));
    btPasteLogo = button(this, tr("Paste"), "btPasteLogo", QRect(530, 125, 65, 25));
    btSaveLogo = button(this, tr("Save"), "btSaveLogo", QRect(530, 150, 65, 25));
    btAddStream = button(this, tr("Add Stream"), "btAddStream", QRect(420, 188, 171, 31));
    btDeleteStream = button(this, tr("Delete Stream"), "btDeleteStream", QRect(420, 220, 171, 31));
    btTestStream = button(this, tr("Test Stream"), "btTestStream", QRect(420, 253, 171, 31));
    btGetCurrent = button(this, tr("Get Current"), "btGetCurrent", QRect(420, 288, 171, 34));
    webView = placed(new AppWebBrowser(this), "webView", QRect(10, 360, 91, 81));
    webView->setUrl(QUrl(QStringLiteral("about:blank")));
    lblMessage = placed(new QLabel(this), "lblMessage", QRect(110, 360, 481, 61));
    lblMessage->setWordWrap(true);
    lblStatus = placed(new QLabel(this), "lblStatus", QRect(110, 420, 481, 20));
    btAddFav = button(this, tr("Add as Favorite"), "btAddFav", QRect(4, 450, 112, 30));
    btUpdateOnline = button(this, tr("Update Online"), "btUpdateOnline", QRect(120, 450, 115, 30));
    btDeleteOnline = button(this, tr("Delete Online"), "btDeleteOnline", QRect(240, 450, 91, 30));
    btClose = button(this, tr("Close"), "btClose", QRect(420, 450, 170, 30));
}

void AddStationDlg::connectForm()
{
    connect(btClose, &QPushButton::clicked, this, &AddStationDlg::slot_Close);
    connect(btOpenWebsite, &QPushButton::clicked, this, &AddStationDlg::slot_OpenWebsite);
    connect(btUpdateOnline, &QPushButton::clicked, this, &AddStationDlg::slot_UpdateOnline);
    connect(btAddStream, &QPushButton::clicked, this, &AddStationDlg::slot_AddStream);
    connect(btTestStream, &QPushButton::clicked, this, &AddStationDlg::slot_TestStream);
    // The signal has an int and a QString version in Qt 5, so the overload must be named. It also
    // fires when code changes the row, which setStation(), slot_AddStream() and
    // removeCurrentStream() have to reckon with.
    connect(cbURL, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &AddStationDlg::slot_cbURL_IndexChanged);
    connect(btAddFav, &QPushButton::clicked, this, &AddStationDlg::slot_AddFav);
    connect(btGetCurrent, &QPushButton::clicked, this, &AddStationDlg::slot_GetCurrent);
    connect(btLookUp, &QPushButton::clicked, this, &AddStationDlg::slot_LookUp);
    connect(btLookUpURL, &QPushButton::clicked, this, &AddStationDlg::slot_LookUpURL);
    connect(btDeleteOnline, &QPushButton::clicked, this, &AddStationDlg::slot_DeleteOnline);
    connect(btDeleteStream, &QPushButton::clicked, this, &AddStationDlg::slot_DeleteStream);
    // These two keep m_pendingRequests up to date, on which isBusy() relies to block saving and
    // closing.
    connect(&m_api, &BASS::BaseRadioAPI::signal_requestStarted, this, &AddStationDlg::slot_requestStarted);
    connect(&m_api, &BASS::BaseRadioAPI::signal_requestFinished, this, &AddStationDlg::slot_requestFinished);
    connect(btPasteLogo, &QPushButton::clicked, this, &AddStationDlg::slot_PasteLogo);
    connect(btSaveLogo, &QPushButton::clicked, this, &AddStationDlg::slot_SaveLogo);
    connect(btUploadLogo, &QPushButton::clicked, this, &AddStationDlg::slot_UploadLogo);
    connect(btBrowseLogo, &QPushButton::clicked, this, &AddStationDlg::slot_BrowseLogo);
    connect(&m_ftp, &QT_EXT::QFtp::commandFinished, this, &AddStationDlg::slot_ftpCommandFinished);
    connect(&m_ftp, &QT_EXT::QFtp::commandStarted, this, &AddStationDlg::slot_ftpCommandStarted);
    connect(&m_ftp, &QT_EXT::QFtp::dataTransferProgress, this, &AddStationDlg::slot_ftpDataTransferProgress);
    connect(&m_ftp, &QT_EXT::QFtp::stateChanged, this, &AddStationDlg::slot_ftpStateChanged);
    connect(&m_ftp, &QT_EXT::QFtp::done, this, &AddStationDlg::slot_ftpDone);
    connect(&m_ftp, &QT_EXT::QFtp::listInfo, this, &AddStationDlg::slot_ftpListInfo);
    connect(webView, &QT_EXT::WebBrowser::signal_PageLoadStarted, this, &AddStationDlg::slot_PageLoadStarted);
    connect(webView, &QT_EXT::WebBrowser::signal_PageLoadFinished, this, &AddStationDlg::slot_PageLoadFinished);
    connect(webView->pageAction(QWebPage::Reload), &QAction::triggered, this, &AddStationDlg::slot_browserReload);
    connect(webView->pageAction(QWebPage::DownloadImageToDisk), &QAction::triggered, this,
        &AddStationDlg::slot_browserDownloadImageToDisk);
}

// ---- loading -----------------------------------------------------------------

void AddStationDlg::setStation(const Preset* station, bool isNew)
{
    clearMessage();
    // The reset happens before the copy, so station must not point to m_preset itself. A null
    // station leaves the reset preset and so gives an empty form.
    m_preset.init();
    if (station)
        m_preset = *station;
    const bool metadata = m_preset.currentHasMetadata();
    teName->setText(m_preset.stationName());
    btUpdateOnline->setText(!isNew && !m_preset.isExternal() ? tr("Update &Online") : tr("Add &Online"));
    btAddFav->setText(tr("&Save"));
    // Item data are positions in this list, so the list and the URL rows are emptied together; an
    // old row would otherwise point to a wrong entry.
    m_streamEntries.clear();
    {
        const QSignalBlocker blocker(cbURL);
        cbURL->clear();
    }
    for (const Preset::StreamPtr& stream : m_preset.streams()) {
        // The entry must exist before its row: the first row added to an empty box becomes current
        // at once, and slot_cbURL_IndexChanged() then looks the entry up to fill in URL and
        // bitrate. A stream with neither id nor URL gets no row.
        const int index = addStreamEntry(*stream, false);
        if (index >= 0)
            cbURL->addItem(stream->url(), index);
    }
    const int genre = cbGenres->findText(m_preset.firstGenre(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (genre >= 0)
        cbGenres->setCurrentIndex(genre);
    cbTags->setEditText(m_preset.tags());
    selectStreamType(m_preset.currentStreamTypeCode());
    chkMetadata->setChecked(metadata);
    teWebSite->setText(m_preset.website());
    // The preset keeps the English name while the list shows the local one. Without a match
    // findText() gives -1, which leaves no country selected.
    cbCountry->setCurrentIndex(cbCountry->findText(
        CLangManager::instance().countryToLocal(m_preset.country()), Qt::MatchExactly | Qt::MatchCaseSensitive));
    teCity->setText(m_preset.city());
    teComment->setText(m_preset.comment());
    showLogo();
    picLogo->clearLogo();
    // The logo area was just cleared and stays so when the station has no logo or the local
    // picture does not load.
    const QString logo = m_preset.logoPath(false);
    QPixmap picture;
    if (!logo.isEmpty() && picture.load(AppSettings::instance().localLogoPath(logo)))
        picLogo->setPixmap(picture);
    m_isNew = isNew;
    setWindowTitle(isNew ? tr("Add New Station") : tr("Update Station"));
}

// setStation() sets m_isNew by itself but leaves the other flags alone, so traces of the station
// handled before, such as an online deletion, are cleared here.
void AddStationDlg::newStation()
{
    m_isNew = false;
    m_deletedOnline = false;
    m_saveMode = 0;
    m_modified = false;
    m_preset.init();
    const Preset empty = m_preset;
    setStation(&empty, true);
}

void AddStationDlg::setEditingEnabled(bool on)
{
    m_editingEnabled = on;
    for (QWidget* widget : QList<QWidget*>{teName, teWebSite, cbGenres, cbTags, cbCountry, teCity, teComment,
             btUpdateOnline, btAddFav, btClose, btPasteLogo, btUploadLogo, btBrowseLogo})
        widget->setEnabled(on);
    // Testing works the other way round from the rest: it is offered while editing is off.
    btTestStream->setEnabled(!on);
    // Must come before the next line, as lineEdit() is null for a box that is not editable.
    cbURL->setEditable(true);
    cbURL->lineEdit()->clear();
}

// ---- messages and stream fields ----------------------------------------------

void AddStationDlg::showMessage(const QString& text, bool error)
{
    lblMessage->setStyleSheet(error ? m_errorStyle : m_okStyle);
    lblMessage->setText(text);
}

void AddStationDlg::clearMessage()
{
    lblMessage->clear();
}

// Type 8 has no row of its own and is shown as 10, Website. A code that the list lacks falls back
// to 0, Undefined, so the box does not keep the type of the stream shown before.
void AddStationDlg::selectStreamType(int code)
{
    if (code == kMp4Type)
        code = kWebsiteType;
    int index = cbStreamTypes->findData(code);
    if (index < 0)
        index = cbStreamTypes->findData(0);
    if (index >= 0)
        cbStreamTypes->setCurrentIndex(index);
}

// Copies the form's stream fields into stream, or shows a message, moves the focus to the bad
// field and returns false. Type and metadata are written before the bitrate is checked; URL,
// bitrate and id follow only when it passes.
bool AddStationDlg::applyStreamFields(PresetStream& stream)
{
    const int code = cbStreamTypes->currentData().toInt();
    if (code < kFirstStoredType || code > kLastStoredType) {
        showMessage(tr("Invalid Stream Type"), true);
        cbStreamTypes->setFocus();
        return false;
    }
    stream.setStreamTypeCode(code);
    stream.setMetadata(chkMetadata->isChecked());
    // toInt() gives 0 for text that is not a whole number, so an empty field or "128k" is refused
    // just like 0 or -1.
    if (teBitrate->text().toInt() < 1) {
        teBitrate->setFocus();
        showMessage(tr("Invalid Bitrate"), true);
        return false;
    }
    stream.setUrl(cbURL->currentText());
    stream.setBitrate(teBitrate->text());
    stream.ensureStreamId();
    return true;
}

// Goes from row to entry through the item data, because the two numbers drift apart: with rows for
// entries 0, 1 and 2, deleting row 1 leaves a row 1 that carries 2. Gives null for a row without
// an entry.
AddStationDlg::StreamEntryPtr AddStationDlg::streamEntryAt(int index) const
{
    if (index < 0)
        return StreamEntryPtr();
    const QVariant data = cbURL->itemData(index);
    // Text that the user confirms with Enter in an editable box can become a row without data.
    // toInt() would turn that into 0 and pick the first entry, hence the test for validity.
    const int entry = data.isValid() ? data.toInt() : -1;
    return entry >= 0 && entry < m_streamEntries.size() ? m_streamEntries.at(entry) : StreamEntryPtr();
}

AddStationDlg::StreamEntryPtr AddStationDlg::currentStreamEntry() const
{
    return streamEntryAt(cbURL->currentIndex());
}

// Keeps a copy, so edits reach the station only through a save. Returns the entry's position for
// use as item data, or -1 when the stream has neither id nor URL. Deleting a stream only marks its
// entry, which keeps the positions handed out here valid.
int AddStationDlg::addStreamEntry(const PresetStream& stream, bool added)
{
    if (stream.streamId().isEmpty() && stream.url().isEmpty())
        return -1;
    auto entry = StreamEntryPtr::create();
    entry->stream = QSharedPointer<PresetStream>::create(stream);
    entry->state = added ? Added : Loaded;
    m_streamEntries.append(entry);
    return m_streamEntries.size() - 1;
}

bool AddStationDlg::urlExists(const QString& url) const
{
    // Looks at the rows and not at the entry list, so the URL of a deleted stream can be added
    // again. The comparison is exact: a difference in case or a trailing slash makes another URL.
    for (int i = 0; i < cbURL->count(); ++i) {
        const StreamEntryPtr entry = streamEntryAt(i);
        if (entry && entry->stream->url() == url)
            return true;
    }
    return false;
}

void AddStationDlg::slot_cbURL_IndexChanged(int index)
{
    // Null for index -1 and for rows without an entry; the fields then keep what they show.
    const StreamEntryPtr entry = streamEntryAt(index);
    if (!entry)
        return;
    cbURL->setEditText(entry->stream->url());
    teBitrate->setText(entry->stream->bitrate());
    chkMetadata->setChecked(entry->stream->hasMetadata());
    selectStreamType(entry->stream->streamTypeCode());
}

void AddStationDlg::slot_AddStream()
{
    if (!cbURL->lineEdit())
        return;
    const QString url = cbURL->lineEdit()->text();
    if (url.isEmpty() || urlExists(url)) {
        showMessage(url.isEmpty() ? tr("No URL specified") : tr("URL already exists"), true);
        cbURL->setFocus();
        return;
    }
    PresetStream stream;
    // The reason is already on screen, as applyStreamFields() shows its own message.
    if (!applyStreamFields(stream))
        return;
    const int entry = addStreamEntry(stream, true);
    cbURL->addItem(url, entry);
    // The row is found by its item data, since after a deletion the entry's position is no longer
    // its row number.
    cbURL->setCurrentIndex(cbURL->findData(entry));
    showMessage(tr("New stream added"), false);
    cbURL->setFocus();
}

void AddStationDlg::slot_DeleteStream()
{
    teName->setFocus();
    // The last row cannot be deleted, so a station that has streams does not lose all of them
    // here.
    if (cbURL->count() < 2) {
        QT_EXT::showInformation(tr("You cannot delete the last stream"));
        return;
    }
    removeCurrentStream();
}

// The entry stays in the list, marked Removed, because saving needs its id to take the stream out
// of the station. Only the row disappears.
void AddStationDlg::removeCurrentStream()
{
    if (const StreamEntryPtr entry = currentStreamEntry())
        entry->state = Removed;
    const int index = cbURL->currentIndex();
    cbURL->lineEdit()->clear();
    teBitrate->clear();
    chkMetadata->setChecked(false);
    selectStreamType(0);
    // Comes last because it can make a neighbouring row current, whose stream then fills the
    // fields through slot_cbURL_IndexChanged(). Clearing the fields after that would wipe the
    // values of a stream that stays.
    cbURL->removeItem(index);
}

void AddStationDlg::slot_GetCurrent()
{
    teName->setFocus();
    Preset playing;
    // The receiver answers by filling in playing, which is read right after. The connection must
    // therefore be direct; a queued one would answer too late.
    emit signal_GetCurrent(playing);
    if (playing.isEmpty(true)) {
        showMessage(tr("No current stream found"), true);
        return;
    }
    // A new station takes over everything from the playing one. For an existing station only the
    // stream fields below change, and its name, genre and the rest stay.
    if (m_isNew) {
        setStation(&playing, true);
        return;
    }
    const Preset::StreamPtr stream = playing.currentStream();
    // The current row stays the same, so a save writes these values into the selected stream,
    // while Add Stream makes a separate one of them.
    cbURL->lineEdit()->setText(stream->url());
    teBitrate->setText(stream->bitrate());
    selectStreamType(stream->streamTypeCode());
    chkMetadata->setChecked(stream->hasMetadata());
}

void AddStationDlg::slot_TestStream()
{
    QString url = cbURL->lineEdit() ? cbURL->lineEdit()->text() : QString();
    if (url.isEmpty())
        url = cbURL->currentText();
    if (url.isEmpty()) {
        showMessage(tr("No URL found"), true);
        return;
    }
    emit signal_TestStreamURL(url);
    teName->setFocus();
}

// ---- change detection and saving ---------------------------------------------

bool AddStationDlg::stationFieldsChanged() const
{
    // Genre, tags and country count as changed only when they show some text, so an empty box is
    // no change. Name, city, website and comment are compared directly, and emptying one of them
    // is a change.
    const auto changed = [](const QString& text, const QString& stored) { return !text.isEmpty() && text != stored; };
    return teName->text() != m_preset.stationName() || changed(cbGenres->currentText(), m_preset.firstGenre())
        || changed(cbTags->currentText(), m_preset.tags())
        || changed(CLangManager::instance().countryToLocal(cbCountry->currentText()), m_preset.country())
        || teCity->text() != m_preset.city() || teWebSite->text() != m_preset.website()
        || teComment->text() != m_preset.comment();
}

bool AddStationDlg::streamsChanged()
{
    // A removal counts until a save took the stream out of the station.
    for (const StreamEntryPtr& entry : qAsConst(m_streamEntries))
        if (entry->state == Removed && m_preset.findStream(entry->stream->streamId()))
            return true;
    for (int i = 0; i < cbURL->count(); ++i) {
        const StreamEntryPtr entry = streamEntryAt(i);
        if (!entry)
            continue;
        // Typed values are in the form only, so they go into the entry before the comparison.
        // Asking for changes thus alters the current entry and can show a validation message.
        if (i == cbURL->currentIndex())
            applyStreamFields(*entry->stream);
        // No stream with that id in m_preset means that the entry was added since the last save.
        const Preset::StreamPtr original = m_preset.findStream(entry->stream->streamId());
        if (!original || *entry->stream != *original)
            return true;
    }
    return false;
}

bool AddStationDlg::hasChanges()
{
    // The stream check runs only when the station fields are unchanged. Keep it second: unlike the
    // first one it writes to an entry.
    return stationFieldsChanged() || streamsChanged();
}

bool AddStationDlg::isBusy(bool report)
{
    // Either sign is enough: the API's own state, or a request that has started and not yet been
    // reported as finished.
    const bool busy = m_api.isBusy() || !m_pendingRequests.isEmpty();
    if (busy && report)
        showMessage(tr("Update operation currently in progress"), true);
    return busy;
}

bool AddStationDlg::isFieldEmpty(QLineEdit* field)
{
    return field->text().trimmed().isEmpty();
}

// Shows and returns the result of the latest edit made through m_api, true for success. Call it
// right after each request, before another one replaces the result.
bool AddStationDlg::showEditOutcome()
{
    const bool failed = m_api.stationEditFailed();
    showMessage(m_api.lastMessage(), failed);
    return !failed;
}

// Common entry for local and online saves: refuses while a request runs or the name is blank,
// handles the removed streams, then goes on by whether the station is new. False means that a
// check stopped the save; the result of an online request is shown as a message.
bool AddStationDlg::saveStation(bool online)
{
    teName->setFocus();
    if (isBusy(true))
        return false;
    if (isFieldEmpty(teName)) {
        teName->setFocus();
        showMessage(tr("Missing data!"), true);
        return false;
    }
    m_saveMode = online ? kSavedOnline : kSavedLocally;
    for (const StreamEntryPtr& entry : qAsConst(m_streamEntries)) {
        if (entry->state != Removed)
            continue;
        // Online, a stream leaves m_preset only once the server has accepted the deletion. Locally
        // there is nobody to ask and it goes at once.
        if (online) {
            m_api.deleteStream(m_preset.stationId(), *entry->stream);
            if (showEditOutcome()) {
                m_preset.removeStream(entry->stream->streamId());
                m_modified = true;
            }
        } else {
            m_preset.removeStream(entry->stream->streamId());
            showMessage(QStringLiteral("Stream Removed"), false);
            m_modified = true;
        }
    }
    return m_isNew ? saveNewStation(online) : saveEditedStation(online);
}

// All checks come before buildPreset(), which replaces m_preset, so a refused save leaves the
// preset as it was. True means that the checks passed; whether the server accepted the station is
// in m_modified. A local save only prepares m_preset here, and slot_AddFav() stores it.
bool AddStationDlg::saveNewStation(bool online)
{
    if (cbURL->count() == 0) {
        showMessage(QStringLiteral("You must add at least one stream."), true);
        return false;
    }
    if (cbCountry->currentText().isEmpty()) {
        showMessage(QStringLiteral("Country is empty."), true);
        return false;
    }
    if (cbGenres->currentText().isEmpty()) {
        showMessage(QStringLiteral("Genre is empty."), true);
        return false;
    }
    buildPreset();
    if (online) {
        m_api.addStation(m_preset);
        m_modified = showEditOutcome();
    } else {
        m_modified = true;
    }
    return true;
}

void AddStationDlg::buildPreset()
{
    clearMessage();
    // Starts from a fresh preset, so nothing that the form does not hold is carried over from the
    // one before.
    m_preset = Preset();
    m_preset.setStationName(teName->text());
    m_preset.setGenre(cbGenres->currentText());
    m_preset.setTags(cbTags->currentText());
    // Null when no country is selected; the name is then stored as empty.
    const NS_COUNTRIES::CountryApp* country = cbCountry->currentCountry();
    m_preset.setCountry(country ? cbCountry->currentCountryName() : QString());
    m_preset.setCity(teCity->text());
    m_preset.setWebsite(teWebSite->text());
    m_preset.setComment(teComment->text());
    // Each stream is copied, so that later edits of the entry do not reach the preset and hide
    // themselves from streamsChanged().
    for (const StreamEntryPtr& entry : qAsConst(m_streamEntries))
        if (entry->state != Removed)
            m_preset.addStream(Preset::StreamPtr::create(*entry->stream), false);
    // A stream typed into the fields counts even if Add Stream was not pressed, provided that its
    // fields are valid. The id test keeps out one that was already copied from the entries.
    PresetStream typed;
    if (applyStreamFields(typed) && !m_preset.hasStreamId(typed.streamId()))
        m_preset.addStreamCopy(typed, false);
    m_preset.ensureStationId();
}

// Overwrites only the descriptive fields and keeps the station's id and streams, unlike
// buildPreset(), which starts anew. The country goes back from the local name shown in the box to
// the English one that the preset keeps.
void AddStationDlg::takeStationFields()
{
    m_preset.setStationName(teName->text());
    m_preset.setGenre(cbGenres->currentText());
    m_preset.setTags(cbTags->currentText());
    m_preset.setCountry(CLangManager::instance().countryToEnglish(cbCountry->currentText()));
    m_preset.setCity(teCity->text());
    m_preset.setWebsite(teWebSite->text());
    m_preset.setComment(teComment->text());
}

bool AddStationDlg::saveEditedStation(bool online)
{
    if (stationFieldsChanged()) {
        // Must precede the request, which sends m_preset.
        takeStationFields();
        if (online) {
            m_api.updateStation(m_preset);
            m_modified = showEditOutcome();
        } else {
            m_modified = true;
        }
    }
    // Needs the old streams in m_preset to tell changed from new, so it has to run before
    // clearStreams() below.
    saveStreamChanges(online);
    // The flag also covers streams removed by saveStation() and anything saved earlier in this
    // dialog, so the message appears only when none of these happened.
    if (!m_modified) {
        showMessage(tr("No changes found"), false);
        return true;
    }
    // Rebuilds the station's streams from the entries that remain. After a local save this is the
    // step that brings new streams into m_preset, since saveStreamChanges() only sets m_modified
    // for them.
    m_preset.clearStreams(true);
    for (const StreamEntryPtr& entry : qAsConst(m_streamEntries))
        if (entry->state != Removed)
            m_preset.addStream(Preset::StreamPtr::create(*entry->stream), false);
    return true;
}

// Handles the rows one by one. With three rows, one equal to its original is skipped, one with an
// edited bitrate is updated, and one whose id m_preset does not know is added. Removed streams
// have no row and were dealt with in saveStation().
void AddStationDlg::saveStreamChanges(bool online)
{
    for (int i = 0; i < cbURL->count(); ++i) {
        const StreamEntryPtr entry = streamEntryAt(i);
        if (!entry)
            continue;
        PresetStream& stream = *entry->stream;
        if (i == cbURL->currentIndex())
            applyStreamFields(stream);
        const Preset::StreamPtr original = m_preset.findStream(stream.streamId());
        if (original && stream == *original)
            continue;
        if (online) {
            if (original)
                m_api.updateStream(m_preset.stationId(), stream);
            else
                m_api.addStream(m_preset.stationId(), stream);
            // A stream that the server refused is not copied into m_preset here and does not set
            // m_modified; the loop goes on with the next one.
            if (!showEditOutcome())
                continue;
            if (original)
                *original = stream;
            else
                m_preset.addStream(Preset::StreamPtr::create(stream), false);
        } else if (original) {
            *original = stream;
        }
        m_modified = true;
    }
}

// ---- commands ------------------------------------------------------------------

void AddStationDlg::slot_UpdateOnline()
{
    saveStation(true);
}

// Saves locally, stores the station as a favorite and closes. saveStation() also returns true when
// nothing changed, so an unchanged station can still be added.
void AddStationDlg::slot_AddFav()
{
    if (!saveStation(false))
        return;
    // addFavorite() gets a pointer, so it is given a copy and whatever it does to the preset stays
    // out of m_preset.
    Preset copy = m_preset;
    StationFavorites* window = StationFavorites::instance();
    if (window && window->addFavorite(&copy))
        showMessage(tr("Station added locally"), false);
    // Closing compares the form with m_preset, which is why the save has to come first.
    slot_Close();
}

void AddStationDlg::slot_Close()
{
    teName->setFocus();
    // The dialog stays open if the upload check says so or a request is still running;
    // isBusy(true) tells the user about the latter.
    if (abortUpload() || isBusy(true))
        return;
    // Only Yes closes the dialog; No and Cancel both return to the form.
    if (hasChanges()
        && QT_EXT::askYesNoCancel(tr("You have made changes that will be lost. Continue closing?")) != QMessageBox::Yes)
        return;
    m_pendingRequests.clear();
    // The dialog ends as rejected even after successful saves. Callers learn about saved changes
    // from signal_Accepted, not from the result code.
    reject();
    if (m_modified)
        emit signal_Accepted();
}

void AddStationDlg::slot_DeleteOnline()
{
    teName->setFocus();
    if (QT_EXT::askYesNoCancel(tr("This will delete the station from the online database. Continue?"))
        != QMessageBox::Yes)
        return;
    // On success m_modified makes slot_Close() emit signal_Accepted, and m_deletedOnline records
    // that the change was a deletion.
    m_api.deleteStation(m_preset);
    m_modified = showEditOutcome();
    if (m_modified)
        m_deletedOnline = true;
}

void AddStationDlg::slot_OpenWebsite()
{
    if (teWebSite->text().isEmpty()) {
        showMessage(tr("No website entered"), true);
        return;
    }
    QT_EXT::openUrl(teWebSite->text());
    teName->setFocus();
}

void AddStationDlg::slot_LookUp()
{
    // Tested here although lookUpLocation() also refuses empty text, because its message speaks of
    // a URL and not of a website.
    if (teWebSite->text().isEmpty()) {
        showMessage(QStringLiteral("You need to enter a website"), true);
        return;
    }
    teName->setFocus();
    lookUpLocation(teWebSite->text());
}

void AddStationDlg::slot_LookUpURL()
{
    lookUpLocation(cbURL->currentText());
}

void AddStationDlg::lookUpLocation(const QString& text)
{
    if (text.isEmpty()) {
        showMessage(QStringLiteral("You need to enter a URL"), true);
        return;
    }
    teName->setFocus();
    IPLocation location;
    m_api.lookupDomainLocation(text, location);
    // Without a country the lookup counts as failed and the fields keep their values, even if a
    // city was found.
    if (location.CountryName.isEmpty()) {
        showMessage(tr("No Country or City found"), true);
        return;
    }
    for (int i = 0; i < cbCountry->count(); ++i) {
        const NS_COUNTRIES::CountryApp* country = cbCountry->countryAt(i);
        // Compares the country's own name, not the row's text, which is the local name. If no row
        // matches, the selection stays, while city and message are still updated.
        if (country && country->GetName() == location.CountryName) {
            cbCountry->setCurrentIndex(i);
            break;
        }
    }
    // A lookup that finds only the country keeps the city already entered.
    if (!location.City.isEmpty())
        teCity->setText(location.City);
    showMessage(QStringLiteral("Country: ") + location.CountryName + QLatin1Char('\n') + QStringLiteral("City: ")
            + location.City,
        false);
}

void AddStationDlg::slot_requestStarted(int id)
{
    showMessage(tr("Updating..."), false);
    showLogoHtml(AppSettings::instance().htmlFilePath(QLatin1String(kBusyPicture)));
    // The cursor object lives as long as its map entry, until slot_requestFinished() removes it.
    // The test keeps a repeated start for the same id from replacing it.
    if (!m_pendingRequests.contains(id))
        m_pendingRequests.insert(id, QSharedPointer<BusyCursor>::create());
}

void AddStationDlg::slot_requestFinished(int id, bool)
{
    // Clears whatever message is showing, not just the one from the start, so a result has to be
    // shown after this. showLogo() then replaces the busy picture.
    clearMessage();
    showLogo();
    m_pendingRequests.remove(id);
}

void AddStationDlg::slot_EditURL()
{
    // Holding the shared pointer keeps the entry alive while the modal editor works with a plain
    // pointer to its stream.
    const StreamEntryPtr entry = currentStreamEntry();
    if (!entry)
        return;
    AddStreamDlg editor(this);
    editor.setStream(entry->stream.data());
    if (editor.exec() != QDialog::Accepted)
        return;
    *entry->stream = *editor.stream();
    selectStreamType(entry->stream->streamTypeCode());
}

