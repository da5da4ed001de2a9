/*
 * Shows a titled notice in a tool-tip window of fixed size. showMessage fills it, shows it and
 * starts a single-shot timer that hides it; a left click on the text hides it earlier and sends
 * out the identifier of the latest message.
 */
#include "player/dialogs/popupwidget.h"

#include "player/dialogs/textbrowserex.h"
#include "player/dialogs/workareacorner.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QSize kPopupSize(250, 120);
const int kTitleHeight = 24;

} // namespace

PopupWidget::PopupWidget(QWidget* parent)
    : QWidget(parent, Qt::ToolTip)
{
    m_text = new TextBrowserEx(this);
    m_title = new QLabel(this);
    m_title->setMaximumHeight(kTitleHeight);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_text);
    // Sized before it is placed, since the corner position depends on the size.
    setFixedSize(kPopupSize);
    placeAtWorkAreaCorner(this);
    connect(m_text, &TextBrowserEx::signal_mouseButtonLeft, this, &PopupWidget::slot_labelTextMouseLeftButton);
}

void PopupWidget::showMessage(const QString& html, const QString& title, int msecs, int identifier)
{
    m_text->setHtml(html);
    m_title->setText(QStringLiteral("<html><b>%1</b></html>").arg(title));
    show();
    m_identifier = identifier;
    // The timer is tied to this object, so nothing is called once the pop-up is destroyed.
    QTimer::singleShot(msecs, this, &PopupWidget::slot_Hide);
}

QString PopupWidget::titleText() const
{
    return m_title->text();
}

QString PopupWidget::text() const
{
    return m_text->toPlainText();
}

void PopupWidget::slot_Hide()
{
    hide();
}

void PopupWidget::slot_labelTextMouseLeftButton(QWidget* widget, const QPoint& point)
{
    Q_UNUSED(widget)
    Q_UNUSED(point)
    hide();
    // Sent after hiding, so a receiver may show the next notice from its slot without having it
    // hidden again.
    emit signal_Clicked(m_identifier);
}
