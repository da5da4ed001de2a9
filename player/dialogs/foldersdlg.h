#pragma once

#include "qtextlib/basedialog.h"

#include <QList>
#include <QMap>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

// The favourites folders, each renamed by typing its new name under the
// list ("Update", or OK) or by editing its row in place. Made for one
// question, run modally and read after OK. GUI thread only.
class FoldersDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit FoldersDlg(QWidget* parent = nullptr);

    void setFolders(const QStringList& folders);
    // Old name to new name of every changed row whose new name, trimmed,
    // is neither empty nor its old one.
    QMap<QString, QString> renamedFolders() const;
    QListWidget* folderList() const { return lwFolders; }

public slots:
    void slot_textChanged(const QString& text);
    void slot_Update();

protected:
    // A new name typed for the current row counts without "Update".
    bool canAccept() override;

private slots:
    void slot_rowEdited(QListWidgetItem* row);

private:
    void renameCurrentRow();

    QListWidget* lwFolders;
    QLineEdit* teFolder;
    // In the order of their first change.
    QList<QListWidgetItem*> m_changedRows;
};
