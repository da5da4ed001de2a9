#pragma once

#include "player/panes/listwidgetbase.h"
#include "player/services/brontalradioapi.h"

#include <QIcon>

namespace BASS {
class Genre;
}

// The directory's genres, asked for on the first load with a directory
// client of its own; the rows arrive after the load and are sorted when
// the answer ends. GUI thread only.
class ListGenres : public ListWidgetBase
{
    Q_OBJECT
public:
    explicit ListGenres(QWidget* parent = nullptr, bool hasAllRow = false);

    void fillList() override;
    // In English; empty for the catch-all row and rows that are no genre.
    QString genreOfItem(const QListWidgetItem* item) const;
    QString currentGenre() const { return genreOfItem(currentItem()); }

public slots:
    void slot_genreFound(const BASS::Genre* genre);
    void slot_bnAPIFinished(int id, bool error);

private:
    BrontalRadioAPI m_api;
    QIcon m_genreIcon {QStringLiteral(":/Saffrel/Resources/Track.png")};
};
