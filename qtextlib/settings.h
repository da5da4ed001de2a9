#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class QFont;
class QNetworkCookieJar;
class QSettings;
class QWidget;

namespace QT_EXT {

class NetworkAccessManager;
class SettingsBackend;

// Sets up Qt's settings storage for a program (organisation and application
// names, INI format, optionally the program's own folder) and keeps fonts
// and window geometry in it. Everything is read and written in iniFile().
// GUI thread only, but for the calls marked "any thread".
class Settings : public QObject
{
    Q_OBJECT
public:
    Settings(QObject* parent, const QString& applicationName, const QString& organizationName,
             bool besideProgram = false);
    ~Settings() override;

    static inline const QString kAppFontKey = QStringLiteral("AppFont");

    // The INI file of the library's own keys (fonts, window geometry, list
    // layouts, proxy, cookie policy). A program whose settings file is not
    // the application's default one names it here; unnamed, the default
    // file. Any thread.
    static void setIniFile(const QString& path);
    static QString iniFile();
    // A program that keeps iniFile() in memory hands its store here (it
    // must outlive every later call); without one, value and setValue read
    // and write the file itself. Any thread.
    static void setBackend(SettingsBackend* backend);
    // One key of iniFile(), a full key ("Group/Key"). Any thread.
    static QVariant value(const QString& key, const QVariant& defaultValue = QVariant());
    static void setValue(const QString& key, const QVariant& value);

    // Font number 0 is the application font, 2 the dialog font.
    static void loadFont(QFont& font, int number);
    static void saveFont(const QFont& font, int number);
    static bool loadAppFont(QFont& font);
    static void saveAppFont(const QFont& font);
    // Geometry under "Window" followed by the widget's object name.
    static QString windowKey(const QWidget* widget);
    static void restoreWindow(QWidget* widget);
    static void saveWindow(QWidget* widget);

    // Call before writing to an INI file. QSettings rewrites a file without
    // the lines it could not read: the first time in a run that a file is
    // about to be written, one that does not read cleanly is copied aside
    // (keepDamagedCopy) and the copy's path logged. Any thread.
    static void prepareIniWrite(const QString& path);
    // Call after writing: puts the file on disk and tells whether that
    // worked. A file that cannot be written is reported once a run, as a
    // warning, however often it is written to. Any thread.
    static bool finishIniWrite(QSettings& file);

    bool isPortable() const { return m_portable; }
    static QString programFolder();
    static QString programFilePath(const QString& name);
    QString dataFolder() const;
    QString dataFilePath(const QString& name) const;
    // Links are removed, never followed.
    static void removePath(const QString& path, bool folderOnly);
    static void escapeXml(QString& text);
    // The manager the web views share; created on the first call, owned
    // by the application.
    static NetworkAccessManager* networkAccessManager();
    // The shared manager's jar; the program's start-up code installs it.
    static QNetworkCookieJar* cookieJar();

private:
    QString m_organizationName;
    QString m_organizationDomain;
    QString m_applicationName;
    bool m_portable = false;
};

} // namespace QT_EXT
