/*
 * Builds the shop link by putting the cleaned keywords behind the search address kept in the
 * settings.
 */
#include "player/music/purchasetrackurl.h"

#include "player/storage/appsettings.h"
#include "qtextlib/stringhelpers.h"

#include <QStringList>

namespace {

QString shopKeywords(const QString& text)
{
    QString words = text;
    words.replace(QLatin1Char('&'), QLatin1String("and")).remove(QLatin1Char('?')).remove(QLatin1Char('/'));
    // Each word is encoded before the joining, so the separating plus signs stay unencoded; an
    // empty word between two blanks is kept.
    QStringList encoded;
    for (const QString& word : words.split(QLatin1Char(' ')))
        encoded << QT_EXT::percentEncode(word);
    return encoded.join(QLatin1Char('+'));
}

} // namespace

QString purchaseTrackUrl(const QString& text)
{
    const QString searched = text.trimmed();
    if (searched.isEmpty())
        return QString();
    return AppSettings::instance().musicShopSearchUrl() + shopKeywords(searched);
}
