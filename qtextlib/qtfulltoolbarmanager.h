#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QDataStream;
class QMainWindow;
class QToolBar;

namespace QT_EXT {

class ToolBarBase;

// The model behind the customisable tool bars: the registered actions by
// category, the default tool bars the program built and the custom ones
// made for the user, the action list each of them shows (a null entry is a
// separator) and the saved state that carries all this between runs.
// Registered actions and default tool bars belong to the program; the
// manager owns only the separator actions it puts on the bars and deletes
// custom tool bars only in deleteToolBar. GUI thread only.
class QtFullToolBarManager : public QObject
{
    Q_OBJECT
public:
    explicit QtFullToolBarManager(QObject* parent = nullptr);

    void setMainWindow(QMainWindow* mainWindow) { m_mainWindow = mainWindow; }
    QMainWindow* mainWindow() const { return m_mainWindow; }

    void addCategory(const QString& category);
    bool hasCategory(const QString& category) const;
    QStringList categories() const;
    QList<QAction*> categoryActions(const QString& category) const;
    QString actionCategory(QAction* action) const;

    void addAction(QAction* action, const QString& category);
    void removeAction(QAction* action);
    QSet<QAction*> actions() const { return m_allActions; }
    bool isWidgetAction(QAction* action) const;

    void addDefaultToolBar(QToolBar* toolBar, const QString& category);
    void removeDefaultToolBar(QToolBar* toolBar);
    QMap<QToolBar*, QList<QAction*>> defaultToolBars() const { return m_defaultToolBars; }
    bool isDefaultToolBar(QToolBar* toolBar) const;

    // Makes the custom tool bars: the program's own kind, so that a bar the
    // user makes offers what the program's bars offer. Without one they are
    // plain tool bar bases.
    using ToolBarFactory = std::function<ToolBarBase*(QMainWindow* window)>;
    void setToolBarFactory(ToolBarFactory factory) { m_toolBarFactory = std::move(factory); }
    // A tool bar titled `title` in the main window's top area, named
    // "_Custom_Toolbar_<n>" with the smallest free n; none without a window.
    QToolBar* createToolBar(const QString& title);
    // Custom tool bars only.
    void deleteToolBar(QToolBar* toolBar);

    QList<QAction*> actionsOfToolBar(QToolBar* toolBar) const;
    void setToolBars(const QMap<QToolBar*, QList<QAction*>>& actions);
    // Puts the list on the tool bar: duplicates and unregistered actions are
    // dropped, separators kept; a widget action leaves the bar it sat on.
    void setToolBar(QToolBar* toolBar, const QList<QAction*>& actions);
    QMap<QToolBar*, QList<QAction*>> allToolBarActions() const { return m_toolBarActions; }

    QByteArray saveState(int version) const;
    // False, without any change, for other data or another version; false
    // after the default tool bars were restored when the custom part is
    // foreign or the data end early.
    bool restoreState(const QByteArray& state, int version);

public slots:
    void resetToolBar(QToolBar* toolBar);
    void resetAllToolBars();

private:
    struct ToolBarRecord
    {
        QString name;
        QString title;
        int buttonStyle = 0;
        QSize iconSize;
        QList<QAction*> actions;
    };

    void releaseFromOtherToolBar(QAction* widgetAction, QToolBar* toolBar);
    void emptyInserted(QToolBar* toolBar);
    void fillToolBar(QToolBar* toolBar, const QList<QAction*>& actions);
    QList<QAction*> registeredOnly(const QList<QAction*>& actions) const;
    QString freeCustomName() const;

    void saveToolBar(QDataStream& stream, QToolBar* toolBar, bool custom) const;
    void saveActions(QDataStream& stream, const QList<QAction*>& actions) const;
    bool readRecord(QDataStream& stream, ToolBarRecord& record, bool custom) const;
    QAction* findAction(const QString& name) const;
    QToolBar* findDefaultToolBar(const QString& name) const;
    QToolBar* findToolBarByObjectName(const QString& name) const;
    void applyRecord(QToolBar* toolBar, const ToolBarRecord& record);
    bool restoreCustomToolBars(QDataStream& stream);

    QMap<QString, QList<QAction*>> m_categoryActions;
    QMap<QAction*, QString> m_actionCategory;
    QSet<QAction*> m_allActions;
    QMap<QAction*, QToolBar*> m_widgetActions;
    QSet<QAction*> m_regularActions;
    QMap<QAction*, QList<QToolBar*>> m_actionToolBars;
    QMap<QToolBar*, QList<QAction*>> m_toolBarActions;
    QMap<QToolBar*, QList<QAction*>> m_toolBarInserted;
    QMap<QToolBar*, QList<QAction*>> m_defaultToolBars;
    QList<QToolBar*> m_customToolBars;
    QMainWindow* m_mainWindow = nullptr;
    ToolBarFactory m_toolBarFactory;
};

} // namespace QT_EXT
