/*
 * Shows a web page in a browser view and lets one button swap between that page and a translation
 * service's address for it. The constructor builds the form, then chooses and loads the address.
 * slot_Translate later reads the stored address and the m_translated flag to decide which of the
 * two to load, and changes flag and caption together.
 */
#include "player/dialogs/helpdlg.h"

#include "player/dialogs/appwebbrowser.h"
#include "player/storage/appsettings.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

HelpDlg::HelpDlg(QWidget* parent, const QString& pageUrl)
    : QT_EXT::BaseDialog(parent)
{
    // Must come first: the lines below use the widgets it creates.
    buildForm();
    // Kept because slot_Translate overwrites the caption and has to put it back.
    m_firstButtonText = m_translate->text();
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_translate, &QPushButton::clicked, this, &HelpDlg::slot_Translate);
    m_view->setStatusLabel(m_status);
    m_view->enableStatusMessages();
    m_status->setText(tr(" (loading...)"));
    m_pageUrl = pageUrl.isEmpty() ? AppSettings::instance().helpPageUrl() : pageUrl;
    if (!m_pageUrl.isEmpty())
        m_view->load(QUrl(m_pageUrl));
}

QString HelpDlg::targetLanguage(const QString& languageFile)
{
    // Spanish needs its own case: its first two letters would give "sp", not the code "es". A name
    // such as "French.lng" falls through and gives "fr".
    if (languageFile.isEmpty() || languageFile.contains(QLatin1String("spanish"), Qt::CaseInsensitive))
        return QStringLiteral("es");
    return languageFile.left(2).toLower();
}

void HelpDlg::slot_Translate()
{
    if (m_translated) {
        m_translate->setText(m_firstButtonText);
        m_view->load(QUrl(m_pageUrl));
        m_translated = false;
    } else {
        // The page address is encoded: its own "&" and "#" would end the
        // service's parameter early.
        const AppSettings& settings = AppSettings::instance();
        const QString page = QString::fromLatin1(QUrl::toPercentEncoding(m_pageUrl));
        // Both values go in through one arg() call. The encoded page can hold "%2F", whose "%2" a
        // second, separate arg() would take for the place of the language.
        const QString address = settings.translationServiceUrl()
                                + QStringLiteral("/translate?u=%1&hl=en&ie=UTF8&sl=en&tl=%2")
                                      .arg(page, targetLanguage(settings.GetLangFile()));
        m_view->load(QUrl(address));
        m_translated = true;
        m_translate->setText(tr("English"));
    }
    // The click left the keyboard with the button; this gives it to the page.
    m_view->setFocus();
}

void HelpDlg::buildForm()
{
    setObjectName(QStringLiteral("HelpDlg"));
    resize(654, 687);
    setMinimumSize(256, 256);
    setMaximumSize(4096, 4096);
    setWindowTitle(tr("Help"));
    auto* layout = new QGridLayout(this);
    m_view = new AppWebBrowser(this);
    m_view->setObjectName(QStringLiteral("helpView"));
    m_view->setUrl(QUrl(QStringLiteral("about:blank")));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblHelp"));
    m_status->setMaximumHeight(24);
    m_status->setWordWrap(true);
    m_status->setStyleSheet(QStringLiteral("color: blue;"));
    m_translate = new QPushButton(tr("Translate"), this);
    m_translate->setObjectName(QStringLiteral("btTranslate"));
    m_translate->setMinimumSize(200, 24);
    m_translate->setMaximumSize(1024, 32);
    m_close = new QPushButton(tr("&Close"), this);
    m_close->setObjectName(QStringLiteral("btClose"));
    m_close->setMaximumWidth(100);
    layout->addWidget(m_view, 0, 0, 1, 2);
    layout->addWidget(m_status, 1, 0, 1, 2);
    layout->addWidget(m_translate, 2, 0);
    layout->addWidget(m_close, 2, 1);
}
