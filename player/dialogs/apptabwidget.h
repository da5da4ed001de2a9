#pragma once

#include <QTabWidget>

// A tab widget whose owner may switch the pages itself, with the tab bar
// hidden.
class AppTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit AppTabWidget(QWidget* parent = nullptr, bool hideTabBar = false);
};
