#pragma once

#include "player/services/streamtypeprobe.h"
#include "player/storage/preset.h"

#include <QDialog>
#include <QString>

class ComboBoxCountries;
class ComboBoxCountryStates;
class ComboBoxGenres;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The editor of one of the user's stations, of a new station or of a station
// suggestion. It works on a copy of the station that the caller takes
// through preset() after an accepted exec(); the only thing it writes is
// the station's logo picture, into the Logos folder. A stream without a
// type may have its server asked for it. GUI thread only.
class StationProperties : public QDialog
{
    Q_OBJECT
public:
    StationProperties(QWidget* parent, bool viewOnly);

    void setPreset(const Preset* station);
    Preset& preset() { return m_preset; }
    // A station suggestion may go without a stream address.
    void setUrlOptional() { m_urlOptional = true; }
    QString logoFile() const { return m_logoFile; }

    // The form, for the owner's and the tests' hands.
    QLabel* lblLogo;
    QLabel* lblHeading;
    QLineEdit* teStationName;
    ComboBoxCountries* cbCountries;
    ComboBoxGenres* cbGenres;
    QLineEdit* teWebsite;
    QLineEdit* teComment;
    QComboBox* cbURL;
    QPushButton* btDeleteStream;
    QPushButton* btAddStream;
    QPushButton* btLookUp;
    ComboBoxCountryStates* cbStates;
    QLineEdit* teTags;
    QComboBox* cbFolders;
    QLineEdit* teBitrate;
    QSpinBox* sbVolume;
    QComboBox* cbStreamTypes;
    QCheckBox* chkMetaData;
    QPushButton* btGetCurrent;
    QPushButton* btRecordingFormat;
    QPushButton* btPasteLogo;
    QLabel* lblHelp;
    QDialogButtonBox* buttonBox;

signals:
    void signal_GetCurrentStream(Preset& preset);

public slots:
    void slot_Accepted();
    void slot_getCurrent();
    void slot_lookUpCountry();
    void slot_setRecordingFormat();
    void slot_pasteLogo();
    void slot_deleteStream();
    void slot_addStream();
    void slot_urlCurrentIndexChanged(const QString& url);
    void slot_countryCurrentIndexChanged(int index);
    void slot_streamTypeFound(int type);

private:
    void buildForm();
    void buildMainGroup(QGroupBox* group);
    void connectForm();
    void fillStreamTypes();
    void setTabOrders();
    void addUrlEntry(const Preset::StreamPtr& stream);
    Preset::StreamPtr streamOfEntry(int index) const;
    void showStreamFields(const Preset::StreamPtr& stream);
    void selectStreamType(int code);
    // False while the type is being found or when the user was asked.
    bool hasStreamType(const QString& url);
    bool isTypeOpen() const;
    // False for no type or one the list does not offer.
    bool selectFoundType(int type);
    void askStreamType();
    void takeStream(const QString& url, int type);
    void takeStationFields();
    // Names the file after the station id, made first when it has none.
    bool saveLogo(const QPixmap& picture);

    Preset m_preset;
    QString m_logoFile;
    bool m_viewOnly;
    bool m_urlOptional = false;
    bool m_defaultLogoShown = false;
    StreamTypeProbe m_typeProbe;
};
