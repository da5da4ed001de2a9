/*
 * Turns the typed text and a chosen mode into a station search or a stream connection. Each
 * search-by slot calls choose, which has m_modes work out either an address or a search text;
 * searchStep then hands it to OpenStreams or StationSearch. The text searched last is kept between
 * calls and holds back an immediate repeat. Both receivers are looked up at the moment of use and
 * may be absent, in which case nothing is sent.
 */
#include "player/panes/searchboxpanel.h"

#include "player/music/openstreams.h"
#include "player/music/stationsearch.h"
#include "player/panes/tagslabelscroll.h"
#include "player/storage/stylesheets.h"
#include "qtextlib/lineeditex.h"
#include "qtextlib/lineeditfilter.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

const int kInitDelayMs = 1000;
// Qt's own upper limit for a widget's size: as a maximum width it leaves the widget free to grow.
const int kMaxSize = 16777215;

} // namespace

SearchBoxPanel::SearchBoxPanel(QWidget* parent)
    : QWidget(parent)
{
    setUpForm();
    // The order matters: setUpForm makes the text box and buttons used from here on, and
    // connectActions fills m_actions, from which fillMenu builds the menu.
    connectActions();
    connect(teSearch->lineEdit(), &QLineEdit::returnPressed, this, &SearchBoxPanel::slot_searchReturnPressed);
    SearchModes::fillMenu(m_menu, m_actions, false);
    btSearch->setMenu(&m_menu);
    // Replaces the text that setUpForm gave this button.
    btSaveTag->setText(tr("Configure tags"));
    applyStyleSheet(lblSearch);
    applyStyleSheet(this);
    // With the panel as its context, the timer's call is dropped if the panel is destroyed within
    // that second.
    QTimer::singleShot(kInitDelayMs, this, &SearchBoxPanel::slot_Init);
}

void SearchBoxPanel::connectActions()
{
    m_actions = SearchModes::createActions(this, "SearchBoxPanel", false);
    // Paired with the actions by position alone: action 0 runs the first handler, action 12 the
    // last. The order must match that of SearchModes::createActions, which must return at least
    // these 13; an action added in the middle there needs its handler at the same place here.
    const QList<void (SearchBoxPanel::*)()> handlers = {
        &SearchBoxPanel::slot_searchByAll,          &SearchBoxPanel::slot_searchByName,
        &SearchBoxPanel::slot_searchByGenre,        &SearchBoxPanel::slot_searchByTags,
        &SearchBoxPanel::slot_searchByCountry,      &SearchBoxPanel::slot_searchByURL,
        &SearchBoxPanel::slot_searchByComment,      &SearchBoxPanel::slot_searchByWebsite,
        &SearchBoxPanel::slot_searchByCountryState, &SearchBoxPanel::slot_searchShoutcast,
        &SearchBoxPanel::slot_searchByLastFMArtist, &SearchBoxPanel::slot_searchByLastFMTag,
        &SearchBoxPanel::slot_openURL,
    };
    for (int i = 0; i < handlers.size(); ++i)
        connect(m_actions.at(i), &QAction::triggered, this, handlers.at(i));
}

QString SearchBoxPanel::typedText() const
{
    return teSearch->lineEdit()->text();
}

bool SearchBoxPanel::hasSearchText() const
{
    // Nothing is trimmed, so a text of blanks counts as text.
    return !typedText().isEmpty();
}

void SearchBoxPanel::choose(SearchModes::Mode mode)
{
    // An empty box stops here, before m_modes is touched. A search step follows only when m_modes
    // accepts the mode and text.
    if (hasSearchText() && m_modes.choose(mode, typedText()))
        searchStep();
}

// An unchanged text is not searched twice in a row; addresses connect
// every time.
void SearchBoxPanel::searchStep()
{
    // An address goes before any search text, and leaves m_lastSearchText as it was.
    if (!m_modes.url().isEmpty()) {
        if (OpenStreams* streams = OpenStreams::instance())
            streams->connectUrl(m_modes.url());
        // Cleared even when no one could take the address; left in place, it would be connected
        // again by the next step instead of that step's search.
        m_modes.clearUrl();
        return;
    }
    // Only the text is compared; the prefix that is handed over with it takes no part.
    if (m_modes.searchText() == m_lastSearchText) {
        m_modes.clearSearchText();
        return;
    }
    // Remembered before the window is looked up, so a text counts as the last one even when no
    // window received it.
    m_lastSearchText = m_modes.searchText();
    // The window ignores an empty text: it is not handed over.
    StationSearch* window = StationSearch::instance();
    if (window && !m_lastSearchText.isEmpty())
        window->searchOrConnect(m_lastSearchText, m_modes.searchPrefix(), true);
}

// This slot and its siblings below only name their mode. They are separate functions because
// connectActions needs one handler without arguments for each action.
void SearchBoxPanel::slot_searchByAll()
{
    choose(SearchModes::All);
}

void SearchBoxPanel::slot_searchByName()
{
    choose(SearchModes::Name);
}

void SearchBoxPanel::slot_searchByGenre()
{
    choose(SearchModes::Genre);
}

void SearchBoxPanel::slot_searchByTags()
{
    choose(SearchModes::Tags);
}

void SearchBoxPanel::slot_searchByCountry()
{
    choose(SearchModes::Country);
}

void SearchBoxPanel::slot_searchByURL()
{
    choose(SearchModes::Url);
}

void SearchBoxPanel::slot_searchByComment()
{
    choose(SearchModes::Comment);
}

void SearchBoxPanel::slot_searchByWebsite()
{
    choose(SearchModes::Website);
}

void SearchBoxPanel::slot_searchByCountryState()
{
    choose(SearchModes::CountryState);
}

void SearchBoxPanel::slot_searchShoutcast()
{
    choose(SearchModes::Shoutcast);
}

void SearchBoxPanel::slot_openURL()
{
    choose(SearchModes::OpenUrl);
}

void SearchBoxPanel::slot_Play()
{
    // Treats the typed text as the open-URL action does, so with an empty box nothing is played.
    slot_openURL();
}

void SearchBoxPanel::slot_searchByLastFMArtist()
{
    choose(SearchModes::LastFMArtist);
}

void SearchBoxPanel::slot_searchByLastFMTag()
{
    choose(SearchModes::LastFMTag);
}

// The second step only forgets the text just searched, so that the next
// Return searches it again.
void SearchBoxPanel::slot_searchReturnPressed()
{
    slot_searchByAll();
    searchStep();
}

void SearchBoxPanel::slot_Init()
{
    btGroupBy->setPopupMode(QToolButton::InstantPopup);
    // The button shows the window's own menu and does not become its owner. If there is no window
    // yet, the button stays without a menu until this slot is called again.
    if (StationSearch* window = StationSearch::instance())
        btGroupBy->setMenu(window->searchGroupByMenu());
}

void SearchBoxPanel::setUpForm()
{
    setObjectName(QStringLiteral("SearchBoxPanel"));
    resize(655, 80);
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);

    lblSearch = new QLabel(tr("Search"), this);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    // Minimum and maximum width are the same, so the label keeps 80 pixels whatever the length of
    // its translation.
    lblSearch->setMinimumSize(80, 0);
    lblSearch->setMaximumSize(80, 16);
    QFont bold = lblSearch->font();
    bold.setBold(true);
    bold.setWeight(75);
    lblSearch->setFont(bold);
    lblSearch->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gridLayout->addWidget(lblSearch, 1, 3);

    teSearch = new QT_EXT::LineEditFilter(this);
    teSearch->setObjectName(QStringLiteral("teSearch"));
    teSearch->setMinimumSize(100, 22);
    teSearch->setMaximumSize(1024, 22);
    gridLayout->addWidget(teSearch, 1, 4);

    btSearch = new QToolButton(this);
    btSearch->setObjectName(QStringLiteral("btSearch"));
    btSearch->setText(tr("Search"));
    btSearch->setMinimumSize(100, 24);
    btSearch->setMaximumSize(kMaxSize, 24);
    // Splits the button: the arrow part opens the search-by menu, while a click on the rest is an
    // ordinary click, which this class does not connect.
    btSearch->setPopupMode(QToolButton::MenuButtonPopup);
    btSearch->setAutoRaise(false);
    btSearch->setArrowType(Qt::NoArrow);
    gridLayout->addWidget(btSearch, 1, 6);

    btSaveTag = new QPushButton(tr("Save Search"), this);
    btSaveTag->setObjectName(QStringLiteral("btSaveTag"));
    btSaveTag->setMinimumSize(0, 24);
    btSaveTag->setMaximumSize(kMaxSize, 24);
    gridLayout->addWidget(btSaveTag, 1, 8);

    btGroupBy = new QToolButton(this);
    btGroupBy->setObjectName(QStringLiteral("btGroupBy"));
    btGroupBy->setText(tr("Group by"));
    btGroupBy->setMinimumSize(0, 24);
    gridLayout->addWidget(btGroupBy, 1, 9);

    lblSearchTags = new TagsLabelScroll(this);
    lblSearchTags->setObjectName(QStringLiteral("lblSearchTags"));
    lblSearchTags->setMaximumSize(kMaxSize, 32);
    lblSearchTags->setFrameShape(QFrame::NoFrame);
    lblSearchTags->setFrameShadow(QFrame::Plain);
    lblSearchTags->setLineWidth(0);
    lblSearchTags->setWidgetResizable(true);
    // Made without a parent, because setWidget below hands it to the scroll area, which then owns
    // it.
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    // Only a starting size: being resizable, the contents are fitted to the scroll area
    // afterwards.
    scrollAreaWidgetContents->setGeometry(0, 0, 637, 32);
    lblSearchTags->setWidget(scrollAreaWidgetContents);
    // Spans columns 0 to 10, past both ends of the row above, which uses columns 3 to 9.
    gridLayout->addWidget(lblSearchTags, 2, 0, 1, 11);

    setTabOrder(teSearch, btSearch);
    setTabOrder(btSearch, btSaveTag);
    setTabOrder(btSaveTag, btGroupBy);
    setTabOrder(btGroupBy, lblSearchTags);
}
