#pragma once

#include "qtextlib/basedialog.h"

class QLineEdit;

// Asks for the file to import favourites, quick presets or schedules
// from: a station or schedule list (XML) or a favourites database. Made
// for one question, run modally and read after OK. GUI thread only.
class ImportFavsDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit ImportFavsDlg(QWidget* parent = nullptr);

    // The field's text as OK took it; empty until then.
    QString fileName() const { return m_fileName; }
    void setFilePath(const QString& path);

    // OK only with a file named.
    bool canAccept() override;

public slots:
    void slot_Browse();

private:
    QLineEdit* teFile;
    QString m_fileName;
};
