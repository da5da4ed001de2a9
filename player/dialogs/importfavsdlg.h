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

    // As typed or chosen; empty when none.
    QString filePath() const;
    void setFilePath(const QString& path);

public slots:
    void slot_Browse();

private:
    QLineEdit* edFile;
};
