#pragma once

#include "player/dialogs/labelclick.h"

#include <QList>
#include <QString>

class AppStream;
class QAction;
class QEvent;
class QMenu;

// The clickable label that shows a station logo or the cover art of the
// playing song, and offers the cover-art download sources. While a stream
// with cover art is set, and its web site names nothing, its tooltip shows
// the song and the cover enlarged. The stream is not owned: the owner
// clears it before the stream goes. GUI thread only.
class LogoLabel : public LabelClick
{
    Q_OBJECT
public:
    explicit LogoLabel(QWidget* parent = nullptr);

    void setStream(AppStream* stream) { m_stream = stream; }
    AppStream* stream() const { return m_stream; }
    // A caption the owner keeps here; the label does not show it.
    void setToolTipCaption(const QString& caption) { m_toolTipCaption = caption; }
    QString toolTipCaption() const { return m_toolTipCaption; }
    void clearLogo();
    // Appends the four source actions (the label owns them); shows nothing.
    virtual void showCoverArtMenu();
    const QList<QAction*>& coverArtActions() const { return m_coverArtActions; }
    // The source actions in a menu of the label's, whose choice goes to
    // slot_menuAction; made on first use.
    QMenu* coverArtSourceMenu();
    // The song and its cover as HTML; empty when the stream gives none.
    QString coverArtToolTip() const;

signals:
    void signal_DownloadCoverArt(int source);

public slots:
    void slot_menuAction(QAction* action);

protected:
    bool event(QEvent* event) override;

private:
    QList<QAction*> m_coverArtActions;
    QMenu* m_coverArtMenu = nullptr;
    AppStream* m_stream = nullptr;
    QString m_toolTipCaption;
};
