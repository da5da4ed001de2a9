#include "player/panes/favoritestabwidget.h"

#include "player/music/openstreams.h"
#include "player/storage/appsettings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

FavoritesTabWidget::FavoritesTabWidget(QWidget* parent)
    : QStackedWidget(parent)
{
}

FavoritesTabWidget::~FavoritesTabWidget()
{
    AppSettings::instance().SetFavsView(currentIndex());
}

void FavoritesTabWidget::changeEvent(QEvent* event)
{
    QStackedWidget::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    for (int index = 0; index < count(); ++index)
        widget(index)->setFont(font());
}

// The window's shortcuts work while a page has the focus; accepted here
// so that the key does not climb to the window a second time.
void FavoritesTabWidget::keyPressEvent(QKeyEvent* event)
{
    if (OpenStreams* window = OpenStreams::instance())
        QCoreApplication::sendEvent(window->eventReceiver(), event);
    event->accept();
}
