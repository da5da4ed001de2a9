#pragma once

#include "player/panes/treebaseframe.h"

#include <QMap>
#include <QString>

class QAction;
class QGridLayout;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TreeGoogleFrame;
class TreeLastFMBrowserFrame;
class TreeYouTubeFrame;
namespace QT_EXT {
class WebBrowser;
}

// The Websites pane: a bar of site buttons above a stack of site pages,
// one shown at a time, each registered under a page key. Back and
// Forward step through the history of the shown page's web view. In
// administrator mode an "Online Directories" page opens outside station
// directories or any address typed in. Which pages exist is fixed at
// construction. GUI thread only.
class TreeSearchBrowserFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    enum PageKey : int {
        GooglePage = 0,
        YouTubePage = 1,
        LastFMPage = 2,
        OnlineDirectoriesPage = 3,
    };
    static const int kPageKeys = 7;

    explicit TreeSearchBrowserFrame(QWidget* parent = nullptr);

    // A key without a page changes nothing.
    void showPage(int key);
    // Null for a key without a page.
    QWidget* page(int key) const;
    TreeGoogleFrame* googlePage() const;
    // Null while YouTube support was off when the pane was made.
    TreeYouTubeFrame* youTubePage() const;
    TreeLastFMBrowserFrame* lastFMPage() const;
    // The Last.fm page shown, opening the page of "artist - title" or of
    // an artist.
    void showLastFMPage(const QString& text);
    // The shown page itself when it is a web view, else its center widget
    // when it is a pane frame; null otherwise.
    QT_EXT::WebBrowser* currentBrowser() const;

    QStackedWidget* pages() const { return m_pages; }
    QFrame* topBar() const { return m_topBar; }
    QPushButton* backButton() const { return m_backButton; }
    QPushButton* forwardButton() const { return m_forwardButton; }
    // Null without administrator mode.
    QToolButton* onlineDirectoriesButton() const { return m_directoriesButton; }
    QMenu* onlineDirectoriesMenu() const { return m_directoriesMenu; }

public slots:
    void slot_Google();
    void slot_YouTube();
    void slot_LastFM();
    void slot_OnlineDirectories();
    void slot_OnlineDirectories(QAction* action);
    void slot_Back();
    void slot_Forward();
    void slot_OnlineDirectoriesFinished(QT_EXT::WebBrowser* view);

private:
    void addPage(int key, QWidget* page);
    QWidget* createPage(int key, bool adminMode);
    QWidget* createGooglePage();
    QWidget* createYouTubePage();
    QWidget* createOnlineDirectoriesPage();
    void createTopBar(bool adminMode);
    void appendToBar(QWidget* widget);
    QPushButton* addSiteButton(const QString& text, const QString& icon, void (TreeSearchBrowserFrame::*slot)());
    void createOnlineDirectoriesButton();
    void buildOnlineDirectoriesMenu();
    // Null when the user gave no address.
    QString askOnlineDirectory();
    void showAndFocus(int key);

    QPushButton* m_backButton;
    QPushButton* m_forwardButton;
    QStackedWidget* m_pages;
    QFrame* m_topBar = nullptr;
    QGridLayout* m_topLayout = nullptr;
    QToolButton* m_directoriesButton = nullptr;
    QMenu* m_directoriesMenu = nullptr;
    QMap<int, QWidget*> m_pageOfKey;
};
