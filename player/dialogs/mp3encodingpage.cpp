/*
 * Lets the user pick an MP3 mode with its quality or bitrate, and turns the choice into an encoder
 * parameter text and back. The mode box drives the page: a change of its text refills the second
 * box. setParams remembers the text it was given, and params returns it untouched while the boxes
 * cannot reproduce it exactly and the user has picked nothing.
 */
#include "player/dialogs/mp3encodingpage.h"

#include "bassqt/cencoderparams.h"
#include "qtextlib/widgethelpers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

namespace {

const int kMp3Encoder = 1;
const int kQualities = 10;
const int kLowestBitrate = 128;
const int kHighestBitrate = 320;
const int kBitrateStep = 32;
const int kPageSpacing = 6;
const int kPageMargin = 11;

} // namespace

Mp3EncodingPage::Mp3EncodingPage(QWidget* parent)
    : QWidget(parent)
{
    buildForm();
    connect(cbType, &QComboBox::currentTextChanged, this,
            &Mp3EncodingPage::slot_typeIndexChanged);
    // activated comes only from the user's own choice, not from setCurrentIndex, so setParams does
    // not count as a pick.
    connect(cbType, QOverload<int>::of(&QComboBox::activated), this, &Mp3EncodingPage::slot_userChose);
    connect(cbBitrate, QOverload<int>::of(&QComboBox::activated), this, &Mp3EncodingPage::slot_userChose);
    // Added after connecting: the first item becomes current at once, and its currentTextChanged
    // fills the second box.
    cbType->addItem(QStringLiteral("VBR"), int(BASS::CEncoderParams::ModeVbr));
    cbType->addItem(QStringLiteral("CBR"), int(BASS::CEncoderParams::ModeCbr));
}

void Mp3EncodingPage::buildForm()
{
    setObjectName(QStringLiteral("Mp3EncodingPage"));
    resize(151, 106);
    auto* form = new QFormLayout(this);
    form->setSpacing(kPageSpacing);
    form->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    cbType = new QComboBox(this);
    cbType->setObjectName(QStringLiteral("cbType"));
    lblBitrate = QT_EXT::boldLabel(tr("Bitrate"), QStringLiteral("lblBitrate"), this);
    cbBitrate = new QComboBox(this);
    cbBitrate->setObjectName(QStringLiteral("cbBitrate"));
    form->addRow(QT_EXT::boldLabel(tr("Mode"), QStringLiteral("lblMode"), this));
    form->addRow(cbType);
    form->addRow(lblBitrate);
    form->addRow(cbBitrate);
}

void Mp3EncodingPage::slot_typeIndexChanged(const QString& type)
{
    cbBitrate->clear();
    lblBitrate->clear();
    // The mode names are compared as shown, so they must stay untranslated. Another text, such as
    // the empty one of no selection, leaves the box empty.
    if (type == QLatin1String("VBR")) {
        lblBitrate->setText(tr("Quality"));
        for (int quality = 0; quality < kQualities; ++quality) {
            QString text = QString::number(quality);
            if (quality == 0)
                text += QStringLiteral(" (") + tr("lowest") + QLatin1Char(')');
            else if (quality == kQualities - 1)
                text += QStringLiteral(" (") + tr("highest") + QLatin1Char(')');
            cbBitrate->addItem(text, quality);
        }
    } else if (type == QLatin1String("CBR")) {
        lblBitrate->setText(tr("Bitrate"));
        // Gives 128, 160, 192, 224, 256, 288 and 320, each also kept as item data for setParams to
        // find.
        for (int bitrate = kLowestBitrate; bitrate <= kHighestBitrate; bitrate += kBitrateStep)
            cbBitrate->addItem(tr("%1 kbps").arg(bitrate), bitrate);
    }
}

// A mode picked again over a bitrate the list lacks takes the list's first.
void Mp3EncodingPage::slot_userChose()
{
    m_keepStored = false;
    // A stored CBR rate of 100 is in no row, so setParams leaves index -1; picking CBR again
    // refills nothing, and this chooses 128.
    if (cbBitrate->currentIndex() < 0 && cbBitrate->count() > 0)
        cbBitrate->setCurrentIndex(0);
}

// An empty text changes nothing on the page.
void Mp3EncodingPage::setParams(const QString& text)
{
    m_stored = text;
    m_keepStored = true;
    // The boxes keep their choice, yet params gives the empty text back until the user picks.
    if (text.isEmpty())
        return;
    BASS::CEncoderParams parsed;
    parsed.ParseParams(kMp3Encoder, text);
    // Must come before the value is searched, as it refills the second box through
    // slot_typeIndexChanged.
    cbType->setCurrentIndex(cbType->findData(parsed.mode, Qt::UserRole, Qt::MatchExactly));
    const int value = parsed.mode == BASS::CEncoderParams::ModeVbr ? parsed.quality : parsed.bitrate;
    cbBitrate->setCurrentIndex(cbBitrate->findData(value, Qt::UserRole, Qt::MatchExactly));
    // Only a text the lists show exactly is theirs to write back.
    m_keepStored = chosenParams() != text;
}

QString Mp3EncodingPage::params() const
{
    return m_keepStored ? m_stored : chosenParams();
}

QString Mp3EncodingPage::chosenParams() const
{
    // Only the field of the chosen mode is filled; the other keeps its initial value.
    BASS::CEncoderParams chosen;
    chosen.mode = cbType->currentData().toInt();
    const int value = cbBitrate->currentData().toInt();
    if (chosen.mode == BASS::CEncoderParams::ModeCbr)
        chosen.bitrate = value;
    else if (chosen.mode == BASS::CEncoderParams::ModeVbr)
        chosen.quality = value;
    return chosen.BuildParams(kMp3Encoder);
}
