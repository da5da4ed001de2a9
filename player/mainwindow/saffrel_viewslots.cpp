// The info line, the clicks on the player panel's labels (quick search,
// flag search, active stations, the track panel's menu) and the small
// view slots.

#include "player/mainwindow/saffrel.h"

#include "player/dialogs/frametrackpanel.h"
#include "player/dialogs/labelclick.h"
#include "player/dialogs/lineeditlabel.h"
#include "player/dialogs/logolabel.h"
#include "player/dialogs/minipanel.h"
#include "player/panes/treelibrary.h"
#include "player/panes/treetabsframe.h"
#include "qtextlib/lineeditex.h"
#include "qtextlib/messageboxes.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>

namespace {

const QString kQuickSearchStyle =
    QStringLiteral("QFrame { background-color: white; color: black; border-radius: 4px; }");

} // namespace

// To be run once, after the labels, the track panel and the library tree exist. Connecting again
// would run the slots twice for one click, so the track panel's menu, for instance, would open a
// second time after closing.
void Saffrel::connectPanelLabels()
{
    connect(lblStatus, &LabelClick::signal_mouseButtonLeft, this, &Saffrel::slot_lblStatusMouseLeftButton);
    connect(lblFlag, &LabelClick::signal_mouseButtonLeft, this, &Saffrel::slot_lblFlagMouseLeftButton);
    connect(lblFlag, &LabelClick::signal_mouseButtonRight, this, &Saffrel::slot_lblFlagMouseRightButton);
    connect(lblActiveStations, &LabelClick::signal_mouseButtonLeft, this,
            &Saffrel::slot_lblActiveStationsMouseLeftButton);
    connect(frameTrackPanel, &FrameTrackPanel::signal_mouseButtonRight, this,
            &Saffrel::slot_frameTrackPanelMouseRightButton);
    connect(lblStreamType, &LabelClick::signal_mouseButtonLeft, this, &Saffrel::slot_bitrateMouseLeftButton);
    connect(libraryTree, &TreeLibrary::signal_mouseButtonLeft, this, &Saffrel::slot_treeLibraryMouseButtonLeft);
    connect(actionShow_mini_window, &QAction::triggered, this, &Saffrel::slot_miniPanel);
    connect(actionToggle_orientation, &QAction::triggered, this, &Saffrel::slot_toggleOrientation);
}

// One space is always put between the parts, even if one is empty: "Playing" and an empty second
// part give "Playing" with a trailing space.
void Saffrel::setStreamStatusParts(AppStream* stream, const QString& first, const QString& second, bool ellipsis)
{
    setStreamStatus(stream, first + QLatin1Char(' ') + second, ellipsis);
}

// Leaves m_infoText alone, so a passing text can be shown here and showStoredInfoText can bring
// the stored one back.
void Saffrel::showInfoLine(const QString& text)
{
    lblInfo->setText(text);
    if (m_miniPanel)
        m_miniPanel->setInfoText(text, m_emptyText);
}

void Saffrel::showStoredInfoText()
{
    showInfoLine(m_infoText);
}

void Saffrel::slot_lblStatusMouseLeftButton(QWidget*, const QPoint&)
{
    // The box is made at the first click and then reused, which keeps returnPressed connected
    // once.
    if (!m_quickSearch) {
        m_quickSearch = new LineEditLabel(frameTrackPanel);
        // Takes the label's place but reaches two pixels lower: a label 20 pixels high gives a box
        // of 22.
        m_quickSearch->setGeometry(lblStatus->geometry().adjusted(0, 0, 0, 2));
        m_quickSearch->setStyleSheet(kQuickSearchStyle);
        connect(m_quickSearch->lineEdit(), &QLineEdit::returnPressed, this, &Saffrel::slot_searchEditFinished);
    }
    m_quickSearch->show();
    m_quickSearch->setFocus();
}

void Saffrel::slot_lblFlagMouseLeftButton(QWidget*, const QPoint&)
{
    // The tool tip's caption doubles as the search text. Without one the click does nothing, and
    // the search pane isn't opened either.
    const QString caption = lblFlag->toolTipCaption();
    if (caption.isEmpty())
        return;
    showPane(TreeTabsFrame::SearchPane, false);
    m_stationsApi.search(caption, false);
}

void Saffrel::slot_lblActiveStationsMouseLeftButton(QWidget*, const QPoint& globalPosition)
{
    showActiveStationsMenu(globalPosition);
}

// The cover art has a menu of its own.
void Saffrel::slot_frameTrackPanelMouseRightButton(const QPoint& globalPosition)
{
    // childAt expects the panel's own coordinates, while the signal brings global ones. Over the
    // bare panel it returns null, which is not the cover art, so the menu opens.
    const QWidget* child = frameTrackPanel->childAt(frameTrackPanel->mapFromGlobal(globalPosition));
    if (child == lblCoverArt)
        return;
    // The menu can live on the stack because exec returns only after it has closed; its entry goes
    // with it.
    QMenu menu(this);
    connect(menu.addAction(tr("Play from clipboard")), &QAction::triggered, this, &Saffrel::slot_playFromClipboard);
    menu.exec(globalPosition);
}

void Saffrel::slot_bitrateMouseLeftButton(QWidget*, const QPoint&) {}

void Saffrel::slot_treeLibraryMouseButtonLeft(QWidget*, const QPoint&) {}

void Saffrel::slot_lblFlagMouseRightButton(QWidget*, const QPoint&) {}

void Saffrel::slot_toggleOrientation() {}

void Saffrel::slot_treeMenuActive(bool active)
{
    m_treeMenuActive = active;
}

void Saffrel::slot_playFromClipboard()
{
    // Trimmed first, so a clipboard holding only spaces or line breaks counts as empty and no
    // question is asked.
    const QString address = QApplication::clipboard()->text().trimmed();
    // The address is itself the text of the question, so the user sees what would be played. No
    // and Cancel both leave things as they are.
    if (!address.isEmpty() && QT_EXT::askYesNoCancel(address) == QMessageBox::Yes)
        connectStreamUrl(address, nullptr);
}

void Saffrel::slot_searchEditFinished()
{
    // The box exists here, since the signal comes from its own line edit.
    const QString text = m_quickSearch->lineEdit()->text().trimmed();
    // Hidden and not deleted: its line edit is still sending the signal, and the next click on the
    // status label shows the box again.
    m_quickSearch->hide();
    searchOrConnect(text, QString(), true);
}
