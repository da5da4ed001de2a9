#pragma once

#include <QObject>

class MainWindow;
class QAction;

// The feeds menu of the window's Search button: a chosen feed is shown on
// the search page, its name in the search box.
class MainSlots : public QObject
{
    Q_OBJECT
public:
    explicit MainSlots(QObject* parent = nullptr);

    void attach(MainWindow* window);

public slots:
    void slot_menuSearch(QAction* action);

private:
    MainWindow* m_window = nullptr;
};
