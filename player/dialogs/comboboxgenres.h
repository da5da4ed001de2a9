#pragma once

#include "player/dialogs/comboboxbase.h"
#include "player/services/brontalradioapi.h"

#include <QIcon>

namespace BASS {
class Genre;
}

// The directory's genres, asked for on first need with a directory client
// of its own; the rows arrive after the load and are sorted when the
// request ends. GUI thread only.
class ComboBoxGenres : public ComboBoxBase
{
    Q_OBJECT
public:
    ComboBoxGenres(QWidget* parent = nullptr, bool withAllItem = false);

    void fill() override;
    // The current genre in English; empty for the catch-all row.
    QString currentGenre() const;
    // Only fixed tag rows give one, and this box lists none of them.
    QString currentTag() const;
    // The first row with exactly this text; an editable box shows a text
    // no row has.
    void selectGenre(const QString& text);
    const QIcon& genreIcon() const { return m_genreIcon; }

public slots:
    void slot_genreFound(const BASS::Genre* genre);
    void slot_bnAPIFinished(int id, bool error);

private:
    // The current row's text when its kind is listed; empty for the
    // catch-all row.
    QString currentName(bool genreRows) const;

    BrontalRadioAPI m_api;
    // Chosen while the rows were on their way; chosen again once they came.
    QString m_pendingGenre;
    QIcon m_genreIcon {QStringLiteral(":/Saffrel/Resources/Track.png")};
};
