#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace QT_EXT {

class WaitCursor;

// Fetches type-ahead suggestions for a text from a web service and reports
// them with `ready`. A subclass names the request (suggestionUrl, putting
// the text in with queryUrl) and reads the reply (parseSuggestions). The
// application shows the busy cursor while a request runs. GUI thread only.
class Suggestor : public QObject
{
    Q_OBJECT
public:
    explicit Suggestor(QObject* parent = nullptr);
    ~Suggestor() override;

public slots:
    // Texts of fewer than 3 characters are ignored.
    virtual void requestSuggestions(const QString& text);
    virtual QString suggestionUrl(const QString& text) = 0;
    // Also called with what a failed request received, often nothing.
    virtual QStringList parseSuggestions(const QByteArray& reply) = 0;

signals:
    void ready(const QStringList& suggestions);

protected slots:
    void slot_handleNetworkData(const QByteArray& bytes);

protected:
    // The address with the value added as an encoded query item, so that
    // no typed character changes the request's meaning.
    static QString queryUrl(const QString& address, const QString& name, const QString& value);
    // The text of every element of that name, in document order; an error
    // ends the reading, so a reply cut short gives the names before the cut.
    static QStringList elementTexts(const QByteArray& reply, const QString& element);

private:
    std::unique_ptr<WaitCursor> m_busyCursor;
};

} // namespace QT_EXT
