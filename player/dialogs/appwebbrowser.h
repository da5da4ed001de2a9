#pragma once

#include <QPointer>
#include <QString>
#include <QWebView>

class QLabel;
class QNetworkAccessManager;

// The program's HTML view: its pages share the window's network manager
// (one cookie jar, one disk cache); load progress and hovered links are
// shown in a label of the owner's choosing, else in the main window's
// status bar. GUI thread only.
class AppWebBrowser : public QWebView
{
    Q_OBJECT
public:
    explicit AppWebBrowser(QWidget* parent = nullptr);
    ~AppWebBrowser() override;

    // The label belongs to the owner.
    void setStatusLabel(QLabel* label) { m_statusLabel = label; }
    bool isLoaded() const { return m_loaded; }

signals:
    void signal_PageLoadStarted(AppWebBrowser* view);
    void signal_PageLoadFinished(AppWebBrowser* view);

public slots:
    void slot_LoadStarted();
    void slot_LoadFinished(bool ok);
    void slot_loadProgress(int percent);
    void slot_StatusBarMessage(const QString& text);
    void slot_linkHovered(const QString& link, const QString& title, const QString& textContent);

protected:
    virtual void onLoadFinished(bool ok);
    virtual void showStatusMessage(const QString& text);

private:
    QPointer<QLabel> m_statusLabel;
    bool m_loaded = false;
};

// The manager every web page shares, with one cookie jar and one disk cache.
QNetworkAccessManager* webNetworkAccessManager();
