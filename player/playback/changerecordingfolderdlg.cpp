/*
 * Two text lines and their buttons, built in code, stand between the user and the folder settings.
 * The constructor builds the widgets, connects them and then fills the lines from AppSettings.
 * Browsing or typing changes only the text in a line; the settings are written in slot_Accepted
 * alone, which OK triggers. The Open buttons work on the stored settings and close the dialog as a
 * cancel does.
 */
#include "player/playback/changerecordingfolderdlg.h"

#include "player/storage/appsettings.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/systemhelpers.h"
#include "qtextlib/widgethelpers.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLineEdit* folderEdit(const QString& objectName, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    return edit;
}

} // namespace

ChangeRecordingFolderDlg::ChangeRecordingFolderDlg(bool useDefaults, QWidget* parent)
    : QDialog(parent)
{
    // Has to run first: the buttons, lines and button box are null until it creates them, and both
    // the connects and fillFolders use them.
    buildForm();
    connect(btBrowseMusicFolder, &QPushButton::clicked, this, &ChangeRecordingFolderDlg::slot_BrowseMusicFolder);
    connect(btBrowseVideoFolder, &QPushButton::clicked, this, &ChangeRecordingFolderDlg::slot_BrowseVideoFolder);
    connect(btOpenMusicFolder, &QPushButton::clicked, this, &ChangeRecordingFolderDlg::slot_OpenMusicFolder);
    connect(btOpenVideoFolder, &QPushButton::clicked, this, &ChangeRecordingFolderDlg::slot_OpenVideoFolder);
    // OK goes to slot_Accepted, not straight to accept(), so the lines are stored before the
    // dialog closes. Cancel goes to reject() and stores nothing.
    connect(buttonBox, &QDialogButtonBox::accepted, this, &ChangeRecordingFolderDlg::slot_Accepted);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    fillFolders(useDefaults);
    setWindowTitle(tr("Recording Folders"));
}

void ChangeRecordingFolderDlg::buildForm()
{
    setObjectName(QStringLiteral("ChangeRecordingFolderDlg"));
    QFont dialogFont = font();
    dialogFont.setPointSize(9);
    setFont(dialogFont);
    resize(541, 175);
    // Constructing the grid with the dialog as parent installs it as the dialog's layout;
    // addFolderRow fetches it back through layout().
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);

    lblMusicFolder = QT_EXT::boldLabel(tr("Music Folder"), QStringLiteral("lblMusicFolder"), this);
    teMusicFolder = folderEdit(QStringLiteral("teMusicFolder"), this);
    btBrowseMusicFolder = QT_EXT::namedButton(QStringLiteral("..."), QStringLiteral("btBrowseMusicFolder"), this);
    btOpenMusicFolder = QT_EXT::namedButton(tr("Open"), QStringLiteral("btOpenMusicFolder"), this);
    addFolderRow(0, lblMusicFolder, teMusicFolder, btBrowseMusicFolder, btOpenMusicFolder);

    lblVideoFolder = QT_EXT::boldLabel(tr("Video Folder"), QStringLiteral("lblVideoFolder"), this);
    teVideoFolder = folderEdit(QStringLiteral("teVideoFolder"), this);
    btBrowseVideoFolder = QT_EXT::namedButton(QStringLiteral("..."), QStringLiteral("btBrowseVideoFolder"), this);
    btOpenVideoFolder = QT_EXT::namedButton(tr("Open"), QStringLiteral("btOpenVideoFolder"), this);
    // A folder takes two grid rows, so music fills rows 0 and 1 and video starts at 2 and ends at
    // 3. The button box sits in row 5.
    addFolderRow(2, lblVideoFolder, teVideoFolder, btBrowseVideoFolder, btOpenVideoFolder);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setMaximumWidth(140);
    grid->addWidget(buttonBox, 5, 0);
    setTabOrders();
}

// The caption on its own row, the line and its two buttons below it.
void ChangeRecordingFolderDlg::addFolderRow(int row, QLabel* label, QLineEdit* edit, QPushButton* browse,
                                            QPushButton* open)
{
    // The cast holds only because buildForm installs a QGridLayout before its first call; with
    // another layout type it would be undefined behaviour.
    auto* grid = static_cast<QGridLayout*>(layout());
    browse->setMaximumSize(24, 24);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row + 1, 0);
    grid->addWidget(browse, row + 1, 1);
    grid->addWidget(open, row + 1, 2);
}

void ChangeRecordingFolderDlg::setTabOrders()
{
    const QList<QWidget*> order{teMusicFolder, btBrowseMusicFolder, btOpenMusicFolder,
                                teVideoFolder, btBrowseVideoFolder, btOpenVideoFolder};
    // Links each widget to the one before it, hence the start at 1: six widgets give five links,
    // from the music line through to the video folder's Open button.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void ChangeRecordingFolderDlg::fillFolders(bool useDefaults)
{
    const AppSettings& settings = AppSettings::instance();
    // The defaults are only shown in place of the stored folders; they become the settings when
    // the user presses OK.
    const QString music =
        useDefaults ? settings.defaultMusicRecordingsFolder(true) : settings.GetMusicRecordingsFolder();
    const QString video =
        useDefaults ? settings.defaultVideoRecordingsFolder(true) : settings.GetVideoRecordingsFolder();
    // On Windows a folder such as C:/Music is shown as C:\Music; on other platforms the text is
    // unchanged.
    teMusicFolder->setText(QDir::toNativeSeparators(music));
    teVideoFolder->setText(QDir::toNativeSeparators(video));
}

void ChangeRecordingFolderDlg::slot_BrowseMusicFolder()
{
    browse(teMusicFolder, tr("Recording Folder"));
}

void ChangeRecordingFolderDlg::slot_BrowseVideoFolder()
{
    browse(teVideoFolder, tr("Video Folder"));
}

// A cancelled chooser leaves the line as it was.
void ChangeRecordingFolderDlg::browse(QLineEdit* edit, const QString& title)
{
    // DontResolveSymlinks asks for a chosen link under its own path rather than its target's, and
    // DontUseNativeDialog asks for Qt's own chooser.
    const QFileDialog::Options options =
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks | QFileDialog::DontUseNativeDialog;
    // The chooser is given the line's current text as its starting folder, so an edit not yet
    // stored counts.
    const QString folder = QT_EXT::getExistingDirectory(this, title, edit->text(), options);
    if (!folder.isEmpty())
        edit->setText(QDir::toNativeSeparators(folder));
    // Runs after a cancel too, so the keyboard focus goes from the browse button back to the line.
    edit->setFocus();
}

void ChangeRecordingFolderDlg::slot_OpenMusicFolder()
{
    openFolder(AppSettings::instance().GetMusicRecordingsFolder());
}

void ChangeRecordingFolderDlg::slot_OpenVideoFolder()
{
    openFolder(AppSettings::instance().GetVideoRecordingsFolder());
}

// Opens the folder as stored, not the line's text, and drops the changes.
void ChangeRecordingFolderDlg::openFolder(const QString& folder)
{
    QT_EXT::openLocalFile(folder);
    reject();
}

// A folder is stored as typed (a relative one resolves under the program
// folder when read); an empty line keeps its setting.
void ChangeRecordingFolderDlg::slot_Accepted()
{
    AppSettings& settings = AppSettings::instance();
    const QString music = teMusicFolder->text();
    const QString video = teVideoFolder->text();
    // Each line is judged on its own: with the music line empty and the video line filled, only
    // the video folder is written.
    if (!music.isEmpty())
        settings.SetMusicRecordingsFolder(music);
    if (!video.isEmpty())
        settings.SetVideoRecordingsFolder(video);
    // Comes after the setters, so a caller that sees the dialog accepted already reads the new
    // folders from AppSettings.
    accept();
}
