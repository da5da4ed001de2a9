/*
 * Builds the dialog that edits a recording's name format, folder choice and date format. The
 * constructor makes the widgets, connects them and then fills the combo boxes, so the setters find
 * their entries from the start. The values go in through the setters and come out through the
 * getters, which read the widgets directly. Links in the help label insert placeholder words into
 * the format, and the test button shows a sample name made from the current fields and the
 * dialog's clock.
 */
#include "player/playback/recordingformatdlg.h"

#include "bassqt/basscpp.h"
#include "player/storage/appsettings.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/widgethelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QPushButton>

namespace {

// The item data of the folder types.
enum FolderType { FolderNone = 0, FolderStationName = 1, FolderCustom = 2 };

const QString kScheme = QStringLiteral("dravik://");
const QString kStationName = QStringLiteral("%StationName%");
const QString kDate = QStringLiteral("%Date%");
const QString kTime = QStringLiteral("%Time%");
const QString kDefaultTarget = QStringLiteral("Default");

QString helpLink(const QString& target, const QString& text)
{
    // The three-argument arg() replaces all markers in one pass, so the percent signs of a target
    // such as "%Date%" are not taken for markers.
    return QStringLiteral("<a href=\"%1%2\"> %3</a>").arg(kScheme, target, text);
}

// The text a help link inserts; "Default" gives the program-wide format as
// stored, also while the dialog edits a station's own values.
QString linkText(const QString& link)
{
    for (const QString& word : {kStationName, kDate, kTime}) {
        // The scheme fills the first nine characters, so a word from helpLink is found at position
        // 9; a match at 0 would mean a link without the scheme and does not count.
        if (link.indexOf(word) > 0)
            return word;
    }
    if (link.indexOf(kDefaultTarget) > 0)
        return AppSettings::instance().GetRecordingFormat();
    return QString();
}

} // namespace

RecordingFormatDlg::RecordingFormatDlg(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
    , m_now(&QDateTime::currentDateTime)
{
    buildForm();
    connect(btTest, &QPushButton::clicked, this, &RecordingFormatDlg::slot_Test);
    connect(lblHelp, &QLabel::linkActivated, this, &RecordingFormatDlg::slot_helpLinkActivated);
    connect(cbFolderTypes, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &RecordingFormatDlg::slot_folderTypesIndexChanged);
    fillCombos();
    // Applies the entry shown at the start, None, so the folder field begins disabled whatever
    // signals the filling sent.
    slot_folderTypesIndexChanged(cbFolderTypes->currentIndex());
    setWindowTitle(tr("Recording Format"));
}

void RecordingFormatDlg::buildForm()
{
    setObjectName(QStringLiteral("RecordingFormatDlg"));
    resize(400, 310);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    lblFormat = QT_EXT::boldLabel(tr("Format"), QStringLiteral("lblFormat"), this);
    teFormat = new QLineEdit(this);
    teFormat->setObjectName(QStringLiteral("teFormat"));
    lblHelp = new QLabel(helpText(), this);
    lblHelp->setObjectName(QStringLiteral("lblHelp"));
    lblHelp->setTextFormat(Qt::RichText);
    // At least 64 pixels, and never less than its four lines need.
    lblHelp->setMinimumHeight(qMax(64, lblHelp->sizeHint().height()));
    lblHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With true, QLabel would hand the link to the desktop instead of emitting linkActivated, and
    // nothing would be inserted.
    lblHelp->setOpenExternalLinks(false);
    lblFolderType = QT_EXT::boldLabel(tr("Folder Options"), QStringLiteral("lblFolderType"), this);
    cbFolderTypes = new QComboBox(this);
    cbFolderTypes->setObjectName(QStringLiteral("cbFolderTypes"));
    teFolder = new QLineEdit(this);
    teFolder->setObjectName(QStringLiteral("teFolder"));
    lblDateFormat = QT_EXT::boldLabel(tr("Date Format"), QStringLiteral("lblDateFormat"), this);
    cbDateFormats = new QComboBox(this);
    cbDateFormats->setObjectName(QStringLiteral("cbDateFormats"));
    btTest = new QPushButton(tr("Test"), this);
    btTest->setObjectName(QStringLiteral("btTest"));
    btTest->setMaximumWidth(100);
    line = QT_EXT::sunkenLine(QStringLiteral("line"), this);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));

    // Rows 0, 1 and 10 stay empty.
    const QList<QPair<int, QWidget*>> rows{{2, lblFormat},     {3, teFormat},      {4, lblHelp},
                                           {5, lblFolderType}, {6, cbFolderTypes}, {7, teFolder},
                                           {8, lblDateFormat}, {9, cbDateFormats}, {11, btTest},
                                           {12, line},         {13, buttonBox}};
    for (const auto& row : rows)
        grid->addWidget(row.second, row.first, 0);
    setTabOrders();
    setButtonBox(buttonBox, teFormat);
}

void RecordingFormatDlg::setTabOrders()
{
    // Each setTabOrder call puts the second widget right after the first, so the pairs must run
    // from front to back.
    const QList<QWidget*> order{teFormat, cbFolderTypes, teFolder, cbDateFormats, btTest, buttonBox};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

QString RecordingFormatDlg::helpText() const
{
    // A placeholder line reads like "%Date%=Current Date" followed by a link that carries the same
    // word. Only the descriptions are translated, since linkText searches for the untranslated
    // words.
    const QString entry = QStringLiteral("%1=%2");
    const QStringList lines{
        entry.arg(kStationName, tr("Station Name")) + helpLink(kStationName, tr("Add")),
        entry.arg(kDate, tr("Current Date")) + helpLink(kDate, tr("Add")),
        entry.arg(kTime, tr("Current Time")) + helpLink(kTime, tr("Add")),
        helpLink(kDefaultTarget, tr("Add Default format")),
    };
    return QStringLiteral("<html>") + lines.join(QStringLiteral("<br>")) + QStringLiteral("</html>");
}

void RecordingFormatDlg::fillCombos()
{
    // The type travels as item data, so finding an entry depends neither on its translated text
    // nor on its position.
    cbFolderTypes->addItem(tr("None"), FolderNone);
    cbFolderTypes->addItem(tr("Station Name"), FolderStationName);
    cbFolderTypes->addItem(tr("Custom"), FolderCustom);
    // These texts are not translated, because dateFormat() returns the shown text itself as the
    // value.
    cbDateFormats->addItems({QStringLiteral("dd.MM.yyyy"), QStringLiteral("MM.dd.yyyy"),
                             AppSettings::kDefaultRecordingDateFormat, QStringLiteral("ddd.MMM.yyyy")});
}

void RecordingFormatDlg::setFormat(const QString& format)
{
    teFormat->setText(format);
}

QString RecordingFormatDlg::format() const
{
    return teFormat->text();
}

void RecordingFormatDlg::setDateFormat(const QString& format)
{
    // An empty format selects the default, and one that is not in the list leaves the selection as
    // it was. Case has to match because it carries meaning in Qt's patterns: MM is the month, mm
    // the minutes.
    const int index = cbDateFormats->findText(format.isEmpty() ? AppSettings::kDefaultRecordingDateFormat : format,
                                              Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        cbDateFormats->setCurrentIndex(index);
}

QString RecordingFormatDlg::dateFormat() const
{
    return cbDateFormats->currentText();
}

// The fixed values are compared exactly: any other spelling is a folder name.
void RecordingFormatDlg::setFolderFormat(const QString& format)
{
    // An empty value counts as the station name folder, so folderFormat() afterwards returns that
    // fixed value and not an empty text.
    if (format.isEmpty() || format == g_sFolderStationName) {
        selectFolderType(FolderStationName);
    } else if (format == g_sFolderNone) {
        selectFolderType(FolderNone);
    } else {
        teFolder->setText(format);
        selectFolderType(FolderCustom);
    }
}

void RecordingFormatDlg::selectFolderType(int type)
{
    // findData gives -1 for a type without an entry, which would leave nothing selected;
    // fillCombos adds all three types before any setter can run.
    cbFolderTypes->setCurrentIndex(cbFolderTypes->findData(type));
}

QString RecordingFormatDlg::folderFormat() const
{
    // Caught first, because the missing data would convert to 0, which is FolderNone.
    if (cbFolderTypes->currentIndex() < 0)
        return QString();
    switch (cbFolderTypes->currentData().toInt()) {
    case FolderNone:
        return g_sFolderNone;
    case FolderStationName:
        return g_sFolderStationName;
    case FolderCustom:
        // The field is read for this type only; text left in it from an earlier custom choice has
        // no effect on the fixed types.
        return teFolder->text();
    }
    return QString();
}

void RecordingFormatDlg::setClock(std::function<QDateTime()> now)
{
    // An empty function brings back the system clock, since calling it in slot_Test would throw.
    m_now = now ? std::move(now) : std::function<QDateTime()>(&QDateTime::currentDateTime);
}

bool RecordingFormatDlg::canAccept()
{
    // Looks at the format text alone; the folder and date choices never hold the dialog back.
    return !teFormat->text().isEmpty();
}

// A preview of the name only: no folder, no extension, no cleaning.
void RecordingFormatDlg::slot_Test()
{
    // The sample comes from what the fields hold now, with a fixed station name and the time from
    // m_now, so a clock given through setClock makes it repeatable.
    const QString sample =
        BASS::CBass::FillRecordingFormat(teFormat->text(), QStringLiteral("Station Name"), dateFormat(), m_now());
    QT_EXT::showInformation(sample, nullptr, this);
    teFormat->setFocus();
}

void RecordingFormatDlg::slot_helpLinkActivated(const QString& link)
{
    const QString text = linkText(link);
    if (!text.isEmpty()) {
        // The word goes in through the clipboard, so it lands at the cursor or replaces the
        // selection, and it stays on the clipboard afterwards. An unknown link gives an empty text
        // and leaves both untouched.
        QApplication::clipboard()->setText(text);
        teFormat->paste();
    }
    teFormat->setFocus();
}

void RecordingFormatDlg::slot_folderTypesIndexChanged(int index)
{
    // An index of -1 has no data, which converts to 0 and disables the field. Disabling keeps the
    // typed folder, so it is there again when Custom is chosen once more.
    teFolder->setEnabled(cbFolderTypes->itemData(index).toInt() == FolderCustom);
}
