#pragma once

#include "player/services/brontalradioapi.h"
#include "player/storage/colorinfo.h"
#include "player/storage/preset.h"
#include "qtextlib/basedialog.h"
#include "qtextlib/qftp.h"

#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>

class AppWebBrowser;
class BusyCursor;
class ComboBoxCountries;
class ComboBoxGenres;
class LogoLabel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace QT_EXT {
class WebBrowser;
}

// The station editor of the directory: a station entered by hand or an
// existing one corrected, saved into its own copy of the station (which the
// owner stores) or sent to the directory through its own client. Shown
// without blocking; the buttons that change the online directory are there
// for its maintainers only. The logo comes from the clipboard or a file,
// is saved to the Logos folder and uploaded by FTP without blocking; the
// logo view shows the station's logo file as a small page. GUI thread only.
class AddStationDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit AddStationDlg(QWidget* parent = nullptr);
    ~AddStationDlg() override;

    void setStation(const Preset* station, bool isNew);
    // An empty station in adding mode; the result flags start again.
    void newStation();
    void setEditingEnabled(bool on);
    Preset* preset() { return &m_preset; }
    bool isModified() const { return m_modified; }
    bool isDeletedOnline() const { return m_deletedOnline; }
    bool isLogoUploaded() const { return m_saveMode == kLogoUploaded; }
    bool isAddedLocally() const { return m_saveMode == kSavedLocally && m_isNew; }
    bool isNew() const { return m_isNew; }
    // 0 nothing saved, 1 saved locally, 2 saved online, 3 logo uploaded.
    int saveMode() const { return m_saveMode; }
    // The connect command of the running upload; 0 when none runs.
    int uploadCommandId() const { return m_uploadCommandId; }
    QString uploadFileName() const { return m_uploadFileName; }
    QT_EXT::QFtp* ftp() { return &m_ftp; }

    QLineEdit* teName;
    QComboBox* cbURL;
    QPushButton* btLookUpURL;
    QComboBox* cbStreamTypes;
    QLineEdit* teBitrate;
    QCheckBox* chkMetadata;
    QLineEdit* teWebSite;
    QPushButton* btLookUp;
    QPushButton* btOpenWebsite;
    ComboBoxGenres* cbGenres;
    QComboBox* cbTags;
    ComboBoxCountries* cbCountry;
    QLineEdit* teCity;
    QLineEdit* teComment;
    QLineEdit* teLogo;
    QPushButton* btBrowseLogo;
    LogoLabel* picLogo;
    QPushButton* btUploadLogo;
    QPushButton* btPasteLogo;
    QPushButton* btSaveLogo;
    QPushButton* btAddStream;
    QPushButton* btDeleteStream;
    QPushButton* btTestStream;
    QPushButton* btGetCurrent;
    AppWebBrowser* webView;
    QLabel* lblMessage;
    QLabel* lblStatus;
    QPushButton* btAddFav;
    QPushButton* btUpdateOnline;
    QPushButton* btDeleteOnline;
    QPushButton* btClose;

signals:
    void signal_TestStreamURL(const QString& url);
    void signal_TestStreamPreset(const Preset& preset);
    // Filled by the receiver at once (direct connection).
    void signal_GetCurrent(Preset& preset);
    void signal_Accepted();

public slots:
    void slot_Close();
    void slot_OpenWebsite();
    void slot_UpdateOnline();
    void slot_AddStream();
    void slot_TestStream();
    void slot_cbURL_IndexChanged(int index);
    void slot_AddFav();
    void slot_GetCurrent();
    void slot_LookUp();
    void slot_LookUpURL();
    void slot_DeleteOnline();
    void slot_DeleteStream();
    void slot_requestStarted(int id);
    void slot_requestFinished(int id, bool error);
    void slot_EditURL();
    void slot_PasteLogo();
    void slot_BrowseLogo();
    void slot_SaveLogo();
    void slot_UploadLogo();
    void slot_ftpCommandStarted(int id);
    void slot_ftpCommandFinished(int id, bool error);
    void slot_ftpDataTransferProgress(qint64 done, qint64 total);
    void slot_ftpStateChanged(int state);
    void slot_ftpDone(bool error);
    void slot_ftpListInfo(const QT_EXT::QUrlInfo& info);
    void slot_PageLoadStarted(QT_EXT::WebBrowser* view);
    void slot_PageLoadFinished(QT_EXT::WebBrowser* view);
    void slot_browserReload();
    void slot_browserDownloadImageToDisk();

private:
    static const int kSavedLocally = 1;
    static const int kSavedOnline = 2;
    static const int kLogoUploaded = 3;

    struct StreamEntry
    {
        QSharedPointer<PresetStream> stream;
        // 0 loaded from the station, 1 added here, 3 removed here.
        int state = 0;
    };
    using StreamEntryPtr = QSharedPointer<StreamEntry>;

    void buildForm();
    void connectForm();
    void showMessage(const QString& text, bool error);
    void clearMessage();
    void selectStreamType(int code);
    bool applyStreamFields(PresetStream& stream);
    StreamEntryPtr currentStreamEntry() const;
    StreamEntryPtr streamEntryAt(int index) const;
    int addStreamEntry(const PresetStream& stream, bool added);
    void removeCurrentStream();
    bool isBusy(bool report);
    bool isFieldEmpty(QLineEdit* field);
    bool urlExists(const QString& url) const;
    bool stationFieldsChanged() const;
    bool streamsChanged();
    bool hasChanges();
    bool saveStation(bool online);
    bool saveNewStation(bool online);
    bool saveEditedStation(bool online);
    void buildPreset();
    void takeStationFields();
    void saveStreamChanges(bool online);
    // After each directory request: its status text, an error when it failed.
    bool showEditOutcome();
    void lookUpLocation(const QString& text);
    void showLogo();
    void showLogoHtml(const QString& path);
    // Save and Upload need a station with a name and a usable stream.
    bool hasValidStation();
    // The station's logo file name: its id made fit to name a file.
    QString logoFileName() const;
    bool abortUpload();
    void setUploadButtonMode(bool idle);

    QMap<int, QSharedPointer<BusyCursor>> m_pendingRequests;
    Preset m_preset;
    bool m_editingEnabled = true;
    bool m_isNew = false;
    bool m_deletedOnline = false;
    int m_saveMode = 0;
    bool m_modified = false;
    const QString m_errorStyle = QStringLiteral("QLabel { color: red; font: bold; }");
    const QString m_okStyle = QStringLiteral("QLabel { color: green; font: bold; }");
    // The upload button's own caption, put back after "Stop".
    QMap<QString, QString> m_buttonTexts;
    BrontalRadioAPI m_api;
    QT_EXT::QFtp m_ftp;
    int m_uploadCommandId = 0;
    QString m_uploadFileName;
    QList<StreamEntryPtr> m_streamEntries;
    ColorInfo m_colors;
};
