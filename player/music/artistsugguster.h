#pragma once

#include "qtextlib/suggestor.h"

// Artist names that the Echo Nest service suggests for what the user typed
// in the Music pane's search box. GUI thread only.
class ArtistSugguster : public QT_EXT::Suggestor
{
    Q_OBJECT
public:
    explicit ArtistSugguster(QObject* parent = nullptr);

    QString suggestionUrl(const QString& text) override;
    // The text of every "name" element, in document order; an error ends
    // the reading.
    QStringList parseSuggestions(const QByteArray& reply) override;
};
