#pragma once

#include "player/storage/colorinfo.h"

#include <QDialog>
#include <QMap>

class QComboBox;
class QDialogButtonBox;
class QFrame;
class QLabel;
class QPushButton;

// The "Colors" dialog: a working copy of the colours of the station panel,
// the track bar, the level meters and the station lists, read from the
// settings store and shown on preview labels. Its owner reads the edited
// pairs back after OK; only Reset writes to the store. Areas: 1 track bar,
// 2 station panel, 3 station list, 4 its alternate rows, 5 its header,
// 6 the station names, 7 the level meters (background, bar top, bar
// bottom as the third colour). GUI thread only.
class ColorBars : public QDialog
{
    Q_OBJECT
public:
    explicit ColorBars(QWidget* parent = nullptr);

    // False, leaving the pair alone, for an area the dialog does not hold.
    virtual bool getColors(int area, ColorInfo& colors);

    QLabel* lblHeading_2 = nullptr;
    QLabel* lblDashboard = nullptr;
    QPushButton* btDashboardColorBg = nullptr;
    QPushButton* btDashboardColorFg = nullptr;
    QLabel* lblPeakmeterColors = nullptr;
    QPushButton* btPeakmeterBackColor = nullptr;
    QPushButton* btPeakmeterTopGradient = nullptr;
    QPushButton* btPeakmeterBottomGradient = nullptr;
    QFrame* line = nullptr;
    QLabel* lblHeading = nullptr;
    QComboBox* cbThemes = nullptr;
    QLabel* lblStationList = nullptr;
    QPushButton* btStationListColorBg = nullptr;
    QPushButton* btStationListColorFg = nullptr;
    QLabel* lblStationListAlt = nullptr;
    QPushButton* btStationListAltColorBg = nullptr;
    QPushButton* btStationListAltColorFg = nullptr;
    QLabel* lblStationListHeader = nullptr;
    QPushButton* btStationListHeaderColorBg = nullptr;
    QPushButton* btStationListHeaderColorFg = nullptr;
    QLabel* lblStationListName = nullptr;
    QPushButton* btStationListNameColorFg = nullptr;
    QFrame* line_2 = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    QPushButton* btReset = nullptr;

public slots:
    void slot_Color();
    void slot_Reset();
    void slot_ThemesIndexChanged(int index);
    void slot_dashboardColorFG();
    void slot_dashboardColorBG();
    void slot_StationListColorFG();
    void slot_StationListColorBG();
    void slot_StationListAltColorFG();
    void slot_StationListAltColorBG();
    void slot_StationListHeaderColorFG();
    void slot_StationListHeaderColorBG();
    void slot_StationListNameColorFG();
    void slot_PeakmeterBackColor();
    void slot_PeakmeterTopGradient();
    void slot_PeakmeterBottomGradient();

private:
    enum Field { Background, Foreground, Third };

    void buildForm();
    QLabel* addPreview(const QString& name, const QString& text, int top, int height, bool textAtTop);
    QPushButton* addColorButton(const QString& name, const QString& text, int top);
    void setAreaColors(int area, const ColorInfo& colors);
    void loadColors();
    // The area's pair with the field replaced by the user's choice; false
    // when the colour dialog was cancelled.
    bool pickColor(int area, ColorInfo& colors, Field field);
    // A picked colour goes to the area, and to a second one when given.
    void pickInto(int area, Field field, int alsoArea = 0);

    QMap<int, ColorInfo> m_areas;
};
