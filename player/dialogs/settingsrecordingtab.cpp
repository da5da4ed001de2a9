/*
 * Builds a settings page, moves values between its controls and AppSettings, and starts or stops
 * the clean-up of recordings through AppWindow. The constructor builds the form, puts the MP3 page
 * into its empty host widget and then lets the first stream type make that page visible. Loading
 * and saving cover the clean-up limits, the encoder parameters and the tag option, while the file
 * name formats go through a dialog of their own. One button serves both to start and to stop a
 * clean-up, and m_stopShown records which of the two it currently offers.
 */
#include "player/dialogs/settingsrecordingtab.h"

#include "player/dialogs/mp3encodingpage.h"
#include "player/music/appwindow.h"
#include "player/playback/recordingformatdlg.h"
#include "player/storage/appsettings.h"
#include "qtextlib/widgethelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const int kRecordingSpacing = 6;
const int kRecordingMargin = 11;
// Shared by the days and the seconds box.
const int kMaxCleanUpValue = 99;
// Serves as the item's text and as the key compared in slot_streamTypeIndexChanged, so it is not
// translated.
const QString kMp3 = QStringLiteral("MP3");

} // namespace

SettingsRecordingTab::SettingsRecordingTab(QWidget* parent)
    : BaseSettingsTab(parent)
{
    // Has to come first, since encodingPage and its layout, used just below, are created in it.
    buildForm();
    mp3Page = new Mp3EncodingPage(encodingPage);
    encodingPage->layout()->addWidget(mp3Page);
    mp3Page->hide();
    QT_EXT::appendEllipsis(btRecordingFormat);
    connect(btRecordingFormat, &QPushButton::clicked, this, &SettingsRecordingTab::slot_setRecordingFormat);
    connect(cbStreamType, &QComboBox::currentTextChanged, this,
            &SettingsRecordingTab::slot_streamTypeIndexChanged);
    connect(btCleanUpNow, &QPushButton::clicked, this, &SettingsRecordingTab::slot_cleanUpNow);
    // Must stay after the connect. The first item added to an empty combo box becomes current and
    // emits currentTextChanged with "MP3", and that call shows the page hidden above. Added
    // earlier, the item would emit before the slot is connected and the page would stay hidden.
    cbStreamType->addItem(kMp3);
}

void SettingsRecordingTab::buildForm()
{
    setObjectName(QStringLiteral("SettingsRecordingTab"));
    resize(400, 422);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(kRecordingSpacing);
    layout->setContentsMargins(kRecordingMargin, kRecordingMargin, kRecordingMargin, kRecordingMargin);
    layout->addWidget(buildCleanUpGroup());
    btRecordingFormat
        = QT_EXT::namedButton(tr("Set Recording Format"), QStringLiteral("btRecordingFormat"), this);
    layout->addWidget(btRecordingFormat, 0, Qt::AlignLeft);
    chkSaveAudioTags = new QCheckBox(tr("Save audio tags"), this);
    chkSaveAudioTags->setObjectName(QStringLiteral("chkSaveAudioTags"));
    layout->addWidget(chkSaveAudioTags);
    layout->addWidget(buildEncodingGroup());
    layout->addStretch(1);
    // Needs the controls of both groups, so it follows their builders. Tab visits the two spin
    // boxes first and then "Delete now", although that button sits in the first row beside the
    // days box.
    setTabOrder(sbCleanUpOldRecordingsDays, sbCleanUpSmallRecordingsSecs);
    setTabOrder(sbCleanUpSmallRecordingsSecs, btCleanUpNow);
    setTabOrder(btCleanUpNow, btRecordingFormat);
    setTabOrder(btRecordingFormat, chkSaveAudioTags);
    setTabOrder(chkSaveAudioTags, cbStreamType);
}

QWidget* SettingsRecordingTab::buildCleanUpGroup()
{
    auto* groupBox = new QGroupBox(tr("Automatically"), this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto* lblOld = QT_EXT::boldLabel(tr("Delete recordings older than (days)"),
                                     QStringLiteral("lblCleanUpOldRecordings"), groupBox);
    lblOld->setToolTip(tr("Delete recordings older than a set number of days"));
    sbCleanUpOldRecordingsDays = new QSpinBox(groupBox);
    sbCleanUpOldRecordingsDays->setObjectName(QStringLiteral("sbCleanUpOldRecordingsDays"));
    btCleanUpNow = QT_EXT::namedButton(tr("Delete now"), QStringLiteral("btCleanUpNow"), groupBox);
    auto* lblSmall = QT_EXT::boldLabel(tr("Delete recordings less than (seconds)"),
                                       QStringLiteral("lblCleanUpSmallRecordings"), groupBox);
    lblSmall->setToolTip(tr("Delete short recordings"));
    sbCleanUpSmallRecordingsSecs = new QSpinBox(groupBox);
    sbCleanUpSmallRecordingsSecs->setObjectName(QStringLiteral("sbCleanUpSmallRecordingsSecs"));
    // The limits have to be in place before loadSettings, because setValue clamps: a stored 120
    // would show as 99 and be saved as 99.
    for (QSpinBox* box : {sbCleanUpOldRecordingsDays, sbCleanUpSmallRecordingsSecs})
        box->setRange(0, kMaxCleanUpValue);
    auto* grid = new QGridLayout(groupBox);
    grid->setSpacing(kRecordingSpacing);
    grid->addWidget(lblOld, 0, 0);
    grid->addWidget(sbCleanUpOldRecordingsDays, 0, 1);
    grid->addWidget(btCleanUpNow, 0, 2);
    grid->addWidget(lblSmall, 1, 0);
    grid->addWidget(sbCleanUpSmallRecordingsSecs, 1, 1);
    // Column 3 holds no widget; it takes up the spare width so that the controls stay together on
    // the left.
    grid->setColumnStretch(3, 1);
    return groupBox;
}

QWidget* SettingsRecordingTab::buildEncodingGroup()
{
    auto* gbEncoding = new QGroupBox(tr("Encoding"), this);
    gbEncoding->setObjectName(QStringLiteral("gbEncoding"));
    cbStreamType = new QComboBox(gbEncoding);
    cbStreamType->setObjectName(QStringLiteral("cbStreamType"));
    // Only a host with a layout; the constructor adds the encoder page to it. Its margins are zero
    // so that the page inside is not indented twice.
    encodingPage = new QWidget(gbEncoding);
    encodingPage->setObjectName(QStringLiteral("encodingPage"));
    auto* pageLayout = new QVBoxLayout(encodingPage);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(gbEncoding);
    layout->setSpacing(kRecordingSpacing);
    layout->addWidget(QT_EXT::boldLabel(tr("Stream types"), QStringLiteral("lblStreamTypes"), gbEncoding));
    layout->addWidget(cbStreamType, 0, Qt::AlignLeft);
    layout->addWidget(encodingPage, 0, Qt::AlignLeft);
    return gbEncoding;
}

void SettingsRecordingTab::loadSettings()
{
    // cbStreamType is not loaded, as the constructor gives it its single item.
    const AppSettings& settings = AppSettings::instance();
    sbCleanUpSmallRecordingsSecs->setValue(settings.GetCleanUpSmallRecordingsSecs());
    sbCleanUpOldRecordingsDays->setValue(settings.GetCleanUpOldRecordingsDays());
    mp3Page->setParams(settings.GetMp3Params());
    chkSaveAudioTags->setChecked(settings.GetSaveAudioTags());
}

void SettingsRecordingTab::saveSettings()
{
    AppSettings& settings = AppSettings::instance();
    settings.SetCleanUpOldRecordingsDays(sbCleanUpOldRecordingsDays->value());
    settings.SetCleanUpSmallRecordingsSecs(sbCleanUpSmallRecordingsSecs->value());
    settings.SetMp3Params(mp3Page->params());
    settings.SetSaveAudioTags(chkSaveAudioTags->isChecked());
}

void SettingsRecordingTab::slot_streamTypeIndexChanged(const QString& type)
{
    // A stream type other than MP3 would hide the encoder's options, but params() is still read on
    // saving.
    mp3Page->setVisible(type == kMp3);
}

// The formats are stored at once: Cancel on the settings keeps them.
void SettingsRecordingTab::slot_setRecordingFormat()
{
    AppSettings& settings = AppSettings::instance();
    RecordingFormatDlg dialog(this);
    dialog.setFormat(settings.GetRecordingFormat());
    dialog.setDateFormat(settings.GetRecordingDateFormat());
    dialog.setFolderFormat(settings.GetRecordingFolderFormat());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The three formats are stored together and only after the dialog is accepted, so cancelling
    // it changes none of them.
    settings.SetRecordingFormat(dialog.format());
    settings.SetRecordingDateFormat(dialog.dateFormat());
    settings.SetRecordingFolderFormat(dialog.folderFormat());
}

// "Stop" with no job left (its end went unseen) only puts the text back.
void SettingsRecordingTab::slot_cleanUpNow()
{
    const int days = sbCleanUpOldRecordingsDays->value();
    // Zero days ends here, before the setting is touched or the window is asked for anything.
    if (days == 0)
        return;
    // startCleanUp is given no number of days, so the value on the page goes into the settings
    // before the run begins. It stays there even if the settings dialog is cancelled later.
    AppSettings::instance().SetCleanUpOldRecordingsDays(days);
    AppWindow* window = AppWindow::instance();
    if (!window)
        return;
    if (window->isCleanUpRunning()) {
        // The button changes back without waiting for the end of the run. If slot_cleanUpFinished
        // is called as well, it sets the same state again, which does no harm.
        showCleanUpRunning(false);
        window->stopCleanUp(false);
        return;
    }
    // Without this test, a click on a button still reading "Stop" would start a new clean-up.
    if (m_stopShown) {
        showCleanUpRunning(false);
        return;
    }
    window->startCleanUp(true);
    // Asks the window again instead of assuming a start: if no run is going on by now, the button
    // keeps offering "Delete now".
    showCleanUpRunning(window->isCleanUpRunning());
}

void SettingsRecordingTab::slot_cleanUpFinished()
{
    showCleanUpRunning(false);
}

void SettingsRecordingTab::showCleanUpRunning(bool running)
{
    // The flag and the label change only here, together, so slot_cleanUpNow can test the flag and
    // need not compare translated text.
    m_stopShown = running;
    btCleanUpNow->setText(running ? tr("Stop") : tr("Delete now"));
}
