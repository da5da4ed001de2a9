#include "qtextlib/suggestor.h"

#include "qtextlib/networkaccess.h"
#include "qtextlib/networkreply.h"
#include "qtextlib/waitcursor.h"

#include <QUrl>
#include <QUrlQuery>
#include <QXmlStreamReader>

namespace QT_EXT {

Suggestor::Suggestor(QObject* parent)
    : QObject(parent)
{
}

Suggestor::~Suggestor() = default;

void Suggestor::requestSuggestions(const QString& text)
{
    if (text.length() < 3)
        return;
    const QString url = suggestionUrl(text);
    // One request never leaves two busy cursors behind.
    m_busyCursor.reset();
    m_busyCursor = std::make_unique<WaitCursor>();
    NetworkReply* reply = NetworkAccess::instance()->get(QUrl(url));
    connect(reply, &NetworkReply::data, this, &Suggestor::slot_handleNetworkData);
}

void Suggestor::slot_handleNetworkData(const QByteArray& bytes)
{
    m_busyCursor.reset();
    emit ready(parseSuggestions(bytes));
}

QString Suggestor::queryUrl(const QString& address, const QString& name, const QString& value)
{
    QUrl url(address);
    QUrlQuery query(url);
    // Encoded beforehand: QUrlQuery leaves "+" alone, which servers read as
    // a blank.
    query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(name)),
                       QString::fromLatin1(QUrl::toPercentEncoding(value)));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

QStringList Suggestor::elementTexts(const QByteArray& reply, const QString& element)
{
    QStringList texts;
    QXmlStreamReader reader(reply);
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != element)
            continue;
        const QString text = reader.readElementText();
        // A text cut off by the end of the reply is no text.
        if (!reader.hasError())
            texts.append(text);
    }
    return texts;
}

} // namespace QT_EXT
