#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <QTabWidget>

// The tabs of the Search pane: "Search by" and one result tab per search
// kind, movable, the result tabs' order kept in the settings. GUI thread
// only.
class TabWidgetSearch : public QTabWidget
{
    Q_OBJECT
public:
    explicit TabWidgetSearch(QWidget* parent = nullptr);

    void addSearchByTab(QWidget* widget);
    // Widget i is of kind i; they are added in the saved order.
    void addResultTabs(const QList<QWidget*>& widgets);
    static void tabInfo(int kind, QIcon& icon, QString& text);
    void setTabTextOf(QWidget* widget, const QString& text);
    // -1 for a widget that is no result tab.
    int kindOf(QWidget* widget) const { return m_kinds.value(widget, -1); }

public slots:
    void slot_tabMoved(int from, int to);

private:
    void addResultTab(QWidget* widget, int kind);
    static QList<int> savedOrder(int count);

    QHash<QWidget*, int> m_kinds;
};
