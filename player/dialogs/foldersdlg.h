#pragma once

#include "qtextlib/basedialog.h"

#include <QMap>
#include <QStringList>

class QListWidget;

// The favourites folders, each renamed in place by editing its row. Made
// for one question, run modally and read after OK. GUI thread only.
class FoldersDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit FoldersDlg(QWidget* parent = nullptr);

    void setFolders(const QStringList& folders);
    // Old name to new name of every row whose text changed to another
    // name that is not empty.
    QMap<QString, QString> renamedFolders() const;
    QListWidget* folderList() const { return lstFolders; }

private:
    QListWidget* lstFolders;
};
