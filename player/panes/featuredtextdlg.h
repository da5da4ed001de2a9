#pragma once

#include "qtextlib/basedialog.h"

class ComboBoxCountries;
class ComboBoxGenres;

// Asks for the genre and the country that narrow the featured stations;
// both may stay empty and any typed text is taken. Run modally, read after
// OK. GUI thread only.
class FeaturedTextDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit FeaturedTextDlg(QWidget* parent = nullptr);

    QString genre() const;
    // In the interface language when the language file knows the name.
    QString country() const;

    ComboBoxGenres* genres() const { return cbGenre; }
    ComboBoxCountries* countries() const { return cbCountry; }

public slots:
    void slot_Clear();

private:
    ComboBoxGenres* cbGenre;
    ComboBoxCountries* cbCountry;
};
