/*
 * Builds a small form of two editable combo boxes, lets each box load its own rows and blanks both
 * edit fields half a second later through a single-shot timer. The getters read the edit fields
 * and not the chosen rows, so text that matches no row is returned as well. The country is
 * translated by the language manager on its way out, while the genre is returned as it stands.
 */
#include "player/panes/featuredtextdlg.h"

#include "player/dialogs/comboboxcountries.h"
#include "player/dialogs/comboboxgenres.h"
#include "player/storage/clangmanager.h"
#include "qtextlib/widgethelpers.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

// The filled boxes show their first rows; the fields start empty after this.
const int kFeaturedClearDelayMs = 500;

} // namespace

FeaturedTextDlg::FeaturedTextDlg(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
    , cbGenre(new ComboBoxGenres(this, false))
    , cbCountry(new ComboBoxCountries(this, false))
{
    setObjectName(QStringLiteral("FeaturedTextDlg"));
    resize(311, 150);
    auto* lblHelp = new QLabel(this);
    lblHelp->setObjectName(QStringLiteral("lblHelp"));
    lblHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblHelp->setStyleSheet(QStringLiteral("color: rgb(0, 85, 255);"));
    cbGenre->setObjectName(QStringLiteral("cbGenre"));
    // Both boxes must stay editable: QComboBox has a line edit only then, and the getters and
    // slot_Clear use lineEdit() without a null check.
    cbGenre->setEditable(true);
    cbCountry->setObjectName(QStringLiteral("cbCountry"));
    cbCountry->setEditable(true);
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    auto* layout = new QGridLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->addWidget(lblHelp, 0, 0);
    layout->addWidget(QT_EXT::boldLabel(tr("Genre"), QStringLiteral("lblGenre"), this), 1, 0);
    layout->addWidget(cbGenre, 2, 0);
    layout->addWidget(QT_EXT::boldLabel(tr("Country"), QStringLiteral("lblCountry"), this), 3, 0);
    layout->addWidget(cbCountry, 4, 0);
    layout->addWidget(buttonBox, 5, 0);
    setWindowTitle(tr("Featured Stations"));
    setButtonBox(buttonBox, nullptr);
    cbCountry->load(false);
    cbGenre->load(false);
    // The dialog is the context of the timer, so destroying it within the delay cancels the call.
    QTimer::singleShot(kFeaturedClearDelayMs, this, &FeaturedTextDlg::slot_Clear);
    lblHelp->setText(tr("Select filter or leave empty"));
}

QString FeaturedTextDlg::genre() const
{
    return cbGenre->lineEdit()->text();
}

QString FeaturedTextDlg::country() const
{
    const QString text = cbCountry->lineEdit()->text();
    // An empty field skips the lookup and comes back empty, which stands for no country filter.
    return text.isEmpty() ? text : CLangManager::instance().countryToLocal(text);
}

void FeaturedTextDlg::slot_Clear()
{
    cbGenre->lineEdit()->clear();
    cbCountry->lineEdit()->clear();
}
