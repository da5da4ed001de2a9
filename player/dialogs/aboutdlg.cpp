/*
 * Builds a small dialog with fixed positions and fills it once, in its constructor. buildForm()
 * creates the widgets as children of the dialog and leaves name, version and text empty; the
 * constructor then writes the texts, swaps in the application picture and asks ProgramTasks for a
 * version check. The user name and the library version are read at that moment, so an open box
 * does not follow a later change of user.
 */
#include "player/dialogs/aboutdlg.h"

#include "bassqt/baseradioapi.h"
#include "bassqt/basscpp.h"
#include "player/dialogs/labelclick.h"
#include "player/music/programtasks.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QTextEdit>

namespace {

// The credits, one a line beside the OK button: the fonts of a Linux
// desktop are wider than the ones the box was first laid out for.
const int kCreditPoints = 8;
const int kCreditLeft = 10;
// The captions end at x 10 + 255 = 265, just left of the OK button, which starts at 270. The lower
// caption, at y 328 to 344, shares its height with the button, so a wider value would run under
// it.
const int kCreditWidth = 255;
const int kCreditHeight = 16;
const int kLastFMCreditTop = 310;
const int kEchoNestCreditTop = 328;

// The label belongs to parent, so callers can drop the returned pointer. All three texts go into
// one arg() call, which replaces the markers in a single pass; chained calls would also replace a
// %2 that came in with an earlier text.
QLabel* creditLabel(QWidget* parent, const QString& name, const QString& link, const QString& service, int top)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setText(QStringLiteral("<a href=\"%1\"><span style=\"text-decoration: underline; "
                                  "color:#0000ff;\">%2</span></a> %3")
                       .arg(link, service, AboutDlg::tr("All rights reserved.")));
    QFont font = label->font();
    font.setPointSize(kCreditPoints);
    label->setFont(font);
    label->setGeometry(kCreditLeft, top, kCreditWidth, kCreditHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setOpenExternalLinks(true);
    return label;
}

QFont boldArial(int points)
{
    QFont font(QStringLiteral("Arial"), points);
    font.setBold(true);
    return font;
}

} // namespace

AboutDlg::AboutDlg(QWidget* parent)
    : QDialog(parent)
{
    // The form comes first: the lines below use the member pointers it sets.
    buildForm();
    m_version->setText(QStringLiteral("1.80"));
    m_name->setText(QStringLiteral("Velmora"));
    m_textEdit->setHtml(aboutText());
    setWindowTitle(tr("About"));
    m_help->clear();
    m_picture->setUrl(BASS::BaseRadioAPI::getUser().userName);
    // buildForm() already set a station picture, which stays when this one cannot be loaded.
    const QPixmap picture(QStringLiteral(":/Saffrel/Resources/Application.png"));
    if (!picture.isNull())
        m_picture->setPixmap(picture.scaled(64, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Without a ProgramTasks instance the box opens without the check.
    if (ProgramTasks* window = ProgramTasks::instance())
        window->checkNewVersion(false);
}

QString AboutDlg::aboutText()
{
    QString user = BASS::BaseRadioAPI::getUser().userName;
    if (user.isEmpty())
        user = tr("No user found");
    // The result is shown as HTML, so the name is escaped; a < or & in it would otherwise be read
    // as markup.
    return QStringLiteral("<b>") + tr("Current user") + QStringLiteral("</b>: ") + user.toHtmlEscaped()
           + QStringLiteral("<br><br>")
           + QStringLiteral("<b>%1</b>: %2").arg(tr("Bass (Audio library) version"), BASS::CBass::GetVersionText());
}

void AboutDlg::buildForm()
{
    setObjectName(QStringLiteral("AboutDlg"));
    // The width is fixed at 366 and the height can only vary from 360 to 370, which suits the
    // absolute positions below.
    setMinimumSize(366, 360);
    setMaximumSize(366, 370);
    resize(366, 370);
    m_picture = new LabelClick(this);
    m_picture->setObjectName(QStringLiteral("label"));
    m_picture->setGeometry(9, 21, 48, 48);
    m_picture->setMaximumSize(64, 64);
    m_picture->setScaledContents(true);
    m_picture->setPixmap(QPixmap(QStringLiteral(":/Saffrel/Resources/RadioStation.png")));
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("label_version"));
    m_version->setGeometry(75, 40, 550, 25);
    m_version->setMinimumWidth(300);
    m_version->setFont(boldArial(15));
    m_version->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("label_name"));
    m_name->setGeometry(76, 15, 281, 20);
    m_name->setMinimumWidth(100);
    m_name->setFont(boldArial(16));
    m_name->setScaledContents(true);
    m_name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_name->setWordWrap(true);
    m_textEdit = new QTextEdit(this);
    m_textEdit->setObjectName(QStringLiteral("textEdit"));
    m_textEdit->setGeometry(9, 80, 348, 201);
    m_textEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_textEdit->setLineWrapMode(QTextEdit::NoWrap);
    m_textEdit->setReadOnly(true);
    m_help = new QLabel(this);
    m_help->setObjectName(QStringLiteral("lblHelp"));
    m_help->setGeometry(10, 290, 350, 16);
    creditLabel(this, QStringLiteral("label_4"), QStringLiteral("https://www.last.fm/"), QStringLiteral("Last.fm"),
                kLastFMCreditTop);
    creditLabel(this, QStringLiteral("label_2"), QStringLiteral("http://the.echonest.com/"),
                QStringLiteral("The Echonest"), kEchoNestCreditTop);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    m_buttonBox->setGeometry(270, 330, 80, 30);
    m_buttonBox->setFont(QFont(QStringLiteral("Tahoma"), 9));
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    setTabOrder(m_textEdit, m_buttonBox);
}
