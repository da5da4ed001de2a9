/*
 * Edits a preset's name and tool bar while carrying its shortcut number through hidden widgets.
 * The constructor fills the number box with the free numbers, preselects the tool bar and only
 * then starts to watch for a change of tool bar. setName and setShortcut load the preset's own
 * values afterwards, and the getters read the widgets directly.
 */
#include "player/dialogs/editpresetdlg.h"

#include "player/dialogs/labelbold.h"
#include "player/dialogs/comboboxtoolbars.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const int kEditPresetSpacing = 6;
const int kEditPresetMargin = 11;
const int kHighestShortcut = 9;

} // namespace

EditPresetDlg::EditPresetDlg(const QList<int>& usedShortcuts, const QString& toolbar, QWidget* parent)
    : QT_EXT::BaseDialog(parent)
{
    setObjectName(QStringLiteral("EditPresetDlg"));
    resize(295, 176);
    auto* lblName = new LabelBold(tr("Name"), QStringLiteral("lblName"), this);
    teName = new QLineEdit(this);
    teName->setObjectName(QStringLiteral("teName"));
    auto* lblNumber = new LabelBold(tr("Shortcut number"), QStringLiteral("lblNumber"), this);
    cbNumber = new QComboBox(this);
    cbNumber->setObjectName(QStringLiteral("cbNumber"));
    cbNumber->setMaximumWidth(48);
    auto* lblToolBars = new LabelBold(tr("Toolbar"), QStringLiteral("lblToolBars"), this);
    cbToolBars = new ComboBoxToolBars(this);
    cbToolBars->setObjectName(QStringLiteral("cbToolBars"));
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));

    auto* column = new QVBoxLayout(this);
    column->setSpacing(kEditPresetSpacing);
    column->setContentsMargins(kEditPresetMargin, kEditPresetMargin, kEditPresetMargin, kEditPresetMargin);
    // The casts give the braced list one element type, without which the loop could not deduce it.
    // The order here is the order on screen, top to bottom.
    for (QWidget* widget : {static_cast<QWidget*>(lblName), static_cast<QWidget*>(teName),
                            static_cast<QWidget*>(lblNumber), static_cast<QWidget*>(cbNumber),
                            static_cast<QWidget*>(lblToolBars), static_cast<QWidget*>(cbToolBars),
                            static_cast<QWidget*>(buttonBox)})
        column->addWidget(widget);
    setWindowTitle(tr("Edit preset"));
    setButtonBox(buttonBox, teName);

    // Row 0 stands for no shortcut and is current from the start. With 2 and 5 in use, the rows
    // after it are 1, 3, 4, 6, 7, 8 and 9.
    cbNumber->addItem(QString(), 0);
    for (int number = 1; number <= kHighestShortcut; ++number) {
        if (!usedShortcuts.contains(number))
            cbNumber->addItem(QString::number(number), number);
    }
    // Must come before the connect below, or preselecting a row would count as the user's choice.
    selectToolbar(toolbar);
    lblNumber->hide();
    cbNumber->hide();
    connect(cbToolBars, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { m_toolbarChosen = true; });
}

// Tool bar presets name their tool bar by object name, the editor by title.
void EditPresetDlg::selectToolbar(const QString& toolbar)
{
    // The first row that matches either way wins; with no match the box keeps its current row, and
    // m_toolbarChosen tells the caller that nobody picked it.
    for (int index = 0; index < cbToolBars->count(); ++index) {
        const QToolBar* bar = cbToolBars->toolBarAt(index);
        if (bar && (bar->windowTitle() == toolbar || bar->objectName() == toolbar)) {
            cbToolBars->setCurrentIndex(index);
            return;
        }
    }
}

QString EditPresetDlg::name() const
{
    return teName->text();
}

void EditPresetDlg::setName(const QString& name)
{
    teName->setText(name);
}

int EditPresetDlg::shortcut() const
{
    return cbNumber->currentIndex() < 0 ? 0 : cbNumber->currentData().toInt();
}

// The preset's own number is among the used ones, so it is mostly not
// listed yet; a free one is, and is chosen where it stands.
void EditPresetDlg::setShortcut(int shortcut)
{
    // An own number 5 that was left out as used is appended after the last row; 0 finds the empty
    // row.
    int index = cbNumber->findData(shortcut);
    if (index < 0) {
        cbNumber->addItem(QString::number(shortcut), shortcut);
        index = cbNumber->count() - 1;
    }
    cbNumber->setCurrentIndex(index);
}

QString EditPresetDlg::toolbar() const
{
    return cbToolBars->currentTitle();
}

bool EditPresetDlg::canAccept()
{
    return !name().isEmpty();
}
