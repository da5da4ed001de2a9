#pragma once

#include "qtextlib/basedialog.h"

class ComboBoxCountries;

// Asks for one country of the directory's list. The caller preselects one
// with setCountry, runs the dialog modally and reads country() after OK;
// OK on a region does nothing. GUI thread only.
class SelectCountryDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit SelectCountryDlg(QWidget* parent = nullptr);

    // By English name, letter case ignored; an unknown name changes nothing.
    void setCountry(const QString& name);
    // The English name; empty while a region is chosen.
    QString country() const;
    bool canAccept() override;

    ComboBoxCountries* countries() const { return cbCountries; }

private:
    ComboBoxCountries* cbCountries;
};
