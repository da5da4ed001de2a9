/*
 * Asks a directory client for genres and builds the rows from its signals: each genre found passes
 * a name filter and a duplicate check, and the end of the request sorts the rows and adds the
 * fixed ones. The base marks the list as loaded as soon as fillList returns, so isFilling, not
 * isLoaded, tells whether the answer is still under way.
 */
#include "player/panes/listgenres.h"

#include "bassqt/genre.h"
#include "player/dialogs/browserowkind.h"
#include "player/storage/clangmanager.h"

namespace {

// Always offered, whether the directory lists it or not.
const QString kDubstep = QStringLiteral("Dubstep");

// The listed words match anywhere in the name and in either letter case, so "Radio Hits" is
// dropped. "All" has to match exactly, so "All Jazz" stays.
bool isShownGenre(const QString& name)
{
    static const QStringList kDropped = {
        QStringLiteral("radio"), QStringLiteral("numero"), QStringLiteral("clasico"), QStringLiteral("brasilian")};
    if (name.isEmpty() || name == QLatin1String("All") || name.contains(QLatin1Char(',')))
        return false;
    for (const QString& word : kDropped) {
        if (name.contains(word, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

} // namespace

ListGenres::ListGenres(QWidget* parent, bool hasAllRow)
    : ListWidgetBase(parent, hasAllRow)
{
    setAllText(tr("None"));
    setWrapping(true);
    connect(&m_api, &BASS::BaseRadioAPI::signal_genreFound, this, &ListGenres::slot_genreFound);
    connect(&m_api, &BASS::BaseRadioAPI::signal_requestFinished, this, &ListGenres::slot_bnAPIFinished);
}

// The filling flag stays set until the directory's answer has ended.
void ListGenres::fillList()
{
    m_filling = true;
    m_api.requestGenres(false);
}

void ListGenres::slot_genreFound(const BASS::Genre* genre)
{
    const QString name = genre->GetName();
    if (isShownGenre(name) && !findListItem(name))
        addListItem(m_genreIcon, name, BrowseRowKind::Genre);
}

// A failed request ends the same way, with the rows that arrived.
void ListGenres::slot_bnAPIFinished(int, bool)
{
    // Sorting comes before the fixed rows: the catch-all row would otherwise be sorted in among
    // the genres instead of standing at row 0. Dubstep, when it has to be added, is appended
    // unsorted as the last row.
    model()->sort(0);
    if (hasAllRow())
        addAllRow();
    if (!findListItem(kDubstep))
        addListItem(m_genreIcon, kDubstep, BrowseRowKind::Genre);
    setCurrentRow(0);
    m_filling = false;
}

QString ListGenres::genreOfItem(const QListWidgetItem* item) const
{
    if (!item)
        return QString();
    const int kind = item->data(Qt::UserRole).toInt();
    QString genre = kind == BrowseRowKind::Tag || kind == BrowseRowKind::Genre ? item->text() : QString();
    if (genre == allText())
        genre.clear();
    CLangManager::instance().genreToEnglish(genre);
    return genre;
}
