#pragma once

#include "qtextlib/serialwriter.h"

#include <QList>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QString>
#include <QStringList>

class QDataStream;
class QUrl;
class QWebSettings;

namespace QT_EXT {

// The cookie store of the shared network manager. Persistent cookies and the
// host exception lists live in "cookies.ini" in the given folder; the accept
// and keep policies in the application's settings (group "cookies"). Loads
// on first use, saves at most once per five seconds after a change and once
// more when destroyed; the files are written on a thread of the jar's own,
// one save after the other. Every cookie must match the host that sends it,
// whatever the accept policy. Cookie values are never logged.
// GUI thread only.
class CookieJar : public QNetworkCookieJar
{
    Q_OBJECT
    Q_PROPERTY(AcceptPolicy acceptPolicy READ acceptPolicy WRITE setAcceptPolicy)
    Q_PROPERTY(KeepPolicy keepPolicy READ keepPolicy WRITE setKeepPolicy)
    Q_PROPERTY(QStringList blockedCookies READ blockedCookies WRITE setBlockedCookies)
    Q_PROPERTY(QStringList allowedCookies READ allowedCookies WRITE setAllowedCookies)
    Q_PROPERTY(QStringList allowForSessionCookies READ allowForSessionCookies WRITE setAllowForSessionCookies)

public:
    enum AcceptPolicy { AcceptAlways, AcceptNever, AcceptOnlyFromSitesNavigatedTo };
    Q_ENUM(AcceptPolicy)
    enum KeepPolicy { KeepUntilExpire, KeepUntilExit, KeepUntilTimeLimit };
    Q_ENUM(KeepPolicy)

    // Without web settings the jar hands out and takes no cookies.
    CookieJar(QObject* parent, QWebSettings* webSettings, const QString& folder);
    ~CookieJar() override;

    // An empty folder means the application's data folder. A folder that
    // cannot be created leaves the jar in memory only.
    void setFolder(const QString& folder);
    QString cookieFile() const { return m_cookieFile; }

    QList<QNetworkCookie> cookiesForUrl(const QUrl& url) const override;
    bool setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url) override;
    virtual QWebSettings* webSettings() const { return m_webSettings; }
    void setWebSettings(QWebSettings* settings) { m_webSettings = settings; }

    AcceptPolicy acceptPolicy() const;
    void setAcceptPolicy(AcceptPolicy policy);
    KeepPolicy keepPolicy() const;
    void setKeepPolicy(KeepPolicy policy);
    // Host lists, matched exactly against a URL's host (no parent domains).
    QStringList blockedCookies() const;
    void setBlockedCookies(const QStringList& hosts);
    QStringList allowedCookies() const;
    void setAllowedCookies(const QStringList& hosts);
    QStringList allowForSessionCookies() const;
    void setAllowForSessionCookies(const QStringList& hosts);

signals:
    void cookiesChanged();

public slots:
    // Does not schedule a save by itself.
    void clear();
    void loadSettings();

private slots:
    void slot_Save();

private:
    // Getters load too; loading changes nothing a caller could see before.
    void ensureLoaded() const;
    void load();
    void save();
    void scheduleSave();
    void purgeExpiredCookies();
    void setHostList(QStringList& list, const QStringList& hosts);
    bool takesCookiesFrom(const QString& host) const;
    QList<QNetworkCookie> persistentCookies() const;

    bool m_loaded = false;
    bool m_savePending = false;
    QString m_folder;
    QString m_cookieFile;
    AcceptPolicy m_acceptPolicy = AcceptOnlyFromSitesNavigatedTo;
    KeepPolicy m_keepPolicy = KeepUntilExpire;
    QWebSettings* m_webSettings;
    QStringList m_blockedHosts;
    QStringList m_allowedHosts;
    QStringList m_allowedForSessionHosts;
    // The policies' names as the application's file holds them.
    QStringList m_policiesOnFile;
    SerialWriter m_writer;
};

} // namespace QT_EXT

// The stored form of the cookie list: a version number, the count, then one
// raw Set-Cookie form per cookie. Another version reads as an empty list.
QDataStream& operator<<(QDataStream& stream, const QList<QNetworkCookie>& cookies);
QDataStream& operator>>(QDataStream& stream, QList<QNetworkCookie>& cookies);
