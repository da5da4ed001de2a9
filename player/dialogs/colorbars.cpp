/*
 * Lays out the colour dialog by hand and keeps one set of colours per numbered area in m_areas,
 * which the previews mirror. The constructor builds the form and wires the buttons before it fills
 * the theme box, because adding the first theme triggers the first load from AppSettings. A button
 * click reaches slot_Color, which finds the slot for that button; the slot goes through pickInto
 * and pickColor to setAreaColors, the one place that changes m_areas. Choosing a theme or
 * resetting ends in setAreaColors too.
 */
#include "player/dialogs/colorbars.h"

#include "player/storage/appsettings.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// Fixed positions: previews on the left, their buttons on the right.
const int kLeft = 10;
const int kRight = 180;
const int kColumnWidth = 151;
const int kButtonHeight = 25;
const int kFullWidth = 320;

// Kept as item data of the theme box, so the rows can stand in another order: row 3 is Black1 with
// id 4, row 4 is LightSteelBlue with id 3.
enum ThemeId { UserDefined = 0, White1 = 1, White2 = 2, LightSteelBlue = 3, Black1 = 4 };

ColorInfo pair(const QString& background, const QString& foreground)
{
    ColorInfo colors;
    colors.background = QColor(background);
    colors.foreground = QColor(foreground);
    return colors;
}

// Station list, alternate rows, header and names of a ready-made theme.
QList<ColorInfo> themePalette(int themeId)
{
    const ColorInfo header = pair(QStringLiteral("#696960"), QStringLiteral("white"));
    switch (themeId) {
    case White1:
        return {pair("white", "black"), pair("#fffbe2", "black"), header, pair("white", "green")};
    case White2:
        return {pair("white", "black"), pair("white", "black"), header, pair("white", "lightsteelblue")};
    case LightSteelBlue:
        return {pair("lightsteelblue", "black"), pair("lightsteelblue", "black"), header,
                pair("lightsteelblue", "black")};
    case Black1:
        return {pair("black", "white"), pair("black", "white"), header, pair("black", "white")};
    // UserDefined and unknown ids give an empty list, so a caller that walks it changes nothing.
    default:
        return {};
    }
}

QFrame* addLine(QWidget* parent, const QString& name, int top)
{
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setGeometry(kLeft, top, kFullWidth, 10);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

ColorBars::ColorBars(QWidget* parent)
    : QDialog(parent)
{
    buildForm();
    // The flag picks the caption, Background or Text; the two gradient buttons are listed just to
    // be connected.
    const QList<QPair<QPushButton*, bool>> buttons = {
        {btDashboardColorBg, true},         {btDashboardColorFg, false},
        {btStationListColorBg, true},       {btStationListColorFg, false},
        {btStationListAltColorBg, true},    {btStationListAltColorFg, false},
        {btStationListHeaderColorBg, true}, {btStationListHeaderColorFg, false},
        {btStationListNameColorFg, false},  {btPeakmeterBackColor, true},
        {btPeakmeterTopGradient, false},    {btPeakmeterBottomGradient, false},
    };
    for (const auto& button : buttons) {
        // The gradient buttons keep their own texts.
        if (button.first != btPeakmeterTopGradient && button.first != btPeakmeterBottomGradient)
            button.first->setText((button.second ? tr("Background") : tr("Text")) + QStringLiteral("..."));
        connect(button.first, &QPushButton::clicked, this, &ColorBars::slot_Color);
    }
    connect(btReset, &QPushButton::clicked, this, &ColorBars::slot_Reset);
    // Connected before the first addItem; otherwise the initial change to row 0 would go unseen
    // and m_areas would stay empty.
    connect(cbThemes, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ColorBars::slot_ThemesIndexChanged);
    // The first item becomes current and so loads the stored colours.
    cbThemes->addItem(tr("User Defined"), UserDefined);
    cbThemes->addItem(QStringLiteral("White1"), White1);
    cbThemes->addItem(QStringLiteral("White2"), White2);
    cbThemes->addItem(QStringLiteral("Black1"), Black1);
    cbThemes->addItem(QStringLiteral("LightSteelBlue"), LightSteelBlue);
    // Row 0 is already current here, so this emits no change and the colours are not loaded a
    // second time.
    cbThemes->setCurrentIndex(0);
    // With these two hidden the user cannot pick area 6 directly; themes and loading still set it
    // and getColors still returns it.
    lblStationListName->hide();
    btStationListNameColorFg->hide();
}

// Positions are absolute and no layout manages them, so a new row means moving all that lies below
// it. Preview heights match their buttons with 5 pixels between: 25 + 5 + 25 = 55 for two, 85 for
// three. The next row starts 10 below: 35 + 55 + 10 = 100.
void ColorBars::buildForm()
{
    setObjectName(QStringLiteral("ColorBars"));
    setWindowTitle(tr("Colors"));
    resize(340, 536);
    setMinimumSize(300, 415);
    setMaximumSize(340, 600);

    lblHeading_2 = new QLabel(tr("Main"), this);
    lblHeading_2->setObjectName(QStringLiteral("lblHeading_2"));
    lblHeading_2->setGeometry(kLeft, 10, kFullWidth, 20);
    lblHeading_2->setAlignment(Qt::AlignCenter);

    lblDashboard = addPreview(QStringLiteral("lblDashboard"), tr("Station Panel"), 35, 55, false);
    btDashboardColorBg = addColorButton(QStringLiteral("btDashboardColorBg"), QString(), 35);
    btDashboardColorFg = addColorButton(QStringLiteral("btDashboardColorFg"), QString(), 65);

    lblPeakmeterColors = addPreview(QStringLiteral("lblPeakmeterColors"), tr("Peakmeter"), 100, 85, false);
    btPeakmeterBackColor = addColorButton(QStringLiteral("btPeakmeterBackColor"), QString(), 100);
    btPeakmeterTopGradient = addColorButton(QStringLiteral("btPeakmeterTopGradient"), tr("Top Gradient..."), 130);
    btPeakmeterBottomGradient =
        addColorButton(QStringLiteral("btPeakmeterBottomGradient"), tr("Bottom Gradient..."), 160);

    line = addLine(this, QStringLiteral("line"), 192);

    lblHeading = new QLabel(tr("Station List"), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setGeometry(kLeft, 207, kFullWidth, 20);
    lblHeading->setAlignment(Qt::AlignCenter);
    QFont bold = lblHeading->font();
    bold.setBold(true);
    lblHeading->setFont(bold);

    cbThemes = new QComboBox(this);
    cbThemes->setObjectName(QStringLiteral("cbThemes"));
    cbThemes->setGeometry(kLeft, 232, kFullWidth, 24);

    lblStationList = addPreview(QStringLiteral("lblStationList"), tr("Station List"), 266, 55, true);
    btStationListColorBg = addColorButton(QStringLiteral("btStationListColorBg"), QString(), 266);
    btStationListColorFg = addColorButton(QStringLiteral("btStationListColorFg"), QString(), 296);

    lblStationListAlt =
        addPreview(QStringLiteral("lblStationListAlt"), tr("Station List Alternate Row"), 331, 55, true);
    btStationListAltColorBg = addColorButton(QStringLiteral("btStationListAltColorBg"), QString(), 331);
    btStationListAltColorFg = addColorButton(QStringLiteral("btStationListAltColorFg"), QString(), 361);

    lblStationListHeader =
        addPreview(QStringLiteral("lblStationListHeader"), tr("Station List Header"), 396, 55, true);
    btStationListHeaderColorBg = addColorButton(QStringLiteral("btStationListHeaderColorBg"), QString(), 396);
    btStationListHeaderColorFg = addColorButton(QStringLiteral("btStationListHeaderColorFg"), QString(), 426);

    lblStationListName = addPreview(QStringLiteral("lblStationListName"), tr("Station List Name"), 461, 25, false);
    btStationListNameColorFg = addColorButton(QStringLiteral("btStationListNameColorFg"), QString(), 461);

    // Shares its top, 461, with the hidden station name row and so takes that row's place.
    line_2 = addLine(this, QStringLiteral("line_2"), 461);

    btReset = new QPushButton(tr("Reset"), this);
    btReset->setObjectName(QStringLiteral("btReset"));
    btReset->setGeometry(kLeft, 490, 80, kButtonHeight);
    // Reset must not become the default button just by having focus: Enter would then overwrite
    // the stored colours.
    btReset->setAutoDefault(false);
    btReset->setDefault(false);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setGeometry(100, 488, 230, 30);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QLabel* ColorBars::addPreview(const QString& name, const QString& text, int top, int height, bool textAtTop)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setGeometry(kLeft, top, kColumnWidth, height);
    label->setWordWrap(true);
    label->setAlignment(textAtTop ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignCenter);
    return label;
}

QPushButton* ColorBars::addColorButton(const QString& name, const QString& text, int top)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setGeometry(kRight, top, kColumnWidth, kButtonHeight);
    // Enter on a focused colour button goes to the dialog's default button instead of opening the
    // colour dialog.
    button->setAutoDefault(false);
    return button;
}

bool ColorBars::getColors(int area, ColorInfo& colors)
{
    if (!m_areas.contains(area))
        return false;
    colors = m_areas.value(area);
    return true;
}

void ColorBars::setAreaColors(int area, const ColorInfo& colors)
{
    m_areas.insert(area, colors);
    const QMap<int, QLabel*> previews = {{2, lblDashboard},         {3, lblStationList},
                                         {4, lblStationListAlt},    {5, lblStationListHeader},
                                         {6, lblStationListName},   {7, lblPeakmeterColors}};
    // Area 1, the track bar, has no preview: value() then gives a null pointer and only m_areas
    // changes.
    if (QLabel* preview = previews.value(area))
        colors.styleSheet(preview, 0);
}

void ColorBars::loadColors()
{
    using Getter = void (AppSettings::*)(ColorInfo&) const;
    static const QList<QPair<int, Getter>> areas = {
        {2, &AppSettings::GetDashboardColors},       {1, &AppSettings::GetTrackBarColors},
        {3, &AppSettings::GetThemeColors},           {4, &AppSettings::GetStationListAltColors},
        {5, &AppSettings::GetStationListHeaderColors}, {6, &AppSettings::GetStationListNameColors},
        {7, &AppSettings::GetPeakColors},
    };
    const AppSettings& settings = AppSettings::instance();
    for (const auto& area : areas) {
        // A fresh object for each area, so a colour its getter leaves unset cannot carry over from
        // the area before.
        ColorInfo colors;
        (settings.*area.second)(colors);
        setAreaColors(area.first, colors);
    }
}

bool ColorBars::pickColor(int area, ColorInfo& colors, Field field)
{
    // Starts from all the colours of the area, since the caller writes all of them back: a picked
    // background keeps the foreground and the third colour.
    getColors(area, colors);
    QColor& target = field == Background ? colors.background : field == Foreground ? colors.foreground : colors.third;
    const QColor chosen = QColorDialog::getColor(target);
    // QColorDialog::getColor returns an invalid colour on Cancel; the caller's colours then stay
    // as the area holds them.
    if (!chosen.isValid())
        return false;
    target = chosen;
    return true;
}

void ColorBars::pickInto(int area, Field field, int alsoArea)
{
    ColorInfo colors;
    if (!pickColor(area, colors, field))
        return;
    setAreaColors(area, colors);
    // Area numbers start at 1, so 0 means no second area. The second area takes the whole pair:
    // after White1, red text picked for area 3 makes area 4 red on white, replacing its #fffbe2
    // background.
    if (alsoArea)
        setAreaColors(alsoArea, colors);
}

void ColorBars::slot_dashboardColorFG() { pickInto(2, Foreground); }
void ColorBars::slot_dashboardColorBG() { pickInto(2, Background); }
// The alternate rows follow the list's own colours.
void ColorBars::slot_StationListColorFG() { pickInto(3, Foreground, 4); }
void ColorBars::slot_StationListColorBG() { pickInto(3, Background, 4); }
void ColorBars::slot_StationListAltColorFG() { pickInto(4, Foreground); }
void ColorBars::slot_StationListAltColorBG() { pickInto(4, Background); }
void ColorBars::slot_StationListHeaderColorFG() { pickInto(5, Foreground); }
void ColorBars::slot_StationListHeaderColorBG() { pickInto(5, Background); }
void ColorBars::slot_StationListNameColorFG() { pickInto(6, Foreground); }
void ColorBars::slot_PeakmeterBackColor() { pickInto(7, Background); }
void ColorBars::slot_PeakmeterTopGradient() { pickInto(7, Foreground); }
void ColorBars::slot_PeakmeterBottomGradient() { pickInto(7, Third); }

// Relies on sender(), so it has to be reached through a button's signal; called outside any signal
// it finds no match and does nothing.
void ColorBars::slot_Color()
{
    using Slot = void (ColorBars::*)();
    // A button connected in the constructor but absent from this table would do nothing when
    // clicked, so both lists must change together.
    const QList<QPair<QObject*, Slot>> buttons = {
        {btDashboardColorFg, &ColorBars::slot_dashboardColorFG},
        {btDashboardColorBg, &ColorBars::slot_dashboardColorBG},
        {btStationListColorFg, &ColorBars::slot_StationListColorFG},
        {btStationListColorBg, &ColorBars::slot_StationListColorBG},
        {btStationListAltColorFg, &ColorBars::slot_StationListAltColorFG},
        {btStationListAltColorBg, &ColorBars::slot_StationListAltColorBG},
        {btStationListHeaderColorFg, &ColorBars::slot_StationListHeaderColorFG},
        {btStationListHeaderColorBg, &ColorBars::slot_StationListHeaderColorBG},
        {btStationListNameColorFg, &ColorBars::slot_StationListNameColorFG},
        {btPeakmeterBackColor, &ColorBars::slot_PeakmeterBackColor},
        {btPeakmeterTopGradient, &ColorBars::slot_PeakmeterTopGradient},
        {btPeakmeterBottomGradient, &ColorBars::slot_PeakmeterBottomGradient},
    };
    for (const auto& button : buttons) {
        if (sender() == button.first) {
            (this->*button.second)();
            return;
        }
    }
}

void ColorBars::slot_ThemesIndexChanged(int index)
{
    // Row -1 has no item data, toInt would give 0, and that is UserDefined: without this check,
    // losing the selection would reload the stored colours.
    if (index < 0)
        return;
    const int themeId = cbThemes->itemData(index).toInt();
    if (themeId == UserDefined) {
        // Returning to User Defined reloads all seven areas from the store, so picks that were not
        // stored are lost, those of the station panel and peak meter included.
        loadColors();
        return;
    }
    const QList<ColorInfo> palette = themePalette(themeId);
    // Palette entries follow the area order from 3 on: for White1, entry 1, black on #fffbe2, goes
    // to area 4 and entry 3 to area 6. Areas 1, 2 and 7 keep their colours.
    for (int i = 0; i < palette.size(); ++i)
        setAreaColors(3 + i, palette.at(i));
}

// The defaults are stored at once, whether or not OK follows.
void ColorBars::slot_Reset()
{
    AppSettings::instance().resetColors();
    loadColors();
    // Focus leaves the Reset button, so pressing Space next does not reset again.
    buttonBox->setFocus();
}
