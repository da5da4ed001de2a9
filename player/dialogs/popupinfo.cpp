/*
 * Shows a translucent tool-tip window with a picture beside or above a text. The constructor picks
 * one of two fixed layouts; after that showInfo fills the window, remembers the stream and starts
 * the countdown to hiding. Clicks on the text arrive as signals of the text browser, clicks
 * elsewhere as mouse events of the window, and both end in activate(). Entering and leaving with
 * the mouse just changes the opacity.
 */
#include "player/dialogs/popupinfo.h"

#include "player/dialogs/textbrowserex.h"
#include "player/dialogs/workareacorner.h"
#include "player/storage/appsettings.h"

#include <QBoxLayout>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>

namespace {

const qreal kRestOpacity = 0.7;
const int kShowMs = 10000;
const int kTextPointSize = 9;
const int kWideOrientation = 1;

// What differs between the two forms of the pop-up: window size, picture size, the direction of
// the box and the style.
struct Layout
{
    QSize size;
    QSize picture;
    QBoxLayout::Direction direction;
    const char* styleSheet;
};

const Layout kWide = {QSize(350, 120), QSize(96, 96), QBoxLayout::LeftToRight,
                      "QWidget#PopupInfo { background-color: lightsteelblue; border-radius: 8px; "
                      "border: 1px solid gray; }"};
const Layout kTall = {QSize(150, 260), QSize(128, 128), QBoxLayout::TopToBottom,
                      "QWidget#PopupInfo { background-color: qlineargradient(spread:pad, y1:0.034, "
                      "x1:0.0170455, y2:1, x2:0, stop:0 rgba(100, 151, 255, 255), stop:1 rgba(255, 255, "
                      "255, 255)); border-radius: 8px; border: 1px solid gray; }"};

const QString kStationPicture = QStringLiteral(":/Saffrel/Resources/RadioStation.png");

} // namespace

PopupInfo::PopupInfo(QWidget* parent)
    : QWidget(parent, Qt::ToolTip)
{
    setWindowOpacity(kRestOpacity);
    setMouseTracking(true);
    // The value 1 gives the wide form, 350 by 120 with a 96-pixel picture. Any other value gives
    // the tall one, 150 by 260 with a 128-pixel picture.
    const bool wide = AppSettings::instance().GetPopupInfoOrientation() == kWideOrientation;
    const Layout& layout = wide ? kWide : kTall;
    // Both style sheets select QWidget#PopupInfo, so the background and border depend on this
    // exact name.
    setObjectName(QStringLiteral("PopupInfo"));
    setStyleSheet(QString::fromLatin1(layout.styleSheet));
    auto* box = new QBoxLayout(layout.direction, this);
    // The size is set before the window is placed, because the position that fits a corner depends
    // on it.
    resize(layout.size);
    placeAtWorkAreaCorner(this);
    m_pictureSize = layout.picture;

    m_picture = new QLabel(this);
    m_picture->setScaledContents(true);
    m_text = new TextBrowserEx(this);
    box->addWidget(m_picture);
    box->addWidget(m_text);
    QFont font = m_text->font();
    font.setPointSize(kTextPointSize);
    m_text->setFont(font);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setStyleSheet(QStringLiteral("background-color: transparent;"));
    m_picture->setMinimumSize(m_pictureSize);
    // Equal minimum and maximum sizes keep a long text or a large picture from stretching the
    // window away from its corner.
    setMinimumSize(layout.size);
    setMaximumSize(layout.size);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_text, &TextBrowserEx::signal_mouseButtonLeft, this, &PopupInfo::slot_labelTextMouseLeftButton);
    connect(m_text, &TextBrowserEx::signal_mouseButtonRight, this, &PopupInfo::slot_labelTextMouseRightButton);
}

// Every showing starts a timer of its own, gone once it fired: an earlier
// one still hides the pop-up.
void PopupInfo::startHideTimer()
{
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &PopupInfo::slot_widgetPopup);
    // The timer belongs to the pop-up; without this, one finished timer per showing would pile up
    // until the pop-up is destroyed.
    connect(timer, &QTimer::timeout, timer, &QObject::deleteLater);
    timer->start(kShowMs);
}

void PopupInfo::showInfo(const QPixmap* picture, const QString& text, AppStream* stream)
{
    startHideTimer();
    // Kept apart from the browser, which turns the text into a document and may not give the same
    // string back.
    m_textSource = text;
    m_text->setText(text);
    if (!picture)
        m_picture->clear();
    else if (picture->isNull())
        m_picture->setPixmap(QPixmap(kStationPicture));
    else
        m_picture->setPixmap(picture->scaled(m_pictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_stream = stream;
    show();
}

QPixmap PopupInfo::picture() const
{
    // Returns a copy, so the caller's picture stays valid when the next showing replaces the
    // label's.
    return m_picture->pixmap(Qt::ReturnByValue);
}

void PopupInfo::slot_widgetPopup()
{
    hide();
}

void PopupInfo::slot_labelTextMouseLeftButton(QWidget* widget, const QPoint& point)
{
    Q_UNUSED(widget)
    Q_UNUSED(point)
    activate();
}

void PopupInfo::slot_labelTextMouseRightButton(QWidget* widget, const QPoint& point)
{
    Q_UNUSED(widget)
    Q_UNUSED(point)
    activate();
}

void PopupInfo::activate()
{
    // The stream goes out before the window hides; receivers are told Trigger, the same reason as
    // a plain click on the tray icon.
    emit signal_Activated(m_stream, QSystemTrayIcon::Trigger);
    hide();
}

void PopupInfo::enterEvent(QEvent* event)
{
    setWindowOpacity(1.0);
    QWidget::enterEvent(event);
}

void PopupInfo::leaveEvent(QEvent* event)
{
    setWindowOpacity(kRestOpacity);
    QWidget::leaveEvent(event);
}

void PopupInfo::mousePressEvent(QMouseEvent* event)
{
    // Here the left button alone counts, while on the text both left and right clicks activate the
    // pop-up.
    if (event->button() == Qt::LeftButton) {
        activate();
        event->accept();
    }
    QWidget::mousePressEvent(event);
}
