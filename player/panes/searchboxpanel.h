#pragma once

#include "player/dialogs/searchmodes.h"

#include <QList>
#include <QMenu>
#include <QString>
#include <QWidget>

class QAction;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;
class TagsLabelScroll;
namespace QT_EXT {
class LineEditFilter;
}

// The strip at the top of the Search pane: the search text box, the Search
// button with its search-by menu, "Configure tags", "Group by" and a row
// of tags. A chosen mode, or Return, hands the search or the stream
// address to the main window at once; the pane's frame wires the two
// buttons' clicks and the tags. GUI thread only.
class SearchBoxPanel : public QWidget
{
    Q_OBJECT
public:
    explicit SearchBoxPanel(QWidget* parent = nullptr);

    virtual bool hasSearchText() const;

    QMenu& searchMenu() { return m_menu; }

    QGridLayout* gridLayout;
    QT_EXT::LineEditFilter* teSearch;
    TagsLabelScroll* lblSearchTags;
    QWidget* scrollAreaWidgetContents;
    QToolButton* btSearch;
    QPushButton* btSaveTag;
    QToolButton* btGroupBy;
    QLabel* lblSearch;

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
    void slot_Play();
    void slot_searchByLastFMArtist();
    void slot_searchByLastFMTag();
    void slot_searchReturnPressed();
    // "Group by" gets the main window's grouping menu.
    void slot_Init();

private:
    void setUpForm();
    void connectActions();
    void choose(SearchModes::Mode mode);
    void searchStep();
    QString typedText() const;

    SearchModes m_modes;
    QString m_lastSearchText;
    QList<QAction*> m_actions;
    QMenu m_menu;
};
