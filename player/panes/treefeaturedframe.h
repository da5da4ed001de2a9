#pragma once

#include "player/panes/treerefreshbrowserframe.h"

#include <QMap>

class TreeFeaturedView;

// The Featured Stations pane: a bar whose buttons ask the directory for a
// random pick by a filter, for a country's stations or for the most liked
// ones, and in administrator mode opens outside radio directories, above
// the list that shows them. GUI thread only.
class TreeFeaturedFrame : public TreeRefreshBrowserFrame
{
    Q_OBJECT
public:
    explicit TreeFeaturedFrame(QWidget* parent = nullptr);

    TreeFeaturedView* featuredView();
    QPushButton* popularButton() const { return m_popularButton; }
    // Null unless the frame was made in administrator mode.
    QPushButton* directoriesButton() const { return m_directoriesButton; }
    // The outside directories by name.
    const QMap<QString, QString>& directories() const { return m_directories; }

    // The filter dialog, then the window's featured list.
    void refresh() override;
    // Once the user's country is known, the country dialog, then the
    // window's featured list of the chosen country.
    void showLocalStations() override;

protected:
    TreeStationView* createStationView() override;

public slots:
    void slot_Popular();
    void slot_Directories();

private:
    QPushButton* addBarButton(const QString& text, const QString& icon, void (TreeFeaturedFrame::*slot)());
    void pickLocalCountry(const QString& country);

    QMap<QString, QString> m_directories;
    QPushButton* m_popularButton = nullptr;
    QPushButton* m_directoriesButton = nullptr;
    // The user's country is being looked up for the country dialog.
    bool m_countryAsked = false;
};
