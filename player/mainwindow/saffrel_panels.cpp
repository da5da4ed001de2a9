// The form made into the working player panel: the widgets the form does
// not hold, the status bar fields, the labels' looks and the two timers.

#include "player/mainwindow/saffrel.h"

#include "player/panes/treebase.h"
#include "player/panes/treetabsframe.h"
#include "player/playback/appstream.h"
#include "player/services/httplogo.h"
#include "player/storage/appsettings.h"
#include "player/storage/colorinfo.h"
#include "qtextlib/settings.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

const int kQuickTimerMs = 75;
const int kDisplayTimerMs = 1000;
const QString kNoExtraStyle;
const QString kWhiteText = QStringLiteral("QLabel { color: white; }");
const QString kSearchFrameSheet = QStringLiteral("QFrame { border: 1px black; border-radius: 4px; padding: 0 2px; "
                                                 "background: white; }");

// The status bar fields in the order they are put in, with the bit of
// StatusBarLabels that shows each.
struct StatusField
{
    // A pointer to member lets the constant table name a field before the label exists;
    // slot_statusLabelChanged resolves it against the window at each run.
    LabelClick* Saffrel::*label;
    int bit;
};
// Each bit is a separate power of two, so the fields can be combined freely in one number. A new
// field needs an unused bit, and its row decides where it stands among the others.
const StatusField kStatusFields[] = {
    {&Saffrel::timeRemainingLabel, 2}, {&Saffrel::timeRecordedLabel, 8}, {&Saffrel::recordingFileLabel, 16},
    {&Saffrel::timePlayingLabel, 4},   {&Saffrel::scrobblingLabel, 32},  {&Saffrel::userInfoLabel, 1},
};

LabelClick* statusField(QWidget* parent, const QString& toolTip, const QString& sheet = QString())
{
    auto* label = new LabelClick(parent);
    label->setToolTip(toolTip);
    if (!sheet.isEmpty())
        label->setStyleSheet(sheet);
    return label;
}

} // namespace

// The order matters: the status fields are created before they are cleared and filled further
// down, the pane frame before it goes into the library stack, and the saved window state and
// geometry come last, when the widgets are in place.
void Saffrel::createPanels()
{
    AppSettings& settings = AppSettings::instance();
    // The check keeps a repeated call from making a second logo loader with a second connection.
    if (!httpLogo) {
        httpLogo = new HttpLogo(this);
        connect(httpLogo, &HttpLogo::signal_logoFound, this, &Saffrel::slot_logoFound);
    }
    btForward->setToolTip(tr("Next track"));
    teSearch->setSearchAsYouType(false);
    teSearch->setStyleSheet(kSearchFrameSheet);
    teSearch->hide();
    tbSearch->hide();

    lblSpectrum1->reset();
    lblSpectrum2->reset();
    lblSpectrum1->setGap(1);
    for (PeakMeter* meter : {lblSpectrum1, lblSpectrum2})
        meter->setColorNames(settings.GetPeakBackColor(), settings.GetPeakBarColorTop(),
                             settings.GetPeakBarColorBottom());
    applySpectrumBarsVisibility();
    applyMiniSpectrumBarsVisibility();
    styleFormLabels();
    createStatusFields();
    createTrayIcon();

    // Started once a stream has levels to show.
    quickTimer = new QTimer(this);
    // Sets the interval without starting the timer. At 75 ms it ticks about 13 times a second
    // (1000 / 75 = 13.3), while the display timer below runs from here on, once a second.
    quickTimer->setInterval(kQuickTimerMs);
    displayTimer = new QTimer(this);
    displayTimer->start(kDisplayTimerMs);

    action_Edit_Presets->setIcon(QIcon(QStringLiteral(":/Saffrel/Resources/edit_presets.ico")));
    action_Edit_Presets->setStatusTip(tr("Edit your current presets"));
    btVolumeMute->setToolTip(tr("Toggle volume mute"));
    actionShow_mini_window->setText(tr("MiniVEL"));
    actionShow_mini_window->setToolTip(actionShow_mini_window->statusTip());

    tabsFrame = new TreeTabsFrame(this);
    connect(tabsFrame, &TreeTabsFrame::signal_stationListAdded, this, &Saffrel::connectStationList);
    connect(tabsFrame, &TreeTabsFrame::signal_paneOpened, this, &Saffrel::connectPane);
    libraryTree = tabsFrame->libraryTree();
    // The page at index 0 is taken until none is left, as the others move up after each removal.
    // removeWidget only takes a page out of the stack, so it is deleted separately.
    while (swLibrary->count() > 0) {
        QWidget* page = swLibrary->widget(0);
        swLibrary->removeWidget(page);
        delete page;
    }
    swLibrary->addWidget(tabsFrame);
    swLibrary->setCurrentIndex(0);

    hasLastFMLogin = settings.hasLastFMLogin();
    showStatusText();
    // Only a missing date is filled in; one stored by an earlier run is kept.
    if (!settings.hasRefreshDate())
        settings.SetRefreshDate();
    newTrackMessageOn = settings.GetShowNewTrackMessage();
    coverArtStretch = settings.GetScaleCoverArt();

    // Null stands for no stream: the controls begin in the state they have when nothing is
    // playing.
    updatePlayButton(nullptr);
    updateRecordControls(nullptr);
    showCancelButton(false);
    btCancel->setToolTip(tr("Cancel the current operation"));
    btForward->hide();
    btRecord->hide();
    // The arrows show while two or more stations play, from the start on.
    showStationNavigation(false);
    actionStations_Grouped_by_Stream_Type->setChecked(settings.GetGroupByStreamType());
    for (LabelClick* field : {timePlayingLabel, timeRecordedLabel, recordingFileLabel})
        field->clearLabel();
    lblFlag->setVisible(settings.GetShowCountryFlag());
    updateUserInfo();
    lblCoverArt->clearLogo();
    lblCoverArt->setVisible(settings.GetShowCoverArt());

    settings.restoreMainWindowState(this);
    // True when the settings hold no value under this window's key. It is read before the geometry
    // is restored, so it tells what was stored before that step.
    m_firstWindow = !QT_EXT::Settings::value(QT_EXT::Settings::windowKey(this)).isValid();
    settings.restoreWindowGeometry(this);
}

// The player panel's labels: clickable ones, tool tips, dashboard colours.
void Saffrel::styleFormLabels()
{
    // The form's placeholders are no text for a user to read.
    for (QLabel* label :
         std::initializer_list<QLabel*>{lblInfo, lblStreamType, lblStatus, lblActiveStations, lblLogo, lblCoverArt})
        label->clear();
    lblTrack->setText(QString());
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // It shows station names and stream titles, which may hold markup.
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setStatusTip(tr("Click for quick search"));
    lblStatus->setToolTipStyle(kNoExtraStyle);
    // Copies the status tip set just above, so the two texts agree; the status tip has to be set
    // first.
    lblStatus->setToolTip(lblStatus->statusTip());
    lblStatus->setStyleSheet(kWhiteText);

    lblPrevStation->setClickable(true);
    lblPrevStation->setToolTipStyle(kNoExtraStyle);
    lblPrevStation->setToolTip(tr("Previous Station"));
    lblNextStation->setClickable(true);
    lblNextStation->setToolTipStyle(kNoExtraStyle);
    lblNextStation->setToolTip(tr("Next Station"));

    lblCoverArt->setClickable(true);
    lblCoverArt->setScaledContents(coverArtStretch);
    lblCoverArt->showCoverArtMenu();
    lblCoverArt->setCursor(Qt::PointingHandCursor);
    lblActiveStations->setToolTipStyle(kWhiteText);
    lblActiveStations->clearLabel();

    ColorInfo dashboard;
    AppSettings::instance().GetDashboardColors(dashboard);
    applyInfoPanelStyles(dashboard);
    // Station texts are no markup: "Band <Live>" keeps its words.
    lblInfo->setTextFormat(Qt::PlainText);
    lblStreamType->setTextFormat(Qt::PlainText);
    lblTrack->setToolTip(tr("Click here for a menu"));
    lblTrack->setCursor(Qt::PointingHandCursor);

    lblLogo->setStyleSheet(QStringLiteral("QLabel { background-color: transparent; }"));
    for (LogoLabel* label : {lblLogo, lblFlag}) {
        label->setScaledContents(true);
        label->clearLogo();
    }
}

// The optional fields, then the file display and the equalizer button,
// which always stay in the status bar.
void Saffrel::createStatusFields()
{
    QFont font;
    AppSettings::instance().GetFont(font, 4);
    statusBar->setFont(font);
    m_userInfoFont = font;
    // The weight is changed on a copy, so the status bar's own font stays as it was set.
    m_userInfoFont.setWeight(QFont::Light);

    timePlayingLabel = statusField(this, tr("Time playing"));
    timeRecordedLabel = statusField(this, tr("Time recorded"), QStringLiteral("QLabel { color: red; }"));
    recordingFileLabel = statusField(this, QString(), QStringLiteral("QLabel { color: red; }"));
    timeRemainingLabel = statusField(this, tr("Time remaining"), QStringLiteral("QLabel { color: blue; }"));
    scrobblingLabel = statusField(this, QString());
    scrobblingLabel->setCursor(Qt::PointingHandCursor);

    fileTimeLabel = new QLabel(statusBar);
    fileLengthLabel = new QLabel(statusBar);
    pauseButton = new QPushButton(statusBar);
    pauseButton->setIcon(QIcon(QStringLiteral(":/Saffrel/Resources/pause.png")));
    pauseButton->setFlat(true);
    // The space bar works as a shortcut only while the button is visible, so hiding the file
    // display through showFileSlider also gives the key back to other widgets.
    pauseButton->setShortcut(QKeySequence(Qt::Key_Space));
    fileSlider = new AudioFileSlider(statusBar);
    fileSlider->setOrientation(Qt::Horizontal);
    // A stretch of 0 keeps each widget at the size it needs. showFileSlider shows and hides these
    // same four together.
    for (QWidget* widget : std::initializer_list<QWidget*>{pauseButton, fileTimeLabel, fileSlider, fileLengthLabel})
        statusBar->addPermanentWidget(widget, 0);

    userInfoLabel = new LabelClick(statusBar);
    userInfoLabel->setFont(m_userInfoFont);
    userInfoLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    userInfoLabel->setIndent(4);

    equalizerButton = new QPushButton(statusBar);
    equalizerButton->setIcon(QIcon(QStringLiteral(":/Saffrel/Resources/Equalizer.ico")));
    equalizerButton->setFlat(true);
    equalizerButton->setCursor(Qt::PointingHandCursor);
    statusBar->addPermanentWidget(equalizerButton, 0);
    connect(equalizerButton, &QPushButton::clicked, this, &Saffrel::slot_equalizerClicked);

    // Has to follow the creation of all six optional labels: addStatusLabel passes over a null
    // one, and it would be missing until the next run.
    slot_statusLabelChanged();
    showFileSlider(false);
}

void Saffrel::slot_statusLabelChanged()
{
    const int mask = AppSettings::instance().GetStatusBarLabels();
    for (const StatusField& field : kStatusFields) {
        QWidget* label = this->*field.label;
        // A mask of 0 shows every field. A mask of 6 is 2 + 4, so the remaining time and the
        // playing time are shown and the other four fields are taken out.
        if (mask == 0 || (mask & field.bit))
            addStatusLabel(label);
        else
            removeStatusLabel(label);
    }
}

void Saffrel::addStatusLabel(QWidget* label)
{
    if (!label || !statusBar)
        return;
    statusBar->addPermanentWidget(label, 0);
    // QStatusBar hides a widget it removes and does not show it again when it is put back, so this
    // call is needed for a field that was switched off before.
    label->show();
}

void Saffrel::removeStatusLabel(QWidget* label)
{
    if (!label || !statusBar)
        return;
    statusBar->removeWidget(label);
    // On the first run a field may never have been in the bar and may still be a plain child of
    // the window. Hiding it here keeps it from appearing over the window's content.
    label->hide();
}

// The four widgets are used without a null check, so createStatusFields must have made them first.
void Saffrel::showFileSlider(bool show)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{fileSlider, fileTimeLabel, fileLengthLabel, pauseButton})
        widget->setVisible(show);
}

void Saffrel::showCancelButton(bool show)
{
    // The request is dropped on showing and on hiding alike, so a new operation never starts out
    // cancelled. Code that needs the flag has to read it before hiding the button.
    cancelRequested = false;
    btCancel->setVisible(show);
}
