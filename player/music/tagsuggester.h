#pragma once

#include "qtextlib/suggestor.h"

// Last.fm tag names for what the user types into the Music pane's tag
// box. GUI thread only.
class tagSuggester : public QT_EXT::Suggestor
{
    Q_OBJECT
public:
    explicit tagSuggester(QObject* parent = nullptr);

    // Asks the Last.fm web service's tag search with the discovery key.
    QString suggestionUrl(const QString& text) override;
    // The text of every "name" element, in document order.
    QStringList parseSuggestions(const QByteArray& reply) override;
};
