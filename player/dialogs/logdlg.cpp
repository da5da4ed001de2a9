/*
 * Appends each text as the last row of a list that fills the dialog, then scrolls down so that
 * this row is visible.
 */
#include "player/dialogs/logdlg.h"

#include <QListWidget>
#include <QVBoxLayout>

LogDlg::LogDlg(QWidget* parent)
    : QDialog(parent)
    , m_lines(new QListWidget(this))
{
    setObjectName(QStringLiteral("LogDlg"));
    setWindowTitle(tr("Log"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lines);
    resize(600, 300);
}

void LogDlg::addText(const QString& text)
{
    m_lines->addItem(text);
    m_lines->scrollToBottom();
}
