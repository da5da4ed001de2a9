/*
 * Lets the user enter a text and pick what to do with it, then closes with the outcome stored for
 * the owner to read. Buttons, menu actions and the Return key lead to small slots that name a
 * mode; choose() hands that mode and the text to m_modes and accepts the dialog when the pair is
 * usable. Clearing the history takes its own way: it bypasses m_modes and sets a flag. The
 * constructor builds the widgets first, then the actions, then the menu, as each step uses the one
 * before.
 */
#include "player/dialogs/searchdlg.h"

#include "player/dialogs/qlineeditex.h"
#include "player/dialogs/searchcombobox.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

const int kMaxVisibleEntries = 25;

} // namespace

SearchDlg::SearchDlg(const SearchHistoryList* history, QWidget* parent)
    : QT_EXT::BaseDialog(parent)
{
    // Creates the widgets that the connections below dereference, so it has to come first.
    setUpForm();
    setWindowTitle(tr("URL or search"));
    connect(btSearch, &QToolButton::clicked, this, &SearchDlg::slot_Search);
    connect(btCancel, &QPushButton::clicked, this, &SearchDlg::slot_Cancel);
    connect(btURL, &QPushButton::clicked, this, &SearchDlg::slot_Play);
    connectActions();
    connect(cbSearch->edit(), &QLineEdit::returnPressed, this, &SearchDlg::slot_searchReturnPressed);
    const QString hint = tr("Search text or URL") + QStringLiteral("...");
    cbSearch->setHintText(hint);
    cbSearch->setStatusTip(hint);
    // Without a history the combo box simply starts with no entries.
    if (history)
        cbSearch->fillHistory(*history);
    cbSearch->setMaxVisibleItems(kMaxVisibleEntries);
    // Needs m_actions, which connectActions() has filled with the clear-history action included;
    // the dialog form of the menu asks for that action.
    SearchModes::fillMenu(m_menu, m_actions, true);
    // The button does not take ownership of the menu, which stays a member of the dialog.
    btSearch->setMenu(&m_menu);
}

// The combo box's signal_Go and signal_Menu stay unconnected: choosing an
// entry only fills the edit.
void SearchDlg::connectActions()
{
    // The actions become children of the dialog and are deleted with it.
    m_actions = SearchModes::createActions(this, "SearchDlg", true);
    // The handlers stand in the order of the mode table, because action i is connected to handler
    // i: index 2 is "By Genre" and has to meet slot_searchByGenre. A new mode needs its handler at
    // the same position, or the later actions run the wrong search.
    const QList<void (SearchDlg::*)()> handlers = {
        &SearchDlg::slot_searchByAll,          &SearchDlg::slot_searchByName,
        &SearchDlg::slot_searchByGenre,        &SearchDlg::slot_searchByTags,
        &SearchDlg::slot_searchByCountry,      &SearchDlg::slot_searchByURL,
        &SearchDlg::slot_searchByComment,      &SearchDlg::slot_searchByWebsite,
        &SearchDlg::slot_searchByCountryState, &SearchDlg::slot_searchShoutcast,
        &SearchDlg::slot_searchByLastFMArtist, &SearchDlg::slot_searchByLastFMTag,
        &SearchDlg::slot_openURL,              &SearchDlg::slot_clearSearchHistory,
    };
    for (int i = 0; i < handlers.size(); ++i)
        connect(m_actions.at(i), &QAction::triggered, this, handlers.at(i));
}

// Call it after construction, as filling the history empties the edit. The text replaces what is
// there and starts no search.
void SearchDlg::setSearchText(const QString& text)
{
    if (QLineEdit* edit = cbSearch->lineEdit())
        edit->setText(text);
}

bool SearchDlg::hasSearchText() const
{
    return !cbSearch->isTextEmpty();
}

// The common end of the mode slots. With "jazz" in the edit and Genre chosen, the prefix becomes
// "g:", the text stays "jazz" and the dialog is accepted. On an empty edit nothing is stored and
// the dialog stays open. hasSearchText() is virtual, so a subclass can change when a choice
// counts.
void SearchDlg::choose(SearchModes::Mode mode)
{
    if (hasSearchText() && m_modes.choose(mode, cbSearch->text()))
        accept();
}

void SearchDlg::slot_searchByAll()
{
    choose(SearchModes::All);
}

void SearchDlg::slot_searchByName()
{
    choose(SearchModes::Name);
}

void SearchDlg::slot_searchByGenre()
{
    choose(SearchModes::Genre);
}

void SearchDlg::slot_searchByTags()
{
    choose(SearchModes::Tags);
}

void SearchDlg::slot_searchByCountry()
{
    choose(SearchModes::Country);
}

void SearchDlg::slot_searchByURL()
{
    choose(SearchModes::Url);
}

void SearchDlg::slot_searchByComment()
{
    choose(SearchModes::Comment);
}

void SearchDlg::slot_searchByWebsite()
{
    choose(SearchModes::Website);
}

void SearchDlg::slot_searchByCountryState()
{
    choose(SearchModes::CountryState);
}

void SearchDlg::slot_searchShoutcast()
{
    choose(SearchModes::Shoutcast);
}

void SearchDlg::slot_openURL()
{
    choose(SearchModes::OpenUrl);
}

void SearchDlg::slot_searchByLastFMArtist()
{
    choose(SearchModes::LastFMArtist);
}

void SearchDlg::slot_searchByLastFMTag()
{
    choose(SearchModes::LastFMTag);
}

// A click on the button itself; its menu offers the narrower modes.
void SearchDlg::slot_Search()
{
    slot_searchByAll();
}

void SearchDlg::slot_Cancel()
{
    reject();
}

// The Play button does the same as the "Open as URL" action: the text is taken as an address.
void SearchDlg::slot_Play()
{
    slot_openURL();
}

// Only the entries shown here go. The owner's list was not kept and is untouched, so the owner has
// to ask isHistoryCleared() after exec(), whose result is the same as for a search.
void SearchDlg::slot_clearSearchHistory()
{
    cbSearch->clear();
    m_historyCleared = true;
    accept();
}

// Return closes the dialog even on an empty edit; the owner then finds
// nothing to search.
void SearchDlg::slot_searchReturnPressed()
{
    slot_searchByAll();
    accept();
}

void SearchDlg::setUpForm()
{
    setObjectName(QStringLiteral("SearchDlgClass"));
    resize(395, 108);
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);
    lblSearch = new QLabel(tr("Text:"), this);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    QFont bold = lblSearch->font();
    bold.setBold(true);
    bold.setWeight(75);
    lblSearch->setFont(bold);
    // The label, the combo box and the line each span four columns; the buttons share row 4, in
    // columns 0 to 2.
    gridLayout->addWidget(lblSearch, 0, 0, 1, 4);
    cbSearch = new SearchComboBox(this);
    cbSearch->setObjectName(QStringLiteral("cbSearch"));
    cbSearch->setMinimumSize(0, 22);
    gridLayout->addWidget(cbSearch, 1, 0, 1, 4);
    line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    gridLayout->addWidget(line, 2, 0, 1, 4);
    btURL = new QPushButton(tr("Play"), this);
    btURL->setObjectName(QStringLiteral("btURL"));
    gridLayout->addWidget(btURL, 4, 0);
    btSearch = new QToolButton(this);
    btSearch->setObjectName(QStringLiteral("btSearch"));
    btSearch->setText(tr("Search"));
    btSearch->setMinimumSize(100, 22);
    btSearch->setIconSize(QSize(16, 20));
    // Splits the button in two: the main part emits clicked, the arrow part opens the menu.
    btSearch->setPopupMode(QToolButton::MenuButtonPopup);
    btSearch->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btSearch->setArrowType(Qt::NoArrow);
    gridLayout->addWidget(btSearch, 4, 1);
    btCancel = new QPushButton(tr("Cancel"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    // Push buttons in a dialog are auto-default; this keeps Cancel from becoming the button that
    // Return presses.
    btCancel->setAutoDefault(false);
    gridLayout->addWidget(btCancel, 4, 2);
}
