#pragma once

#include "qtextlib/googleimageresult.h"
#include "qtextlib/qhttpext.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QVector>

namespace QT_EXT {

// Asks the image search service for small pictures matching a text and
// keeps the images of its JSON answers. GUI thread only, the service's
// address included.
class GoogleImages : public QObject
{
    Q_OBJECT
public:
    explicit GoogleImages(QObject* parent = nullptr);

    // The service's address ("http://host:port", no trailing "/") for
    // every later search.
    static QString serviceUrl();
    static void setServiceUrl(const QString& url);
    // The service's search address for a query encoded by the caller; an
    // empty size asks for images of any size.
    static QString searchAddress(const QString& encodedQuery, const QString& size = QString());

    // Clears the results; `size` is not used, every search asks for small images.
    void search(const QString& query, const QString& size);
    int count() const { return m_results.size(); }
    // Null outside 0 .. count() - 1. Records stay valid until the next search.
    GoogleImageResult* result(int index) const;
    void results(QList<GoogleImageResult*>& out) const;
    // Appends every object of the answer that carries "GsearchResultClass",
    // at any depth, in the order of the walk.
    void parseResults(const QString& text);
    // Appends every object of a parsed answer that carries
    // "GsearchResultClass", at any depth, in the order of the walk: the
    // results of each of the service's searches.
    static void findResults(const QVariant& answer, QList<QVariantMap>& found);

signals:
    void signal_Ready(const QString& text, bool error);

public slots:
    // A search that starts needs nothing; its answer does.
    void slot_Started(const QT_EXT::QHttpExt::httpInfo* record);
    void slot_Finished(const QT_EXT::QHttpExt::httpInfo* record);

private:
    static void visit(const QString& name, const QVariant& value, QList<QVariantMap>& found);
    void appendResult(const QVariantMap& image);

    QHttpExt m_http;
    QVector<int> m_pendingIds;
    QList<QSharedPointer<GoogleImageResult>> m_results;
};

} // namespace QT_EXT
