// The saved tool bar state: markers, version, one record per default and
// per custom tool bar with its button style, icon size and action names.
#include "qtextlib/qtfulltoolbarmanager.h"

#include "qtextlib/logcategories.h"

#include <QAction>
#include <QDataStream>
#include <QToolBar>

namespace QT_EXT {

namespace {

// The markers open the state and its two parts, and the restore stops at one that does not match,
// so a changed value makes states saved earlier unreadable. The first is written as 32 bits, the
// other two as one byte each; the reads must use the same widths.
const qint32 kVersionMarker = 255;
const quint8 kToolBarMarker = 254;
const quint8 kCustomToolBarMarker = 253;

QByteArray local(const QString& text)
{
    return text.toLocal8Bit();
}

// A QDataStream keeps its error status through later reads, so one test after several reads covers
// them all.
bool readOk(const QDataStream& stream)
{
    return stream.status() == QDataStream::Ok;
}

} // namespace

// The counts come from the map sizes but the records from a walk over m_toolBarActions, so both
// agree only while each default tool bar is also a key there: with five bars, three of them
// default, three records and then two follow. The walk goes in pointer order, which can differ
// between runs; the restore therefore looks bars up by name.
QByteArray QtFullToolBarManager::saveState(int version) const
{
    QByteArray state;
    QDataStream stream(&state, QIODevice::WriteOnly);
    stream << kVersionMarker << qint32(version) << kToolBarMarker << qint32(m_defaultToolBars.size());
    for (auto it = m_toolBarActions.cbegin(); it != m_toolBarActions.cend(); ++it) {
        if (isDefaultToolBar(it.key()))
            saveToolBar(stream, it.key(), false);
    }
    stream << kCustomToolBarMarker << qint32(m_toolBarActions.size() - m_defaultToolBars.size());
    for (auto it = m_toolBarActions.cbegin(); it != m_toolBarActions.cend(); ++it) {
        if (!isDefaultToolBar(it.key()))
            saveToolBar(stream, it.key(), true);
    }
    return state;
}

// A custom record carries name and title, because the restore may have to make the bar anew; a
// default record carries one text, enough to find an existing bar. The field order must stay the
// one readRecord expects.
void QtFullToolBarManager::saveToolBar(QDataStream& stream, QToolBar* toolBar, bool custom) const
{
    if (custom) {
        stream << toolBar->objectName() << toolBar->windowTitle();
    } else if (toolBar->objectName().isEmpty()) {
        qCWarning(lcUi,
                  "QtToolBarManager::saveState(): 'objectName' not set for QToolBar %p '%s', using 'windowTitle' "
                  "instead",
                  static_cast<const void*>(toolBar), local(toolBar->windowTitle()).constData());
        stream << toolBar->windowTitle();
    } else {
        stream << toolBar->objectName();
    }
    stream << qint32(toolBar->toolButtonStyle()) << toolBar->iconSize();
    saveActions(stream, m_toolBarActions.value(toolBar));
}

// Writes a count and then one text for each entry, with an empty text for a separator. An action
// without an object name goes by its text, which findAction tries second.
void QtFullToolBarManager::saveActions(QDataStream& stream, const QList<QAction*>& actions) const
{
    stream << qint32(actions.size());
    for (QAction* action : actions) {
        if (!action) {
            stream << QString();
        } else if (action->objectName().isEmpty()) {
            qCWarning(lcUi,
                      "QtToolBarManager::saveState(): 'objectName' not set for QAction %p '%s', using 'text' instead",
                      static_cast<const void*>(action), local(action->text()).constData());
            stream << action->text();
        } else {
            stream << action->objectName();
        }
    }
}

// Every read is checked, so a damaged count ends at the end of the data
// instead of going on with empty texts and zeros.
bool QtFullToolBarManager::restoreState(const QByteArray& state, int version)
{
    QDataStream stream(state);
    qint32 marker = 0;
    qint32 storedVersion = 0;
    quint8 toolBarMarker = 0;
    stream >> marker >> storedVersion >> toolBarMarker;
    if (!readOk(stream) || marker != kVersionMarker || storedVersion != version || toolBarMarker != kToolBarMarker)
        return false;
    qint32 count = 0;
    stream >> count;
    for (qint32 i = 0; i < count; ++i) {
        ToolBarRecord record;
        if (!readRecord(stream, record, false))
            return false;
        // A record without a matching bar is dropped only after it was read whole, so the stream
        // stands at the next record.
        if (QToolBar* toolBar = findDefaultToolBar(record.name))
            applyRecord(toolBar, record);
    }
    return restoreCustomToolBars(stream);
}

bool QtFullToolBarManager::restoreCustomToolBars(QDataStream& stream)
{
    quint8 marker = 0;
    qint32 count = 0;
    stream >> marker >> count;
    if (!readOk(stream) || marker != kCustomToolBarMarker)
        return false;
    // Starts as all present custom bars; each one the state names is struck out, and the rest is
    // deleted at the end. An early return on damaged data skips that deletion.
    QList<QToolBar*> oldCustom = m_customToolBars;
    for (qint32 i = 0; i < count; ++i) {
        ToolBarRecord record;
        if (!readRecord(stream, record, true))
            return false;
        QToolBar* toolBar = findToolBarByObjectName(record.name);
        if (toolBar) {
            toolBar->setWindowTitle(record.title);
            oldCustom.removeAll(toolBar);
        } else {
            toolBar = createToolBar(record.title);
        }
        if (!toolBar)
            continue;
        // A bar just made carries the free name createToolBar chose; the saved name replaces it so
        // that a later restore finds this bar again.
        toolBar->setObjectName(record.name);
        applyRecord(toolBar, record);
    }
    for (QToolBar* toolBar : qAsConst(oldCustom))
        deleteToolBar(toolBar);
    return true;
}

bool QtFullToolBarManager::readRecord(QDataStream& stream, ToolBarRecord& record, bool custom) const
{
    stream >> record.name;
    if (custom)
        stream >> record.title;
    qint32 count = 0;
    stream >> record.buttonStyle >> record.iconSize >> count;
    for (qint32 i = 0; i < count && readOk(stream); ++i) {
        QString name;
        stream >> name;
        // Without this exit the empty name left by a failed read would be added as a separator.
        if (!readOk(stream))
            break;
        // Actions no longer registered are left out and the others keep their order: "open", "",
        // "gone" gives the open action and a separator if nothing matches "gone".
        if (name.isEmpty())
            record.actions.append(nullptr);
        else if (QAction* action = findAction(name))
            record.actions.append(action);
    }
    return readOk(stream);
}

// The pass over object names ends before texts are tried, so a name wins over another action's
// equal text. The set has no fixed order: among actions with equal names, which one is returned is
// open.
QAction* QtFullToolBarManager::findAction(const QString& name) const
{
    for (QAction* action : m_allActions) {
        if (action->objectName() == name)
            return action;
    }
    qCWarning(lcUi,
              "QtToolBarManager::restoreState(): cannot find a QAction named '%s', trying to match using 'text' "
              "instead.",
              local(name).constData());
    for (QAction* action : m_allActions) {
        if (action->text() == name)
            return action;
    }
    qCWarning(lcUi, "QtToolBarManager::restoreState(): cannot find a QAction with matching 'text' (looking for '%s').",
              local(name).constData());
    return nullptr;
}

QToolBar* QtFullToolBarManager::findDefaultToolBar(const QString& name) const
{
    for (auto it = m_defaultToolBars.cbegin(); it != m_defaultToolBars.cend(); ++it) {
        if (it.key()->objectName() == name)
            return it.key();
    }
    qCWarning(lcUi,
              "QtToolBarManager::restoreState(): cannot find a QToolBar named '%s', trying to match using "
              "'windowTitle' instead.",
              local(name).constData());
    for (auto it = m_defaultToolBars.cbegin(); it != m_defaultToolBars.cend(); ++it) {
        if (it.key()->windowTitle() == name)
            return it.key();
    }
    qCWarning(lcUi,
              "QtToolBarManager::restoreState(): cannot find a QToolBar with matching 'windowTitle' (looking for "
              "'%s').",
              local(name).constData());
    return nullptr;
}

// Looks through default and custom bars alike, without a fallback to the title or a warning: for
// restoreCustomToolBars a null result just means that the bar has to be made.
QToolBar* QtFullToolBarManager::findToolBarByObjectName(const QString& name) const
{
    for (auto it = m_toolBarActions.cbegin(); it != m_toolBarActions.cend(); ++it) {
        if (it.key()->objectName() == name)
            return it.key();
    }
    return nullptr;
}

void QtFullToolBarManager::applyRecord(QToolBar* toolBar, const ToolBarRecord& record)
{
    setToolBar(toolBar, record.actions);
    toolBar->setToolButtonStyle(Qt::ToolButtonStyle(record.buttonStyle));
    toolBar->setIconSize(record.iconSize);
}

} // namespace QT_EXT
