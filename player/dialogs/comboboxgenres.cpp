/*
 * Collects genre names from a request into a combo box and reads the chosen one back. fill starts
 * the request, slot_genreFound adds a row for each accepted name, and slot_bnAPIFinished sorts,
 * ends the filling and applies a waiting choice. The kind kept in a row's data decides which
 * getter returns its text.
 */
#include "player/dialogs/comboboxgenres.h"

#include "bassqt/genre.h"
#include "player/dialogs/browserowkind.h"
#include "player/storage/clangmanager.h"

#include <QLineEdit>

#include <utility>

namespace {

// The "All" test needs the exact word, while "radio" and "numero" match anywhere in either letter
// case: "Talk Radio" and "Pop, Rock" are refused, "All Hits" passes.
bool isListedGenre(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1String("radio"), Qt::CaseInsensitive)
        && !name.contains(QLatin1String("numero"), Qt::CaseInsensitive) && name != QLatin1String("All")
        && !name.contains(QLatin1Char(','));
}

} // namespace

ComboBoxGenres::ComboBoxGenres(QWidget* parent, bool withAllItem)
    : ComboBoxBase(parent, withAllItem)
{
    setAllText(tr("None"));
    connect(&m_api, &BASS::BaseRadioAPI::signal_genreFound, this, &ComboBoxGenres::slot_genreFound);
    connect(&m_api, &BASS::BaseRadioAPI::signal_requestFinished, this, &ComboBoxGenres::slot_bnAPIFinished);
}

void ComboBoxGenres::fill()
{
    setFilling(true);
    m_api.requestGenres(false);
}

void ComboBoxGenres::slot_genreFound(const BASS::Genre* genre)
{
    const QString name = genre->GetName();
    if (!isListedGenre(name) || findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    addItem(m_genreIcon, name, BrowseRowKind::Genre);
}

// A failed request ends the same way, with the rows that arrived.
void ComboBoxGenres::slot_bnAPIFinished(int, bool)
{
    // Sorting comes before the catch-all row is inserted, so that row takes no part in it.
    model()->sort(0);
    if (hasAllItem())
        insertAllItem();
    setCurrentIndex(0);
    clearEditText();
    // Must come before selectGenre, which would otherwise store the name as pending again.
    setFilling(false);
    if (!m_pendingGenre.isEmpty())
        selectGenre(std::exchange(m_pendingGenre, QString()));
}

QString ComboBoxGenres::currentName(bool genreRows) const
{
    if (currentIndex() < 0)
        return QString();
    const int kind = currentData().toInt();
    QString name = kind == BrowseRowKind::Tag || (genreRows && kind == BrowseRowKind::Genre) ? currentText() : QString();
    if (name == allText())
        name.clear();
    return name;
}

QString ComboBoxGenres::currentGenre() const
{
    QString genre = currentName(true);
    CLangManager::instance().genreToEnglish(genre);
    return genre;
}

QString ComboBoxGenres::currentTag() const
{
    return currentName(false);
}

void ComboBoxGenres::selectGenre(const QString& text)
{
    // The row may not have arrived yet, so the name is kept for slot_bnAPIFinished and still tried
    // now.
    if (isFilling())
        m_pendingGenre = text;
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        setCurrentIndex(index);
    else if (QLineEdit* edit = lineEdit())
        edit->setText(text);
}
