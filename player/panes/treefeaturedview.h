#pragma once

#include "player/panes/treestationview.h"

// The Featured Stations pane's list: the directory's random pick of
// stations by genre, tag or country, sorted as the user chose, or its most
// liked stations in the directory's order. Filled only on demand. GUI
// thread only.
class TreeFeaturedView : public TreeStationView
{
    Q_OBJECT
public:
    explicit TreeFeaturedView(QWidget* parent = nullptr);

    // The genre, tag or country asked for, and its qualifier: empty, a
    // country name, or one of "c:", "g:", "t:". A later refresh repeats them.
    void setTexts(const QString& text, const QString& qualifier);
    // Without force, shown stations are only rendered again.
    void reloadSource(bool force) override;
    virtual void loadPopular(bool force);

    QString requestText() const { return m_text; }
    QString qualifier() const { return m_qualifier; }

private:
    // False when shown stations were only rendered again.
    bool prepareRequest(bool force);

    QString m_text;
    QString m_qualifier;
};
