#pragma once

#include "player/panes/listwidgetbase.h"
#include "player/storage/appsettings.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/temphome.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>

// Rows travel in the lists' signals; the spies need the type.
Q_DECLARE_METATYPE(QListWidgetItem*)

// The browse lists under test: a program folder of the test's own, the
// loopback server as the directory, and the pointer sent straight to the
// list's viewport.
namespace BrowseListTest {

inline void registerRowType()
{
    qRegisterMetaType<QListWidgetItem*>();
}

// The directory's lists are kept in the cache folder; each test starts
// without them, so the answers come from the server.
inline bool startDirectory(TestSupport::LocalHttpServer& server)
{
    TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora"));
    QDir(AppSettings::instance().cacheFolder()).removeRecursively();
    if (!server.start())
        return false;
    AppSettings::setDirectoryUrl(server.url().toString());
    return true;
}

// The directory's reply to a list query: one element per value.
inline QByteArray listReply(const QString& element, const QStringList& values)
{
    QString reply = QStringLiteral("<r>");
    for (const QString& value : values)
        reply += QStringLiteral("<RadioStations><%1>%2</%1></RadioStations>").arg(element, value);
    return (reply + QStringLiteral("</r>")).toUtf8();
}

inline void sendMouse(ListWidgetBase& list, QEvent::Type type, const QPoint& pos,
                      Qt::MouseButton button = Qt::NoButton)
{
    QMouseEvent event(type, pos, list.viewport()->mapToGlobal(pos), button, button, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &event);
}

// A point inside the icon area of the row, and one right of it.
inline QPoint iconPoint(const ListWidgetBase& list, int row)
{
    const QRect rect = list.visualItemRect(list.item(row));
    return QPoint(rect.left() + 2, rect.top() + 2);
}

inline QPoint textPoint(const ListWidgetBase& list, int row)
{
    const QRect rect = list.visualItemRect(list.item(row));
    return QPoint(rect.left() + list.iconSize().width() + 20, rect.top() + 2);
}

} // namespace BrowseListTest
