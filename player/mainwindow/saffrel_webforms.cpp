// Stations reported as failing, suggested or liked through the maker's web
// forms, and what plays shared on the social networks' pages.

#include "player/mainwindow/saffrel.h"

#include "player/panes/stationproperties.h"
#include "player/playback/appstream.h"
#include "player/services/stationforms.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/systemhelpers.h"

// Makes the forms object on first use, with the window as the parent that deletes it, and connects
// its two answers once. Code that sends a form should come through here, as the member is null
// until then.
StationForms& Saffrel::stationForms()
{
    if (!m_stationForms) {
        m_stationForms = new StationForms(this);
        connect(m_stationForms, &StationForms::signal_formSent, this, &Saffrel::showFormSent);
        connect(m_stationForms, &StationForms::signal_formFailed, this, &Saffrel::showFormFailed);
    }
    return *m_stationForms;
}

void Saffrel::slot_reportFailedStation()
{
    // The address of a member is not null; the check in the method below is for other callers.
    reportFailedStation(&m_currentPreset);
}

void Saffrel::reportFailedStation(Preset* preset)
{
    if (preset)
        stationForms().reportFailedStation(*preset, appTitleWithCountry());
}

void Saffrel::slot_suggestNewStation()
{
    StationProperties dialog(this, false);
    // Has to be set before the dialog runs, so that a suggestion can be accepted without an
    // address.
    dialog.setUrlOptional();
    if (dialog.exec() == QDialog::Accepted)
        stationForms().suggestStation(dialog.preset(), appTitleWithCountry());
}

void Saffrel::slot_shareLike()
{
    // Without a current stream there is no station to like, and the click is ignored.
    if (AppStream* current = currentStream())
        likeStation(current->GetStationID());
}

void Saffrel::likeStationPreset(Preset* preset)
{
    if (preset)
        likeStation(preset->stationId());
}

void Saffrel::likeStation(const QString& stationId)
{
    stationForms().likeStation(stationId);
}

// Nothing to share while nothing plays; the user has been told.
void Saffrel::slot_shareFacebook()
{
    const QString text = messengerNowPlayingText();
    if (!text.isEmpty())
        QT_EXT::openUrl(StationForms::facebookShareUrl(text));
}

void Saffrel::slot_shareTwitter()
{
    const QString text = messengerNowPlayingText();
    if (!text.isEmpty())
        QT_EXT::openUrl(StationForms::twitterShareUrl(text));
}

void Saffrel::showFormSent(int form)
{
    const QString thanks = tr("Thank you");
    // The signal carries the form as a plain number. One without a case here shows nothing, so a
    // new kind of form needs its own case.
    switch (form) {
    case StationForms::FailedStationReport:
        // Both texts are filled in by one arg call, so a percent sign in a translation is not
        // taken for a placeholder. In English it reads "Report sent. Thank you."
        QT_EXT::showInformation(QStringLiteral("%1. %2.").arg(tr("Report sent"), thanks));
        break;
    case StationForms::StationSuggestion: QT_EXT::showInformation(tr("Suggestion sent - Thank you.")); break;
    case StationForms::StationLike:
        QT_EXT::showInformation(QStringLiteral("%1. %2.").arg(tr("Station liked"), thanks));
        break;
    default: break;
    }
}

// The form number is ignored: a failure of any form shows just the error text.
void Saffrel::showFormFailed(int, const QString& error)
{
    QT_EXT::showError(error);
}
