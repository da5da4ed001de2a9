/*
 * Builds a form by hand with a help table, an edit line and a preview label, and keeps the text
 * only in the edit line. string() reads that line trimmed, and slot_testClicked puts sample words
 * in place of the placeholders and writes the result into the preview. Nothing is previewed until
 * Show is clicked, and OK or Cancel merely ends the dialog, so the caller has to read string()
 * afterwards.
 */
#include "player/dialogs/livemessenger.h"

#include "qtextlib/buttonutils.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kHelpTable = QStringLiteral(
    "<table><tr><td><span style=\"font-size:8pt;\">%station%</span></td><td><b>Station name</b></td></tr>"
    "<tr><td><span style=\"font-size:8pt;\">%url%</span></td><td><b>Station URL</b></td></tr>"
    "<tr><td><span style=\"font-size:8pt;\">%track%</span></td><td><b>Artist - Song title</b></td></tr></table>");

} // namespace

LiveMessenger::LiveMessenger(QWidget* parent)
    : QDialog(parent)
{
    // Comes first: the lines below use the widgets it creates.
    buildForm();
    m_string->setFocus();
    m_test->clear();
    QT_EXT::ButtonUtils().setButtonAccelerators({m_testButton});
    connect(m_testButton, &QPushButton::clicked, this, &LiveMessenger::slot_testClicked);
    QString help = kHelpTable;
    // The table's English words double as translation keys; Artist and Song title go separately,
    // as in the preview, so that both show the same words.
    for (const char* word : {"Station name", "Station URL", "Artist", "Song title"})
        help.replace(QLatin1String(word), tr(word));
    m_help->setText(help);
}

void LiveMessenger::setString(const QString& text)
{
    m_string->setText(text);
}

QString LiveMessenger::string() const
{
    return m_string->text().trimmed();
}

QString LiveMessenger::previewText() const
{
    return m_test->text();
}

void LiveMessenger::slot_testClicked()
{
    // Works on a copy, so the placeholders stay in the edit line: untranslated, "%station%:
    // %track%" previews as "Station name: Artist - Song title".
    QString text = string();
    text.replace(QLatin1String("%station%"), tr("Station name"));
    text.replace(QLatin1String("%track%"), tr("Artist") + QStringLiteral(" - ") + tr("Song title"));
    text.replace(QLatin1String("%url%"), tr("Station URL"));
    m_test->setText(text);
    m_string->setFocus();
}

void LiveMessenger::buildForm()
{
    setObjectName(QStringLiteral("dlgLiveMessenger"));
    resize(347, 190);
    setWindowTitle(tr("Live Messenger String"));
    m_help = new QLabel(this);
    m_help->setObjectName(QStringLiteral("lblHelp"));
    m_help->setGeometry(10, 5, 330, 91);
    m_help->setFrameShape(QFrame::Box);
    m_help->setFrameShadow(QFrame::Sunken);
    m_help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_help->setTextFormat(Qt::RichText);
    m_string = new QLineEdit(this);
    m_string->setObjectName(QStringLiteral("leString"));
    m_string->setGeometry(9, 102, 330, 20);
    m_test = new QLabel(this);
    m_test->setObjectName(QStringLiteral("lblTest"));
    m_test->setGeometry(10, 124, 328, 39);
    m_test->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_test->setWordWrap(true);
    // Markup typed into the edit line is shown as it is, not interpreted.
    m_test->setTextFormat(Qt::PlainText);
    m_testButton = new QPushButton(tr("Show"), this);
    m_testButton->setObjectName(QStringLiteral("btTest"));
    m_testButton->setGeometry(7, 164, 65, 23);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    m_buttonBox->setGeometry(78, 160, 262, 32);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}
