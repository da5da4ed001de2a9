#pragma once

#include <QStackedWidget>

// The favourites pane's pages (list, logos). Keys go to the main window's
// own handling; the shown page is remembered for the next start.
class FavoritesTabWidget : public QStackedWidget
{
    Q_OBJECT
public:
    explicit FavoritesTabWidget(QWidget* parent = nullptr);
    ~FavoritesTabWidget() override;

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
