#pragma once

#include "player/dialogs/searchmodes.h"
#include "player/storage/searchhistory.h"
#include "qtextlib/basedialog.h"

#include <QList>
#include <QMenu>
#include <QString>

class QAction;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;
class SearchComboBox;

// The "URL or search" dialog: a text typed or taken from the remembered
// searches becomes, by the chosen mode, a search or a stream address. It
// searches nothing itself: the owner reads the results after exec()
// returns. GUI thread only.
class SearchDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    // The list is read only here and not kept.
    SearchDlg(const SearchHistoryList* history, QWidget* parent = nullptr);

    void setSearchText(const QString& text);
    QString url() const { return m_modes.url(); }
    QString searchPrefix() const { return m_modes.searchPrefix(); }
    QString searchText() const { return m_modes.searchText(); }
    bool isHistoryCleared() const { return m_historyCleared; }
    QMenu& searchMenu() { return m_menu; }

    virtual bool hasSearchText() const;

    QGridLayout* gridLayout;
    QLabel* lblSearch;
    SearchComboBox* cbSearch;
    QFrame* line;
    QPushButton* btURL;
    QToolButton* btSearch;
    QPushButton* btCancel;

public slots:
    void slot_searchByAll();
    void slot_searchByName();
    void slot_searchByGenre();
    void slot_searchByTags();
    void slot_searchByCountry();
    void slot_searchByURL();
    void slot_searchByComment();
    void slot_searchByWebsite();
    void slot_searchByCountryState();
    void slot_searchShoutcast();
    void slot_openURL();
    void slot_searchByLastFMArtist();
    void slot_searchByLastFMTag();
    void slot_Search();
    void slot_Cancel();
    void slot_Play();
    void slot_clearSearchHistory();
    void slot_searchReturnPressed();

private:
    void setUpForm();
    void connectActions();
    void choose(SearchModes::Mode mode);

    SearchModes m_modes;
    bool m_historyCleared = false;
    QList<QAction*> m_actions;
    QMenu m_menu;
};
