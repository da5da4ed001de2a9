#pragma once

#include "qtextlib/basedialog.h"

#include <QString>

class AppWebBrowser;
class QLabel;
class QPushButton;

// Shows the program's online help page, or the page its opener passes;
// Translate switches between the page and its translation into the
// interface language. GUI thread only.
class HelpDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    // An empty address shows the program's help page.
    HelpDlg(QWidget* parent, const QString& pageUrl);

    QString pageUrl() const { return m_pageUrl; }
    bool isTranslated() const { return m_translated; }
    AppWebBrowser* view() const { return m_view; }
    // "es" without a language file or for a Spanish one, else the file
    // name's first two letters.
    static QString targetLanguage(const QString& languageFile);

public slots:
    void slot_Translate();

private:
    void buildForm();

    AppWebBrowser* m_view = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_translate = nullptr;
    QPushButton* m_close = nullptr;
    bool m_translated = false;
    QString m_firstButtonText;
    QString m_pageUrl;
};
