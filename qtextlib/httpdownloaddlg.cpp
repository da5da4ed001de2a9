/*
 * Drives one HTTP request behind a small dialog and turns its outcome into a dialog result. A
 * setter records the mode and its arguments, and nothing is sent before exec: shown, the show
 * event starts the request after a short delay; hidden, exec starts it directly and waits in a
 * local event loop. The client's signals then update heading and bar, and slot_Finished stores the
 * reply before it accepts or rejects the dialog. m_waitOver and m_loop carry the end of the
 * request to the hidden wait.
 */
#include "qtextlib/httpdownloaddlg.h"

#include "qtextlib/qttextparse.h"
#include "qtextlib/timetexts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace QT_EXT {

namespace {

// Time between the show and the start of the request, so that the event loop can paint the dialog
// first.
constexpr int kStartDelayMs = 100;
// Smaller replies are over before a bar would tell anything.
constexpr qint64 kMinProgressTotal = 1024;

QLabel* addLabel(QWidget* parent, QVBoxLayout* layout, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setText(QCoreApplication::translate("HttpDlg", "TextLabel"));
    layout->addWidget(label);
    return label;
}

} // namespace

HttpDownloadDlg::HttpDownloadDlg(QWidget* parent)
    : QDialog(parent)
{
    // Creates the widgets that the calls below use, so it has to come first.
    setupForm();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_lblStatus->clear();
    connect(m_btAbort, &QPushButton::clicked, this, &HttpDownloadDlg::slot_Cancel);
    connect(&m_http, &QHttpExt::sig_Initializing, this, &HttpDownloadDlg::slot_Initializing);
    connect(&m_http, &QHttpExt::sig_Finished, this, &HttpDownloadDlg::slot_Finished);
    connect(&m_http, &QHttpExt::sig_Started, this, &HttpDownloadDlg::slot_Started);
    connect(&m_http, &QHttpExt::sig_ReadProgress, this, &HttpDownloadDlg::slot_readProgress);
    centre();
    // Replaces the form's initial bar value with an empty bar of 100 steps, which stays hidden
    // until slot_Started.
    updateProgress(0, 100);
    m_progressBar->hide();
}

bool HttpDownloadDlg::setGetUrl(const QString& url)
{
    m_mode = GetRequest;
    m_getUrl = url;
    setWindowTitle(tr("Downloading") + QStringLiteral("..."));
    return true;
}

bool HttpDownloadDlg::setPostData(const QString& url, const QByteArray& data)
{
    m_mode = PostRequest;
    m_postUrl = url;
    m_postData = data;
    setWindowTitle(tr("Downloading") + QStringLiteral("..."));
    return true;
}

bool HttpDownloadDlg::setPostFields(const QString& url, const QMap<QString, QString>& fields, bool post)
{
    // In a POST, startRequest sends these fields only while m_postData is empty; a GET uses them
    // in either case.
    m_formFields = fields;
    if (post) {
        m_mode = PostRequest;
        m_postUrl = url;
    } else {
        m_mode = GetRequest;
        m_getUrl = url;
    }
    return true;
}

bool HttpDownloadDlg::setDownloadFile(const QString& url, const QString& fileName, bool showErrors, bool overwrite)
{
    m_mode = FileDownload;
    m_downloadUrl = url;
    m_fileName = fileName;
    m_showErrors = showErrors;
    m_overwrite = overwrite;
    setWindowTitle(tr("Downloading") + QStringLiteral("..."));
    return true;
}

void HttpDownloadDlg::setDownloadingName(const QString& name)
{
    setHeadingLine(tr("Downloading") + QStringLiteral(":<br><b>%1</b>").arg(name));
}

void HttpDownloadDlg::setTotalSize(qint64 size)
{
    setBarMaximum(size);
}

int HttpDownloadDlg::exec(bool visible)
{
    if (visible)
        return QDialog::exec();
    hide();
    // A request that ends while startRequest runs sets flag and result, so both are reset before
    // it and not after.
    m_waitOver = false;
    setResult(Rejected);
    startRequest();
    // A refused request never completes: there is nothing to wait for.
    if (m_requestId == 0)
        return Rejected;
    QCoreApplication::processEvents();
    // The events handled just above may already have ended the request. An exit sent to a loop
    // that is not running is lost, so entering the loop then would wait for an end that has
    // passed.
    if (!m_waitOver)
        m_loop.exec();
    // Qualified, because result() of this class returns the reply text.
    return QDialog::result();
}

void HttpDownloadDlg::quitLoop()
{
    m_waitOver = true;
    m_loop.exit(0);
    reject();
}

void HttpDownloadDlg::startRequest()
{
    m_requestId = 0;
    switch (m_mode) {
    case PostRequest:
        m_requestId = m_postData.isEmpty() ? m_http.postFields(m_postUrl, m_formFields, m_showErrors)
                                           : m_http.post(m_postUrl, m_postData, m_showErrors);
        break;
    case GetRequest:
        m_requestId = m_http.getWithQuery(m_getUrl, m_formFields, m_showErrors);
        break;
    case FileDownload:
        m_requestId = m_http.download(m_downloadUrl, m_fileName, m_showErrors, m_overwrite, 0);
        break;
    case NoRequest:
        break;
    }
    // Body and fields serve one start; mode and URLs stay, so a second start would repeat the
    // request without them.
    m_postData.clear();
    m_formFields.clear();
}

QString HttpDownloadDlg::getMessage() const
{
    // Works for a failed request too, since slot_Finished stores the text before it looks at the
    // error.
    QtTextParse parser(m_resultText);
    return parser.getTagText(QStringLiteral("message"), QString(), false).trimmed();
}

// Only a show of our own starts the request, not one from the window system.
void HttpDownloadDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        QTimer::singleShot(kStartDelayMs, this, &HttpDownloadDlg::slot_startDownload);
}

// The aborted request still completes, through slot_Finished.
void HttpDownloadDlg::slot_Cancel()
{
    m_http.abortAll();
    reject();
}

void HttpDownloadDlg::slot_readProgress(qint64 received, qint64 total)
{
    // A total of 1024 or less, negative ones included, leaves bar and status line as they are.
    if (received > 0 && total > kMinProgressTotal)
        updateProgress(received, total);
}

void HttpDownloadDlg::slot_Initializing(QNetworkRequest&)
{
    setHeadingLine(tr("Connecting") + QStringLiteral("..."));
}

void HttpDownloadDlg::slot_Finished(const QHttpExt::httpInfo* record)
{
    // Leaving the loop takes effect when control returns to it, so accept or reject below still
    // sets the result that exec reads.
    m_waitOver = true;
    m_loop.exit(0);
    m_errorText.clear();
    // Without a record the dialog is rejected with an empty error text, so hasError gives false.
    if (!record) {
        reject();
        return;
    }
    m_resultText = record->text;
    m_resultData = record->data;
    if (record->error) {
        m_errorText = record->errorText;
        reject();
    } else {
        accept();
    }
}

void HttpDownloadDlg::slot_Started(const QHttpExt::httpInfo*)
{
    setHeadingLine(m_headingText.isEmpty() ? tr("Downloading") : m_headingText);
    m_progressBar->show();
}

void HttpDownloadDlg::slot_startDownload()
{
    startRequest();
}

void HttpDownloadDlg::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("HttpDlg"));
    resize(341, 123);
    setMinimumSize(0, 0);
    setMaximumSize(400, 123);
    setWindowTitle(QCoreApplication::translate("HttpDlg", "Http"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_lblHeading = addLabel(this, layout, "lblHeading");
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setValue(24);
    layout->addWidget(m_progressBar);
    m_lblStatus = addLabel(this, layout, "lblStatus");
    m_btAbort = new QPushButton(QCoreApplication::translate("HttpDlg", "Cancel"), this);
    m_btAbort->setObjectName(QStringLiteral("btAbort"));
    layout->addWidget(m_btAbort);
}

// Over the parent, or over the default screen without one.
void HttpDownloadDlg::centre()
{
    const QWidget* owner = parentWidget();
    const QRect area = owner ? owner->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
    // A parent of 1000 by 800 at (100, 50) puts a dialog of 341 by 123 at (429, 388).
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

void HttpDownloadDlg::updateProgress(qint64 received, qint64 total)
{
    // A total of 0 keeps the maximum and unit set before, and the status line then shows the
    // received amount alone.
    if (total != 0)
        setBarMaximum(total);
    m_progressBar->setValue(static_cast<int>(received / m_barUnit));
    QString receivedText = QStringLiteral("0");
    if (received > 0)
        formatBytes(static_cast<quint64>(received), receivedText);
    QString totalText;
    if (total > 0) {
        formatBytes(static_cast<quint64>(total), totalText);
        totalText.prepend(QLatin1Char('/'));
    }
    m_statusText = receivedText + totalText;
    m_lblStatus->setText(m_statusText);
    m_lblStatus->repaint();
}

void HttpDownloadDlg::setBarMaximum(qint64 total)
{
    // Totals beyond int are counted in steps of 1024 bytes: 3,000,000,000 give a maximum of
    // 2,929,687, and 1,500,000,000 received set the bar to 1,464,843.
    m_barUnit = total > std::numeric_limits<int>::max() ? 1024 : 1;
    m_progressBar->setMaximum(static_cast<int>(total / m_barUnit));
}

// Painted at once, without running the event loop inside a start call.
void HttpDownloadDlg::setHeadingLine(const QString& text)
{
    m_lblHeading->setText(text);
    m_lblHeading->repaint();
}

} // namespace QT_EXT
