#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>

class PanelHeader;
class QSplitter;
class SidePanelSplitter;
namespace QT_EXT {
class WebBrowser;
}

// The frame of every navigation pane: an optional title bar, a top, a
// center, a left, a right and a bottom widget in fixed places, laid out by
// hand or inside one splitter whose state the settings keep under its
// object name; the loaded and initialised flags the main window reads when
// it activates the pane. Replaced widgets are hidden, not deleted. GUI
// thread only.
class TreeBaseFrame : public QFrame
{
    Q_OBJECT
public:
    explicit TreeBaseFrame(QWidget* parent = nullptr, bool withHeader = false);
    ~TreeBaseFrame() override;

    // Builds the pane's content on its first activation; overrides test
    // isInitialized so that this runs once.
    virtual void initPane();

    bool isLoaded() const { return m_loaded; }
    void setLoaded(bool loaded = true) { m_loaded = loaded; }
    bool isInitialized() const { return m_initialized; }
    void setInitialized(bool initialized = true) { m_initialized = initialized; }

    QWidget* topWidget() const;
    QWidget* leftWidget() const;
    QWidget* centerWidget() const;
    QWidget* rightWidget() const;
    QWidget* bottomWidget() const;
    // Every widget shown as center widget, once each.
    QList<QWidget*> centerWidgets() const;
    // A size of 0 keeps the place's size.
    void setLeftWidget(QWidget* widget, int width = 0);
    void setRightWidget(QWidget* widget, int width = 0);
    void setTopWidget(QWidget* widget, int height = 0);
    void setBottomWidget(QWidget* widget, int height = 0);
    // The panes switch between center widgets this way; each keeps the
    // same rectangle.
    void setCenterWidget(QWidget* widget);

    void setHeaderHeight(int height) { m_headerHeight = height; }
    int headerHeight() const { return m_headerHeight; }
    void setTopHeight(int height) { m_topHeight = height; }
    int topHeight() const { return m_topHeight; }
    // 0: half the center height.
    void setBottomHeight(int height) { m_bottomHeight = height; }
    int bottomHeight() const { return m_bottomHeight; }
    // 0: half the center width.
    void setRightWidth(int width) { m_rightWidth = width; }
    // 0: 100. With a splitter its sizes become that one width.
    void setLeftWidth(int width);
    void setBottomMargin(int margin) { m_bottomMargin = margin; }

    PanelHeader* header() const { return m_header; }
    void setHeaderText(const QString& text);
    void setHeaderToolTip(const QString& text);
    QString headerText() const;

    // The panel stands right of the center widget in a splitter named
    // after the frame, made the first time it shows: the user drags its
    // handle, and the position is kept. Hidden, the center widget has the
    // whole width.
    void showBesideCenter(QWidget* panel, bool show, int width);

    // Only when there is none yet; it becomes the center widget.
    void createSplitter(const QString& objectName, Qt::Orientation orientation);
    QSplitter* splitter() const { return m_splitter; }
    void saveSplitterState();
    void restoreSplitterState();
    // A saved state wins over the sizes.
    void setSplitterSizes(const QList<int>& sizes);

public slots:
    void slot_PageLoadStarted(QT_EXT::WebBrowser* view);
    void slot_PageLoadFinished(QT_EXT::WebBrowser* view);
    void slot_Cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QWidget* splitterWidget(int threeIndex, int twoIndex, QWidget* member) const;
    bool isBesideCenterShown() const;
    void replaceSideWidget(QPointer<QWidget>& place, QWidget* widget);
    // Every place in its rectangle: after a resize and after a widget is
    // put in, which a pane made at its first use does once laid out.
    void layOutPlaces();
    void layOutCenter(int y);

    bool m_loaded = false;
    bool m_initialized = false;
    QSplitter* m_splitter = nullptr;
    SidePanelSplitter* m_sideSplitter = nullptr;
    // Guarded: an owner may delete a widget it gave the frame.
    QList<QPointer<QWidget>> m_centerWidgets;
    QPointer<QWidget> m_center;
    QPointer<QWidget> m_left;
    QPointer<QWidget> m_right;
    QPointer<QWidget> m_top;
    QPointer<QWidget> m_bottom;
    PanelHeader* m_header = nullptr;
    int m_headerHeight = 17;
    int m_bottomHeight = 0;
    int m_topHeight = 48;
    int m_rightWidth = 0;
    int m_leftWidth = 0;
    int m_bottomMargin = 0;
};
