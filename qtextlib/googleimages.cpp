/*
 * Sends an image search over HTTP and turns the JSON answer into records that callers read by
 * index. search() drops the old records and notes the id of the request; slot_Finished() takes
 * only answers with a noted id, has them parsed and reports through signal_Ready. Parsing runs in
 * two steps: findResults() and visit() collect the marked JSON objects, then appendResult() makes
 * one record from each. The service address is shared by all instances, while records and pending
 * ids belong to one object.
 */
#include "qtextlib/googleimages.h"

#include "qtextlib/constants.h"
#include "qtextlib/json.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/stringhelpers.h"

#include <QHash>

namespace QT_EXT {

namespace {

const QString kSearchPath = QStringLiteral("/ajax/services/search/images?v=1.0&q=");
const QString kSearchOptions = QStringLiteral("&start=1&filter=0&rsz=8");
const QString kSizeOption = QStringLiteral("&imgsz=");
const QString kSmallImages = QStringLiteral("small");
const QString kResultClassMember = QStringLiteral("GsearchResultClass");

// Returns a writable reference to one string built on the first call, so an assignment through it
// changes the address for every instance.
QString& serviceAddress()
{
    static QString address = QStringLiteral("http://") + QLatin1String(kImageSearchHost);
    return address;
}

// Maps a JSON member name to the field it fills. Looking up a name that is not listed gives a null
// member pointer, which appendResult() relies on to skip it.
const QHash<QString, QString GoogleImageResult::*>& textMembers()
{
    static const QHash<QString, QString GoogleImageResult::*> members{
        {QStringLiteral("imageId"), &GoogleImageResult::imageId},
        {QStringLiteral("unescapedUrl"), &GoogleImageResult::unescapedUrl},
        {QStringLiteral("url"), &GoogleImageResult::url},
        {QStringLiteral("visibleUrl"), &GoogleImageResult::visibleUrl},
        {QStringLiteral("title"), &GoogleImageResult::title},
        {QStringLiteral("titleNoFormatting"), &GoogleImageResult::titleNoFormatting},
        {QStringLiteral("originalContextUrl"), &GoogleImageResult::originalContextUrl},
        {QStringLiteral("content"), &GoogleImageResult::content},
        {QStringLiteral("contentNoFormatting"), &GoogleImageResult::contentNoFormatting},
        {QStringLiteral("tbUrl"), &GoogleImageResult::tbUrl},
    };
    return members;
}

// Kept apart from the text members because a pointer to an int field has another type; these
// values also need a conversion.
const QHash<QString, int GoogleImageResult::*>& numberMembers()
{
    static const QHash<QString, int GoogleImageResult::*> members{
        {QStringLiteral("width"), &GoogleImageResult::width},
        {QStringLiteral("height"), &GoogleImageResult::height},
        {QStringLiteral("tbWidth"), &GoogleImageResult::tbWidth},
        {QStringLiteral("tbHeight"), &GoogleImageResult::tbHeight},
    };
    return members;
}

} // namespace

GoogleImages::GoogleImages(QObject* parent)
    : QObject(parent)
{
    connect(&m_http, &QHttpExt::sig_Started, this, &GoogleImages::slot_Started);
    connect(&m_http, &QHttpExt::sig_Finished, this, &GoogleImages::slot_Finished);
}

QString GoogleImages::serviceUrl()
{
    return serviceAddress();
}

void GoogleImages::setServiceUrl(const QString& url)
{
    serviceAddress() = url;
}

QString GoogleImages::searchAddress(const QString& encodedQuery, const QString& size)
{
    // The query goes in unchanged, so it must be encoded already. For "red%20car" and size "small"
    // the part after the host is
    // "/ajax/services/search/images?v=1.0&q=red%20car&start=1&filter=0&rsz=8&imgsz=small".
    const QString address = serviceAddress() + kSearchPath + encodedQuery + kSearchOptions;
    return size.isEmpty() ? address : address + kSizeOption + size;
}

// The HTTP client has already shown the error of a request it could not
// start, so no second box follows. The query is encoded whole: a "#" left
// as it is would cut it, a "+" would read as a blank.
void GoogleImages::search(const QString& query, const QString&)
{
    // An empty query keeps the earlier results and emits no signal, so a caller must not wait for
    // one.
    if (query.isEmpty())
        return;
    // From here on pointers handed out by result() or results() are dangling, even if the request
    // then fails to start.
    m_results.clear();
    const int id = m_http.get(searchAddress(percentEncode(query), kSmallImages), true);
    // Id 0 means that no request was started. The signal is emitted before search() returns, so
    // receivers run inside this call.
    if (id == 0) {
        emit signal_Ready(m_http.lastError(), true);
        return;
    }
    m_pendingIds.append(id);
}

GoogleImageResult* GoogleImages::result(int index) const
{
    if (index < 0 || index >= m_results.size())
        return nullptr;
    return m_results.at(index).data();
}

// Adds to the list without clearing it. The records still belong to this object and must not be
// deleted by the caller.
void GoogleImages::results(QList<GoogleImageResult*>& out) const
{
    for (const auto& image : m_results)
        out.append(image.data());
}

void GoogleImages::parseResults(const QString& text)
{
    QList<QVariantMap> found;
    findResults(parseJson(text), found);
    for (const QVariantMap& image : qAsConst(found))
        appendResult(image);
}

// Only an object's members are walked: an answer that is itself a result,
// or a list, holds none.
void GoogleImages::findResults(const QVariant& answer, QList<QVariantMap>& found)
{
    // toMap() gives an empty map for anything that is no object, so such an answer adds nothing.
    // The map is sorted by key, so results follow the order of member names, not that of the JSON
    // text.
    const QVariantMap members = answer.toMap();
    for (auto it = members.cbegin(); it != members.cend(); ++it)
        visit(it.key(), it.value(), found);
}

void GoogleImages::slot_Started(const QHttpExt::httpInfo*)
{
}

// Answers of requests this object did not start are left alone.
void GoogleImages::slot_Finished(const QHttpExt::httpInfo* record)
{
    // Taking the id out here also means that a second signal for the same request is ignored.
    if (!record || !m_pendingIds.removeOne(record->id))
        return;
    if (record->error) {
        emit signal_Ready(record->errorText, true);
        return;
    }
    // The records are stored before the signal goes out, so a receiver can read them at once.
    parseResults(record->text);
    emit signal_Ready(QString(), false);
}

void GoogleImages::visit(const QString& name, const QVariant& value, QList<QVariantMap>& found)
{
    switch (value.type()) {
    case QVariant::Map: {
        const QVariantMap object = value.toMap();
        // A marked object is taken whole and not searched further. In
        // {"a":{"b":[{"GsearchResultClass":"x"}]}} the walk passes the object "a" and the list "b"
        // and appends the one element.
        if (object.contains(kResultClassMember)) {
            found.append(object);
            return;
        }
        for (auto it = object.cbegin(); it != object.cend(); ++it)
            visit(it.key(), it.value(), found);
        return;
    }
    case QVariant::List:
        for (const QVariant& element : value.toList())
            visit(QString(), element, found);
        return;
    case QVariant::String:
        qCDebug(lcNetwork) << "GoogleImages::visit ParseJson string:" << name + QLatin1Char('=') + value.toString();
        return;
    default:
        return;
    }
}

// Numbers that are no numbers read as 0.
void GoogleImages::appendResult(const QVariantMap& image)
{
    auto record = QSharedPointer<GoogleImageResult>::create();
    for (auto it = image.cbegin(); it != image.cend(); ++it) {
        QString text = it.value().toString();
        unescapeHtmlEntities(text);
        // Members found in neither table, "GsearchResultClass" among them, are dropped; fields
        // without a member keep their defaults.
        if (const auto field = textMembers().value(it.key()))
            (*record).*field = text;
        else if (const auto number = numberMembers().value(it.key()))
            (*record).*number = text.toInt();
    }
    m_results.append(record);
}

} // namespace QT_EXT
