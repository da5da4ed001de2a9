/*
 * Builds and runs the form on which a station's record is created or edited. setPreset assigns the
 * station to m_preset and spreads it over the widgets. Adding or deleting a stream and setting the
 * recording format change m_preset at once, while the text fields, volume and chosen stream are
 * read back only when OK passes its checks. Entries made from m_preset's streams carry the stream
 * object's address as item data, which ties entry and stream together even when the text is
 * edited. OK may take two runs: with no stream type known a probe is started, and its answer
 * enters slot_Accepted again.
 */
#include "player/panes/stationproperties.h"

#include "bassqt/iplocation.h"
#include "bassqt/station.h"
#include "platform/win/savefile.h"
#include "player/dialogs/comboboxcountries.h"
#include "player/dialogs/comboboxcountrystates.h"
#include "player/dialogs/comboboxgenres.h"
#include "player/dialogs/labelbold.h"
#include "player/playback/recordingformatdlg.h"
#include "player/services/brontalradioapi.h"
#include "player/storage/appsettings.h"
#include "player/storage/clangmanager.h"
#include "player/storage/presetcache.h"
#include "qtextlib/formplacement.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/picturereader.h"
#include "qtextlib/stringhelpers.h"
#include "qtextlib/widgethelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

const QSize kDialogSize(592, 553);
const int kStationMaxVolume = 100;
const int kPropertiesVisibleRows = 20;
// Codes 1 to 8 count as a real type and 0 as none. The range is wider than the offered list, which
// ends at 4: a stored 7 is a type, yet has no entry to select.
const int kPropertiesFirstStoredType = 1;
const int kPropertiesLastStoredType = 8;
const int kTypeProbeTimeoutMs = 5000;
// Undefined, AAC, MP3, WMA, OGG.
const QList<int> kPropertiesOfferedTypes = {0, 3, 1, 2, 4};
const QString kDefaultLogo = QStringLiteral(":/Saffrel/Resources/RadioStation.png");
// The selector aims at the QLineEdit inside an editable combo box, so only the edit text turns
// red.
const QString kRedText = QStringLiteral("QLineEdit { color: red; }");

using QT_EXT::placedWidget;

void caption(const QString& text, const char* name, QWidget* parent, const QRect& place)
{
    (new LabelBold(text, QLatin1String(name), parent))->setGeometry(place);
}

// The address serves as an identity for findData and streamOfEntry and is not dereferenced. It
// keeps no stream alive; the shared pointers in m_preset do that.
QVariant streamData(const Preset::StreamPtr& stream)
{
    // quintptr takes the pointer at its own size, then quint64 widens it to a type QVariant stores
    // and compares by value. A null stream gives 0, which streamOfEntry reads as no stream.
    return QVariant::fromValue(quint64(quintptr(stream.data())));
}

} // namespace

// buildForm has to come first, since it creates the widgets that the later steps reach through
// members. In view-only mode the OK button is disabled and the country, state and genre lists are
// not loaded.
StationProperties::StationProperties(QWidget* parent, bool viewOnly)
    : QDialog(parent)
    , m_viewOnly(viewOnly)
{
    setObjectName(QStringLiteral("StationPropertiesClass"));
    buildForm();
    lblHelp->clear();
    lblHeading->clear();
    connectForm();
    fillStreamTypes();
    QT_EXT::appendEllipsis(btRecordingFormat);
    lblLogo->clear();
    sbVolume->setRange(0, kStationMaxVolume);
    setWindowTitle(tr("New Station"));
    setWindowIcon(QIcon(QStringLiteral(":/Saffrel/Resources/RadioStation.ico")));
    cbURL->setEditable(true);
    if (m_viewOnly) {
        buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    } else {
        cbCountries->load(true);
        cbStates->load(true);
        cbGenres->load(true);
    }
    // The label stretches the picture to its 64 by 64 square for display only; pixmap() still
    // returns it at full size, so slot_Accepted saves the unscaled logo.
    lblLogo->setScaledContents(true);
}

// The places are fixed pixels, which is why the dialog's size is fixed too. The frame is 801 wide
// in a dialog of 592, so its right edge is cut off and it reads as a band across the top.
void StationProperties::buildForm()
{
    setFixedSize(kDialogSize);
    auto* frame = placedWidget(new QFrame(this), QStringLiteral("frame"), QRect(0, 0, 801, 81));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setStyleSheet(QStringLiteral("background-color: lightsteelblue;"));
    lblLogo = placedWidget(new QLabel(frame), QStringLiteral("lblLogo"), QRect(10, 10, 64, 64));
    lblHeading = placedWidget(new QLabel(frame), QStringLiteral("lblHeading"), QRect(100, 10, 441, 60));
    QFont headingFont = lblHeading->font();
    headingFont.setPointSize(11);
    headingFont.setBold(true);
    lblHeading->setFont(headingFont);

    auto* group = placedWidget(new QGroupBox(this), QStringLiteral("gbMain"), QRect(10, 90, 571, 331));
    buildMainGroup(group);

    btGetCurrent = placedWidget(
        new QPushButton(tr("Get Current Station"), this), QStringLiteral("btGetCurrent"), QRect(10, 430, 211, 26));
    btRecordingFormat = placedWidget(new QPushButton(tr("Set Recording Format"), this),
        QStringLiteral("btRecordingFormat"), QRect(230, 430, 220, 26));
    btPasteLogo = placedWidget(
        new QPushButton(tr("Paste Logo"), this), QStringLiteral("btPasteLogo"), QRect(460, 430, 120, 26));
    lblHelp = placedWidget(new QLabel(this), QStringLiteral("lblHelp"), QRect(10, 470, 581, 31));
    lblHelp->setStyleSheet(QStringLiteral("color: rgb(0, 85, 255);"));
    QT_EXT::sunkenLine(QStringLiteral("line"), this)->setGeometry(0, 510, 601, 16);
    buttonBox = placedWidget(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this),
        QStringLiteral("buttonBox"), QRect(10, 524, 571, 23));
    // Runs last because the order names widgets from both the dialog and the group, and each must
    // exist by then.
    setTabOrders();
}

// Places are relative to the group, not to the dialog. Each widget's parent owns it, so the
// members are plain pointers with nothing to delete.
void StationProperties::buildMainGroup(QGroupBox* group)
{
    caption(tr("Station Name"), "label", group, QRect(10, 11, 321, 16));
    teStationName = placedWidget(new QLineEdit(group), QStringLiteral("teStationName"), QRect(10, 30, 321, 20));
    caption(tr("Country"), "label_2", group, QRect(10, 56, 151, 16));
    cbCountries = placedWidget(new ComboBoxCountries(group), QStringLiteral("cbCountries"), QRect(10, 75, 151, 22));
    caption(tr("Genre"), "label_3", group, QRect(10, 101, 151, 16));
    cbGenres = placedWidget(new ComboBoxGenres(group), QStringLiteral("cbGenres"), QRect(10, 120, 151, 22));
    caption(tr("Website"), "label_5", group, QRect(10, 150, 321, 16));
    teWebsite = placedWidget(new QLineEdit(group), QStringLiteral("teWebsite"), QRect(10, 170, 321, 20));
    caption(tr("Comment"), "label_8", group, QRect(10, 201, 551, 16));
    teComment = placedWidget(new QLineEdit(group), QStringLiteral("teComment"), QRect(10, 220, 551, 20));
    caption(tr("URL"), "label_4", group, QRect(10, 250, 551, 16));
    cbURL = placedWidget(new QComboBox(group), QStringLiteral("cbURL"), QRect(10, 270, 551, 22));
    btDeleteStream = placedWidget(
        new QPushButton(tr("Delete Stream"), group), QStringLiteral("btDeleteStream"), QRect(10, 300, 141, 24));
    btAddStream = placedWidget(
        new QPushButton(tr("Add Stream"), group), QStringLiteral("btAddStream"), QRect(160, 300, 151, 24));
    btLookUp = placedWidget(
        new QPushButton(tr("Look Up Country"), group), QStringLiteral("btLookUp"), QRect(320, 300, 151, 24));
    caption(tr("State"), "label_7", group, QRect(170, 56, 161, 16));
    cbStates = placedWidget(new ComboBoxCountryStates(group), QStringLiteral("cbStates"), QRect(170, 74, 161, 22));
    caption(tr("Tags"), "label_6", group, QRect(170, 101, 161, 16));
    teTags = placedWidget(new QLineEdit(group), QStringLiteral("teTags"), QRect(170, 120, 161, 20));
    placedWidget(new QLabel(tr("Folder"), group), QStringLiteral("lblFolder"), QRect(350, 11, 211, 16));
    cbFolders = placedWidget(new QComboBox(group), QStringLiteral("cbFolders"), QRect(350, 30, 211, 22));
    placedWidget(new QLabel(tr("Bitrate"), group), QStringLiteral("lblBitrate"), QRect(350, 56, 48, 16));
    teBitrate = placedWidget(new QLineEdit(group), QStringLiteral("teBitrate"), QRect(350, 74, 48, 20));
    placedWidget(new QLabel(tr("Volume"), group), QStringLiteral("lblVolume"), QRect(350, 100, 48, 16));
    sbVolume = placedWidget(new QSpinBox(group), QStringLiteral("sbVolume"), QRect(350, 120, 48, 22));
    placedWidget(new QLabel(tr("Stream type"), group), QStringLiteral("lblStreamType"), QRect(350, 150, 69, 16));
    cbStreamTypes = placedWidget(new QComboBox(group), QStringLiteral("cbStreamTypes"), QRect(350, 170, 69, 22));
    chkMetaData = placedWidget(
        new QCheckBox(tr("Sends track information"), group), QStringLiteral("chkMetaData"), QRect(350, 200, 211, 20));
    QFont bold = chkMetaData->font();
    bold.setBold(true);
    chkMetaData->setFont(bold);

    cbFolders->setEditable(true);
    // The casts give the braced list a single element type, which the loop needs to deduce it from
    // three different classes.
    for (QComboBox* combo :
        {static_cast<QComboBox*>(cbCountries), static_cast<QComboBox*>(cbGenres), static_cast<QComboBox*>(cbStates)}) {
        combo->setEditable(true);
        combo->setMaxVisibleItems(kPropertiesVisibleRows);
    }
}

// Links each widget to the one before it: the 20 entries make 19 pairs, the first being
// teStationName to cbFolders. A new input field needs its place in this list, or Tab reaches it
// out of turn.
void StationProperties::setTabOrders()
{
    const QList<QWidget*> order = {teStationName, cbFolders, cbCountries, cbStates, teBitrate, cbGenres, teTags,
        sbVolume, teWebsite, cbStreamTypes, chkMetaData, teComment, cbURL, btDeleteStream, btAddStream, btLookUp,
        btGetCurrent, btRecordingFormat, buttonBox, btPasteLogo};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void StationProperties::connectForm()
{
    connect(buttonBox, &QDialogButtonBox::accepted, this, &StationProperties::slot_Accepted);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The probe answers after slot_Accepted has returned, so its result comes back through this
    // connection.
    connect(&m_typeProbe, &StreamTypeProbe::signal_found, this, &StationProperties::slot_streamTypeFound);
    connect(btGetCurrent, &QPushButton::clicked, this, &StationProperties::slot_getCurrent);
    connect(btLookUp, &QPushButton::clicked, this, &StationProperties::slot_lookUpCountry);
    connect(btRecordingFormat, &QPushButton::clicked, this, &StationProperties::slot_setRecordingFormat);
    connect(btPasteLogo, &QPushButton::clicked, this, &StationProperties::slot_pasteLogo);
    connect(btDeleteStream, &QPushButton::clicked, this, &StationProperties::slot_deleteStream);
    connect(btAddStream, &QPushButton::clicked, this, &StationProperties::slot_addStream);
    // The index is turned into the entry's text because the slot looks streams up by address text.
    // Index -1, sent when the list empties, gives an empty text.
    connect(cbURL, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        [this](int index) { slot_urlCurrentIndexChanged(cbURL->itemText(index)); });
    connect(cbCountries, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &StationProperties::slot_countryCurrentIndexChanged);
}

// The code is kept as item data because rows and codes differ: code 3 sits in row 1, so
// findData(3) returns 1 and currentData() there gives 3 back. Reading the row as a code would
// store the wrong type.
void StationProperties::fillStreamTypes()
{
    for (int code : kPropertiesOfferedTypes) {
        if (code == 0)
            cbStreamTypes->addItem(tr("Undefined"), code);
        else
            cbStreamTypes->addItem(Preset::streamTypeIcon(code), BASS::Station::StreamTypeToString(code), code);
    }
}

// Shows a station in place of whatever the form held; null leaves the form untouched. The pointer
// itself is not kept, so slot_getCurrent can pass a local record.
void StationProperties::setPreset(const Preset* station)
{
    if (!station)
        return;
    m_preset = *station;
    lblHeading->setText(m_preset.stationName());
    cbFolders->clear();
    cbFolders->addItems(PresetCache::folders());
    teStationName->setText(m_preset.stationName());
    cbFolders->setEditText(m_preset.folder());
    cbCountries->selectCountry(m_preset.country());
    // The state has to follow the country: a change of country index runs
    // slot_countryCurrentIndexChanged, which refills the states and clears their edit text.
    cbStates->selectState(m_preset.countryState());
    cbGenres->selectGenre(m_preset.genre());
    teTags->setText(m_preset.tags());
    teBitrate->setText(m_preset.currentBitrate());

    {
        // Without the blocker, clearing and the first added entry would each run
        // slot_urlCurrentIndexChanged while the list is only half built.
        const QSignalBlocker blocker(cbURL);
        cbURL->clear();
        for (const Preset::StreamPtr& stream : m_preset.streams())
            addUrlEntry(stream);
    }
    const Preset::StreamPtr current = m_preset.currentStream();
    const int index = current ? cbURL->findText(current->url(), Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
    // The current stream's entry is chosen, or the first one when there is no current stream or
    // its address is not listed. On an empty list Qt turns index 0 into no selection.
    cbURL->setCurrentIndex(index >= 0 ? index : 0);
    teWebsite->setText(m_preset.website());
    teComment->setText(m_preset.comment());

    QPixmap logo = m_preset.logo();
    const QString logoPath = m_preset.logoPath(true);
    // The record's own picture comes first, then the file its logo path names, then the built-in
    // picture. The flag remembers the last case, so that OK does not save the built-in picture as
    // this station's logo.
    if (logo.isNull() && !logoPath.isEmpty())
        logo = QT_EXT::PictureReader::pixmapFromFile(logoPath);
    m_defaultLogoShown = logo.isNull();
    if (m_defaultLogoShown)
        logo.load(kDefaultLogo);
    lblLogo->setPixmap(logo);

    // Called directly because the index may not have changed above: the first entry is already
    // current after filling, and selecting it again sends no signal.
    showStreamFields(current);
    // A negative volume lies outside the spin box's range of 0 to 100 and is not shown.
    if (m_preset.volume() >= 0)
        sbVolume->setValue(m_preset.volume());
    setWindowTitle(tr("Station Properties"));
}

void StationProperties::addUrlEntry(const Preset::StreamPtr& stream)
{
    cbURL->addItem(Preset::streamTypeIcon(stream->streamTypeCode()), stream->url(), streamData(stream));
}

// Finds the stream behind an entry by comparing addresses, so a stale address simply matches
// nothing. The result is null for index -1, whose data reads as 0, and for an entry without data,
// such as one the combo box inserted from typed text.
Preset::StreamPtr StationProperties::streamOfEntry(int index) const
{
    const quintptr address = quintptr(cbURL->itemData(index).toULongLong());
    if (index < 0 || address == 0)
        return Preset::StreamPtr();
    for (const Preset::StreamPtr& stream : m_preset.streams())
        if (quintptr(stream.data()) == address)
            return stream;
    return Preset::StreamPtr();
}

// Null stands for no stream and resets the form to Undefined with the box unchecked.
void StationProperties::showStreamFields(const Preset::StreamPtr& stream)
{
    if (!stream) {
        selectStreamType(0);
        chkMetaData->setChecked(false);
        return;
    }
    const int index = cbStreamTypes->findData(stream->streamTypeCode());
    if (index >= 0)
        cbStreamTypes->setCurrentIndex(index);
    chkMetaData->setChecked(stream->hasMetadata());
}

void StationProperties::selectStreamType(int code)
{
    const int index = cbStreamTypes->findData(code);
    if (index >= 0)
        cbStreamTypes->setCurrentIndex(index);
}

// An address that no stream of m_preset has leaves the type and check box alone, so what the user
// chose for a typed address stays.
void StationProperties::slot_urlCurrentIndexChanged(const QString& url)
{
    if (const Preset::StreamPtr stream = m_preset.findStreamByUrl(url))
        showStreamFields(stream);
}

void StationProperties::slot_addStream()
{
    const QString url = cbURL->currentText();
    cbURL->setFocus();
    if (url.isEmpty()) {
        lblHelp->setText(tr("URL cannot be empty"));
        return;
    }
    // The comparison respects case, as the path of an address may depend on it: /Live and /live
    // count as two streams.
    if (cbURL->findText(url, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) {
        lblHelp->setText(tr("Stream already exists"));
        return;
    }
    PresetStream stream;
    stream.setUrl(url);
    // The round trip through a number leaves digits only: "128" stays "128", while an empty or
    // non-numeric text becomes "0".
    stream.setBitrate(QString::number(teBitrate->text().toInt()));
    stream.setStreamTypeCode(cbStreamTypes->currentData().toInt());
    stream.setUserDefined(true);
    const Preset::StreamPtr added = m_preset.addStreamCopy(stream, true);
    if (!added) {
        lblHelp->setText(tr("Failed to add new stream"));
        return;
    }
    // The new entry must not run slot_urlCurrentIndexChanged, which would overwrite the chosen
    // type and check box. Adding to an empty list selects the entry by itself, so the earlier
    // index is put back afterwards.
    const QSignalBlocker blocker(cbURL);
    const int current = cbURL->currentIndex();
    addUrlEntry(added);
    cbURL->setCurrentIndex(current);
    lblHelp->setText(tr("New stream added"));
}

void StationProperties::slot_deleteStream()
{
    cbURL->setFocus();
    const Preset::StreamPtr stream = m_preset.findStreamByUrl(cbURL->currentText());
    if (!stream)
        return;
    // The entry is looked up by the stream's identity, not by its text. The local shared pointer
    // keeps the stream alive through the removal.
    const int index = cbURL->findData(streamData(stream));
    // The stream leaves m_preset before its entry leaves the list, because removing the entry can
    // run slot_urlCurrentIndexChanged, which would otherwise still find it.
    m_preset.removeStream(stream->streamId());
    cbURL->removeItem(index >= 0 ? index : cbURL->currentIndex());
    if (cbURL->count() > 0)
        cbURL->setCurrentIndex(0);
}

void StationProperties::slot_getCurrent()
{
    teStationName->setFocus();
    Preset playing;
    // The record is read right after the emit, so a receiver has to be connected directly and fill
    // it before returning; a queued one would come too late.
    emit signal_GetCurrentStream(playing);
    if (playing.isEmpty(false)) {
        QT_EXT::showInformation(tr("No current station found"));
        return;
    }
    setPreset(&playing);
}

// Asks for the location of the website, or of the stream address when no website is given, and
// puts the country found into the edit field. With nothing found the text kept in before returns,
// so the "Searching" note does not stay as a country.
void StationProperties::slot_lookUpCountry()
{
    teStationName->setFocus();
    QString address = teWebsite->text();
    if (address.isEmpty())
        address = cbURL->currentText();
    if (address.isEmpty()) {
        QT_EXT::showInformation(QStringLiteral("You need to enter a website or url"));
        return;
    }
    cbCountries->setStyleSheet(kRedText);
    cbStates->setStyleSheet(kRedText);
    const QString before = cbCountries->currentText();
    cbCountries->setEditText(tr("Searching") + QStringLiteral("..."));
    // Lets the note and the red text be painted before the look-up, which holds up this thread
    // until it has its answer.
    QApplication::processEvents();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BrontalRadioAPI api;
    IPLocation location;
    api.lookupDomainLocation(address, location);
    QApplication::restoreOverrideCursor();
    QString country = location.CountryName;
    if (country.isEmpty()) {
        QT_EXT::showInformation(tr("Nothing Found"));
        country = before;
    }
    cbCountries->setEditText(country);
    cbCountries->setFocus();
}

// An index without a country behind it changes nothing. Otherwise the states are refilled for the
// new country and the edit text is emptied, so that no state of the former country is left in the
// field.
void StationProperties::slot_countryCurrentIndexChanged(int index)
{
    const NS_COUNTRIES::CountryApp* country = cbCountries->countryAt(index);
    if (!country)
        return;
    cbStates->fillStates(country, true, true, false);
    cbStates->setEditText(QString());
}

void StationProperties::slot_pasteLogo()
{
    const QPixmap picture = QApplication::clipboard()->pixmap();
    if (picture.isNull()) {
        QT_EXT::showInformation(tr("No image found in the clipboard") + QLatin1Char('.'));
    } else {
        lblLogo->setPixmap(picture);
        // The picture is now the station's own. Should the save below fail, this flag lets
        // slot_Accepted try once more.
        m_defaultLogoShown = false;
        saveLogo(picture);
    }
    teStationName->setFocus();
}

// Writes the picture as a PNG named after the station id, creating the id first if needed. A
// failed write tells the user; a missing id returns false silently.
bool StationProperties::saveLogo(const QPixmap& picture)
{
    m_preset.ensureStationId();
    if (m_preset.stationId().isEmpty())
        return false;
    QString name = m_preset.stationId() + QStringLiteral(".png");
    QT_EXT::makeValidFileName(name);
    const QString path = AppSettings::instance().logoFilePath(name);
    // Through a temporary file: a failed write leaves the old logo whole.
    QString error;
    if (!Win::saveFileWhole(path, [&picture](QIODevice& file) { return picture.save(&file, "PNG"); }, &error)) {
        QT_EXT::showInformation(tr("Failed to save image") + QStringLiteral(" - ") + error);
        return false;
    }
    // Set only after a complete write, so a non-empty m_logoFile tells slot_Accepted that the logo
    // is already on disk.
    m_logoFile = path;
    return true;
}

void StationProperties::slot_setRecordingFormat()
{
    RecordingFormatDlg dialog(this);
    dialog.setFormat(m_preset.recordingFormat());
    dialog.setDateFormat(m_preset.recordingDateFormat());
    dialog.setFolderFormat(m_preset.recordingFolder());
    // The dialog works on its own values; Cancel leaves the three recording settings of m_preset
    // as they were.
    if (dialog.exec() == QDialog::Accepted) {
        m_preset.setRecordingFormat(dialog.format());
        m_preset.setRecordingDateFormat(dialog.dateFormat());
        m_preset.setRecordingFolder(dialog.folderFormat());
    }
    teStationName->setFocus();
}

// Checks first and writes after: a missing name, address or type returns before the stream and
// station fields are taken, and the dialog stays open. View-only mode closes without writing
// anything.
void StationProperties::slot_Accepted()
{
    if (m_viewOnly) {
        accept();
        return;
    }
    if (teStationName->text().isEmpty()) {
        teStationName->setFocus();
        return;
    }
    const QString url = cbURL->currentText();
    if (!m_urlOptional && url.isEmpty()) {
        QT_EXT::showInformation(tr("Missing URL"));
        cbURL->setFocus();
        return;
    }
    // False means either that the user was asked for a type or that the probe is still working; in
    // the second case slot_streamTypeFound calls this method again.
    if (!hasStreamType(url))
        return;
    takeStream(url, cbStreamTypes->currentData().toInt());
    takeStationFields();
    // A logo pasted and saved earlier only needs its path set. Otherwise a picture that is neither
    // missing nor the built-in one is saved now. If that fails, the user is told and the dialog
    // still closes, with the logo address left as it was.
    if (!m_logoFile.isEmpty())
        m_preset.setLogoUrl(m_logoFile);
    else if (!m_defaultLogoShown && !lblLogo->pixmap(Qt::ReturnByValue).isNull()
        && saveLogo(lblLogo->pixmap(Qt::ReturnByValue)))
        m_preset.setLogoUrl(m_logoFile);
    accept();
}

// A type nobody gave is found from the address, else from its server's
// answer, which takes OK up again; the user is asked only when neither
// tells, or for a stream whose own type the list does not offer.
bool StationProperties::hasStreamType(const QString& url)
{
    // With AAC chosen the code is 3 and OK goes on at once; with Undefined it is 0 and the search
    // below begins. No selection also reads as 0.
    const int type = cbStreamTypes->currentData().toInt();
    if (type >= kPropertiesFirstStoredType && type <= kPropertiesLastStoredType)
        return true;
    // A second click on OK while the probe works is dropped, since the pending answer will take OK
    // up again.
    if (m_typeProbe.isRunning())
        return false;
    if (url.isEmpty() || !isTypeOpen()) {
        askStreamType();
        return false;
    }
    if (selectFoundType(StreamTypeProbe::typeFromAddress(url)))
        return true;
    lblHelp->setText(tr("Finding the stream type") + QStringLiteral("..."));
    // The answer arrives later, so this run of OK ends here with false.
    m_typeProbe.start(url, kTypeProbeTimeoutMs);
    return false;
}

// A typed address, or a stream stored without a type.
bool StationProperties::isTypeOpen() const
{
    // A stored type the list lacks, such as 7, is not open: the user is asked and no probe runs.
    const Preset::StreamPtr stream = streamOfEntry(cbURL->currentIndex());
    return !stream || stream->streamTypeCode() == 0;
}

// Accepts only a type the box can show. Thus after true the box holds a code from 1 to 4, and the
// repeated slot_Accepted passes hasStreamType without starting another probe.
bool StationProperties::selectFoundType(int type)
{
    if (type == 0 || cbStreamTypes->findData(type) < 0)
        return false;
    selectStreamType(type);
    return true;
}

void StationProperties::askStreamType()
{
    QT_EXT::showInformation(tr("Invalid Stream Type"));
    cbStreamTypes->setFocus();
}

void StationProperties::slot_streamTypeFound(int type)
{
    lblHelp->clear();
    if (selectFoundType(type))
        slot_Accepted();
    else
        askStreamType();
}

// The chosen entry's stream takes the form's values; a typed address
// becomes a new current stream.
void StationProperties::takeStream(const QString& url, int type)
{
    // The entry is matched by stream, not by text: editing the address of a listed entry while it
    // stays selected changes that stream instead of adding a second one.
    if (const Preset::StreamPtr stream = streamOfEntry(cbURL->currentIndex())) {
        stream->setUrl(url);
        stream->setBitrate(teBitrate->text());
        stream->setStreamTypeCode(type);
        stream->setMetadata(chkMetaData->isChecked());
        return;
    }
    PresetStream added;
    added.setUrl(url);
    added.setBitrate(teBitrate->text());
    added.setStreamTypeCode(type);
    added.setMetadata(chkMetaData->isChecked());
    m_preset.addStreamCopy(added, true);
}

// The country is translated back to its English name, so the record does not depend on the
// language of the program; the other texts are stored as typed.
void StationProperties::takeStationFields()
{
    m_preset.setStationName(teStationName->text());
    m_preset.setFolder(cbFolders->currentText());
    m_preset.setCountry(CLangManager::instance().countryToEnglish(cbCountries->currentText()));
    m_preset.setCountryState(cbStates->currentText());
    m_preset.setGenre(cbGenres->currentText());
    m_preset.setTags(teTags->text());
    m_preset.setWebsite(teWebsite->text());
    m_preset.setComment(teComment->text());
    m_preset.setVolume(sbVolume->value());
}
