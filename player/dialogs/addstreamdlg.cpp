/*
 * Edits one stream on a private copy, so the caller's object is not touched. setStream() takes the
 * copy and fills the fields, and slot_Accept() writes the fields back into it before closing the
 * dialog. The type list is filled in the constructor, which lets setStream() find the matching
 * item afterwards.
 */
#include "player/dialogs/addstreamdlg.h"

#include "bassqt/station.h"
#include "player/storage/preset.h"
#include "qtextlib/widgethelpers.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Undefined, AAC, MP3, WMA, OGG: a stream on its own is never a website.
const QList<int> kStreamEditorTypes = {0, 3, 1, 2, 4};

} // namespace

AddStreamDlg::AddStreamDlg(QWidget* parent)
    : QDialog(parent)
{
    // The form must come first, since the connections and the type list below use the widgets it
    // creates.
    buildForm();
    connect(buttonBox, &QDialogButtonBox::accepted, this, &AddStreamDlg::slot_Accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &AddStreamDlg::slot_Reject);
    addStreamTypes(cbStreamTypes, kStreamEditorTypes);
}

void AddStreamDlg::buildForm()
{
    setObjectName(QStringLiteral("AddStreamDlgClass"));
    setWindowTitle(tr("Add New Stream"));
    resize(370, 185);
    setFont(QFont(QStringLiteral("Tahoma")));
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);
    lblURL = QT_EXT::boldLabel(tr("URL"), QStringLiteral("lblURL"), this);
    teURL = new QLineEdit(this);
    teURL->setObjectName(QStringLiteral("teURL"));
    lblBitrate = QT_EXT::boldLabel(tr("Bitrate"), QStringLiteral("lblBitrate"), this);
    teBitrate = new QLineEdit(this);
    teBitrate->setObjectName(QStringLiteral("teBitrate"));
    lblStreamType = QT_EXT::boldLabel(tr("Stream Type"), QStringLiteral("lblStreamType"), this);
    cbStreamTypes = new QComboBox(this);
    cbStreamTypes->setObjectName(QStringLiteral("cbStreamTypes"));
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    int row = 0;
    // The widgets are stacked in a single column in list order, so each label sits right above its
    // field.
    for (QWidget* widget : QList<QWidget*>{lblURL, teURL, lblBitrate, teBitrate, lblStreamType, cbStreamTypes, buttonBox})
        gridLayout->addWidget(widget, row++, 0);
}

// Items follow the order of the codes, and the code travels as item data. Selection therefore has
// to go by data and not by position: in this editor's list, code 3 sits at index 1.
void AddStreamDlg::addStreamTypes(QComboBox* box, const QList<int>& codes)
{
    for (int code : codes) {
        if (code == 0)
            box->addItem(tr("Undefined"), code);
        else
            box->addItem(Preset::streamTypeIcon(code), BASS::Station::StreamTypeToString(code), code);
    }
}

void AddStreamDlg::setStream(const PresetStream* stream)
{
    // The pointer is dereferenced unchecked, so it must not be null. Copying the whole stream
    // keeps the properties that have no field here.
    m_stream = *stream;
    teURL->setText(m_stream.url());
    teBitrate->setText(m_stream.bitrate());
    selectStreamType(m_stream.streamTypeCode());
}

void AddStreamDlg::selectStreamType(int code)
{
    // findData gives -1 when no item carries the code.
    const int index = cbStreamTypes->findData(code);
    if (index >= 0)
        cbStreamTypes->setCurrentIndex(index);
}

void AddStreamDlg::slot_Accept()
{
    const QString url = teURL->text();
    // An empty address keeps the dialog open with the cursor in that field. The check comes before
    // the setters, so a refused OK changes nothing in m_stream.
    if (url.isEmpty()) {
        teURL->setFocus();
        return;
    }
    m_stream.setUrl(url);
    m_stream.setBitrate(teBitrate->text());
    m_stream.setStreamTypeCode(cbStreamTypes->currentData().toInt());
    accept();
}

void AddStreamDlg::slot_Reject()
{
    reject();
}
