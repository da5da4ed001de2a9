/*
 * Builds a vertical splitter with the header, label and button column above the cover, and keeps
 * the artist and title that the buttons act on. setTrackText and, when it is given a stream,
 * setCurrentTrack store the two strings and then call updateButtons, which rewrites the header and
 * button texts from them. A click reads the stored strings again, cuts off a bracketed part and
 * either emits a signal for the owner or calls the music window directly.
 */
#include "player/panes/treebrowserinfo.h"

#include "player/dialogs/labelclick.h"
#include "player/dialogs/scopedstylesheet.h"
#include "player/music/musicwindow.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/stylesheets.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/stringhelpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>

namespace {

const int kButtonHeight = 28;
// Positions in kInfoButtons, and so in m_buttons, which the constructor fills in table order.
// Moving a table row without changing these numbers would make a click run another button's
// action.
const int kLyricsButton = 0;
const int kTracksButton = 1;
const int kAlbumsButton = 2;
const int kArtistInformationButton = 3;
const int kGoogleButton = 4;

struct InfoButtonKind
{
    const char* icon;
    // The untranslated text, passed to tr() at each use. The context given to QT_TRANSLATE_NOOP
    // must stay the class name, or tr() would not find the translation.
    const char* text;
    // Whether the button names the title too, not only the artist.
    bool withTitle;
};

const InfoButtonKind kInfoButtons[] = {
    {"Lyrics_Active.ico", QT_TRANSLATE_NOOP("TreeBrowserInfo", "Lyrics"), true},
    {"Track.png", QT_TRANSLATE_NOOP("TreeBrowserInfo", "Tracks"), false},
    {"Genre.png", QT_TRANSLATE_NOOP("TreeBrowserInfo", "Albums"), false},
    {"Information.png", QT_TRANSLATE_NOOP("TreeBrowserInfo", "Artist Information"), false},
    {"google.ico", QT_TRANSLATE_NOOP("TreeBrowserInfo", "Google"), false},
};

QString infoLabelSheet()
{
    QString sheet = QStringLiteral("QLabel { font: 12pt \"MS Shell Dlg 2\"; background-color: {BACK_COLOR}; }");
    AppSettings::instance().fillHtmlColors(sheet);
    return sheet;
}

// Button texts would take a single "&" as a mnemonic.
QString buttonText(const QString& text)
{
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// "Name (Live)" is searched as "Name"; a text that starts with "(" stays.
QString withoutBracketedPart(const QString& text)
{
    // Cutting at index 0 would leave an empty name, so 0 is treated like -1, no bracket at all.
    const int bracket = text.indexOf(QLatin1Char('('));
    return bracket > 0 ? text.left(bracket).trimmed() : text.trimmed();
}

} // namespace

TreeBrowserInfo::TreeBrowserInfo(QWidget* parent)
    : TreeBaseFrame(parent)
{
    setObjectName(QStringLiteral("TreeBrowserInfo"));
    setScopedStyleSheet(this, AppSettings::instance().styleSheet(StyleSheetFrame), true);
    createSplitter(QStringLiteral("TreeBrowserInfoSplitter"), Qt::Vertical);

    m_titleFrame = new TreeBaseFrame(splitter(), true);
    m_infoLabel = new QLabel(m_titleFrame);
    m_coverLabel = new LabelClick(splitter());
    const QString sheet = infoLabelSheet();
    for (QLabel* label : {m_infoLabel, static_cast<QLabel*>(m_coverLabel)}) {
        label->setStyleSheet(sheet);
        label->setAlignment(Qt::AlignCenter);
    }
    m_infoLabel->setWordWrap(true);
    m_infoLabel->setOpenExternalLinks(false);
    m_coverLabel->setScaledContents(true);
    // With its size hint ignored and no minimum size, the cover takes the room the splitter gives
    // it, and a large picture cannot push the pane wider.
    m_coverLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_coverLabel->setMinimumSize(0, 0);
    m_titleFrame->setCenterWidget(m_infoLabel);

    // The layout must be on the label before the loop below, as addButton fetches it from there.
    auto* grid = new QGridLayout(m_infoLabel);
    grid->setVerticalSpacing(4);
    for (const InfoButtonKind& kind : kInfoButtons)
        addButton(QString::fromLatin1(kind.icon), tr(kind.text));
    setSplitterSizes({200, 200});
}

void TreeBrowserInfo::addButton(const QString& icon, const QString& text)
{
    auto* button = new QPushButton(QIcon(QStringLiteral(":/Saffrel/Resources/") + icon), text, m_infoLabel);
    button->setMinimumHeight(kButtonHeight);
    auto* grid = static_cast<QGridLayout*>(m_infoLabel->layout());
    // An empty QGridLayout already counts one row, so the first button lands in row 1 and each
    // later one below it.
    grid->addWidget(button, grid->rowCount(), 0);
    m_buttons.append(button);
    connect(button, &QPushButton::clicked, this, &TreeBrowserInfo::slot_buttonClicked);
}

void TreeBrowserInfo::slot_buttonClicked()
{
    const int index = m_buttons.indexOf(qobject_cast<QPushButton*>(sender()));
    // The index is -1 when the sender is not one of the buttons. With both strings empty there is
    // no track to ask about.
    if (index < 0 || (m_artist.isEmpty() && m_title.isEmpty()))
        return;
    const QString artist = withoutBracketedPart(m_artist);
    switch (index) {
    case kLyricsButton: emit signal_Lyrics(artist, withoutBracketedPart(m_title)); break;
    case kTracksButton: showArtistMusic(artist, &MusicWindow::showArtistTracks); break;
    case kAlbumsButton: showArtistMusic(artist, &MusicWindow::showArtistAlbums); break;
    case kArtistInformationButton: emit signal_artistInformation(artist); break;
    case kGoogleButton: emit signal_artistGoogle(artist); break;
    default: break;
    }
}

void TreeBrowserInfo::showArtistMusic(const QString& artist, void (MusicWindow::*show)(const QString&))
{
    // Reached with an empty artist when only the title is known, since the click handler stops
    // only if both are empty.
    if (artist.isEmpty()) {
        QT_EXT::showInformation(tr("Nothing found"));
        return;
    }
    if (MusicWindow* window = MusicWindow::instance())
        (window->*show)(artist);
}

void TreeBrowserInfo::setTrackText(const QString& text, bool requestLyrics)
{
    if (!QT_EXT::splitArtistTitleTrimmed(text, m_artist, m_title))
        m_artist = text;
    // This sends the names with their bracketed parts, unlike a click on the lyrics button.
    // Directly connected slots run before updateButtons, so they still see the former header and
    // button texts.
    if (requestLyrics && !m_artist.isEmpty() && !m_title.isEmpty())
        emit signal_Lyrics(m_artist, m_title);
    updateButtons();
}

void TreeBrowserInfo::setCurrentTrack(AppStream* stream, const QPixmap& cover)
{
    if (cover.isNull()) {
        m_coverLabel->clearLabel();
        m_coverLabel->setText(tr("Searching") + QStringLiteral("..."));
    } else {
        m_coverLabel->setPixmap(cover);
    }
    // Without a stream the cover area has changed, but the former artist, title and button texts
    // stay.
    if (!stream)
        return;
    const BASS::Song song = stream->GetSongCopy();
    m_artist = song.GetArtist();
    m_title = song.GetTitle(false);
    updateButtons();
}

void TreeBrowserInfo::setCoverImage(const QString& source)
{
    m_coverLabel->setImage(source, 0, 0);
}

void TreeBrowserInfo::updateButtons()
{
    // The header gets the plain names; only the button texts need the doubled "&".
    m_titleFrame->setHeaderText(m_artist + QStringLiteral(" - ") + m_title);
    const QString artist = buttonText(m_artist);
    const QString title = buttonText(m_title);
    const QString forText = tr("for");
    for (int index = 0; index < m_buttons.size(); ++index) {
        const InfoButtonKind& kind = kInfoButtons[index];
        const QString name = tr(kind.text);
        // The arg() overload with several strings fills all places in one pass, so a "%1" inside
        // an artist's name stays text. Artist "A & B" with title "C" gives "Lyrics for A && B - C"
        // in English.
        const QString text = kind.withTitle ? QStringLiteral("%1 %2 %3 - %4").arg(name, forText, artist, title)
                                            : QStringLiteral("%1 %2 %3").arg(name, forText, artist);
        m_buttons.at(index)->setText(text);
        m_buttons.at(index)->setToolTip(text);
    }
}
