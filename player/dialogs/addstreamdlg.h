#pragma once

#include "player/storage/presetstream.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;

// The small modal editor of one stream of a station: address, bitrate and
// type. Only the address is checked; the caller copies stream() back after
// Accepted. GUI thread only.
class AddStreamDlg : public QDialog
{
    Q_OBJECT
public:
    explicit AddStreamDlg(QWidget* parent = nullptr);

    void setStream(const PresetStream* stream);
    PresetStream* stream() { return &m_stream; }
    // "Undefined" for 0, else the type's name and icon; the code is the item data.
    static void addStreamTypes(QComboBox* box, const QList<int>& codes);

    QGridLayout* gridLayout;
    QLabel* lblURL;
    QLineEdit* teURL;
    QLabel* lblBitrate;
    QLineEdit* teBitrate;
    QLabel* lblStreamType;
    QComboBox* cbStreamTypes;
    QDialogButtonBox* buttonBox;

public slots:
    void slot_Accept();
    void slot_Reject();

private:
    void buildForm();
    // A type without an item leaves the selection where it is.
    void selectStreamType(int code);

    PresetStream m_stream;
};
