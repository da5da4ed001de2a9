#pragma once

#include "qtextlib/qhttpext.h"

#include <QObject>
#include <QString>

// The update check: reads the newest version from the what's-new page of
// the maker's web site and reports it when it is newer than this program.
// A silent check reports nothing else; a manual one (the user asked) runs
// under a download dialog and also says when no newer version exists.
// GUI thread only.
class HttpVersion : public QObject
{
    Q_OBJECT
public:
    struct Number
    {
        int major = 0;
        int minor = 0;
        int build = 0;
        bool operator>(const Number& other) const;
    };

    static inline const QString kProgramVersion = QStringLiteral("1.80");
    static inline const QString kWhatsNewPath = QStringLiteral("velmora/whatsnew.html");

    explicit HttpVersion(QObject* parent = nullptr);

    void check(bool manualCheck);
    void parseWhatsNew(const QString& page);
    // "1.80.1" gives 1, 80, 1 and "1.80" gives 1, 80, 0; any other number of
    // parts gives zeros, and a part that is no number gives 0.
    static Number versionNumbers(const QString& version);

signals:
    void signal_NewVersion(const QString& version, const QString& newsHtml, bool manual);

public slots:
    void slot_Ready(const QT_EXT::QHttpExt::httpInfo* record);

private:
    void reportNoNewVersion();

    QT_EXT::QHttpExt http;
    bool manual = false;
};
