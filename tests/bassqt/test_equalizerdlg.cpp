/*
 * Drives the equalizer dialog both through its methods and through its widgets, which are looked
 * up by object name, so a renamed widget breaks the tests. Slider positions run from 0 to 300 with
 * 150 as 0 dB and ten steps to one dB. Most results are compared as the values text: ten numbers
 * in band order, padded and joined by commas. Choosing a preset sends one signal for the preset
 * being left, with its values, and one for the preset being entered, whose receiver may replace
 * the values.
 */
#include "bassqt/equalizerdlg.h"
#include "bassqt/sliderex.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

using BASS::EqualizerDlg;
using BASS::SliderEx;

namespace {

// In band order. The blanks are part of the label texts and are compared with them.
const QStringList kCaptions {"  80 Hz  ", " 170 Hz ", " 310 Hz ", " 600 Hz ", "  1 kHz ",
                             "  3 kHz  ", "  6 kHz ", " 12 kHz ", " 14 kHz ", " 16 kHz "};

QList<SliderEx*> bandSliders(EqualizerDlg& dialog)
{
    // The search returns children in the order of the object tree, so they are sorted by their own
    // index. Position in the list then equals the band number.
    QList<SliderEx*> sliders = dialog.findChildren<SliderEx*>();
    std::sort(sliders.begin(), sliders.end(), [](SliderEx* a, SliderEx* b) { return a->index() < b->index(); });
    return sliders;
}

// The band labels, in band order: each sits under its slider.
QList<QLabel*> bandLabels(EqualizerDlg& dialog)
{
    QList<QLabel*> labels;
    const QList<SliderEx*> sliders = bandSliders(dialog);
    // The labels are taken by their place in the grid: row 1, with the band number as the column.
    // A change to that layout has to be followed here.
    auto* grid = qobject_cast<QGridLayout*>(dialog.findChild<QFrame*>("frame")->layout());
    for (int band = 0; band < sliders.size(); ++band)
        labels << qobject_cast<QLabel*>(grid->itemAtPosition(1, band)->widget());
    return labels;
}

// Builds the text the dialog is expected to give: each value is filled up with blanks on the left
// to five characters, so 3.0 gets two blanks and -15.0 none.
QString valuesText(const QStringList& values)
{
    QStringList padded;
    for (const QString& value : values)
        padded << value.rightJustified(5, ' ');
    return padded.join(',');
}

QStringList repeated(const QString& value)
{
    QStringList values;
    for (int band = 0; band < 10; ++band)
        values << value;
    return values;
}

QString flat()
{
    return valuesText(repeated("0.0"));
}

// The preset signals in the order they came.
class PresetLog : public QObject
{
public:
    // With storedFor set, the log also plays the part of the program's settings: it hands over the
    // stored text when that preset is entered. Without it, the dialog's own values stand.
    explicit PresetLog(EqualizerDlg& dialog, const QString& storedFor = QString(), const QString& stored = QString())
    {
        connect(&dialog, &EqualizerDlg::signal_presetChanging, this,
                [this](QString name, QString values) { entries << "leaving " + name + " at " + values; });
        // The second argument is a reference that the slot may write to. The direct connection
        // runs the slot inside the emit, so the dialog finds the new text when the emit returns.
        // Both strings are captured by copy, as the constructor's arguments may be gone by then.
        connect(
            &dialog, &EqualizerDlg::signal_presetChanged, this,
            [this, storedFor, stored](QString name, QString& values) {
                entries << "entering " + name;
                if (name == storedFor)
                    values = stored;
            },
            Qt::DirectConnection);
    }
    QStringList entries;
};

} // namespace

class TestEqualizerDlg : public QObject
{
    Q_OBJECT
private slots:
    void aNewDialogIsFlatAndSwitchedOff()
    {
        EqualizerDlg dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Graphic Equalizer"));
        QCOMPARE(dialog.findChild<QPushButton*>("btFlat")->text(), QStringLiteral("Flatten"));
        QCOMPARE(dialog.GetValuesText(), flat());
        // The same text written out in full, so that the padding done by the helpers is itself
        // checked once.
        QCOMPARE(dialog.GetValuesText(), QStringLiteral("  0.0,  0.0,  0.0,  0.0,  0.0,  0.0,  0.0,  0.0,  0.0,  0.0"));
        const QList<QLabel*> labels = bandLabels(dialog);
        QCOMPARE(labels.size(), 10);
        for (int band = 0; band < 10; ++band)
            QCOMPARE(labels.at(band)->text(), kCaptions.at(band) + "\n0.0dB");
        QVERIFY(!dialog.IsEqualizerEnabled());
        // The switch and the buttons work while the equalizer is off; the controls checked below
        // do not.
        QVERIFY(dialog.findChild<QCheckBox*>("enableCheck")->isEnabled());
        for (const char* name : {"btFlat", "btOK", "btCancel"})
            QVERIFY(dialog.findChild<QPushButton*>(name)->isEnabled());
        QVERIFY(!dialog.findChild<QComboBox*>("presetsCombo")->isEnabled());
        QVERIFY(!dialog.findChild<QLabel*>("presetLabel")->isEnabled());
        for (SliderEx* slider : bandSliders(dialog)) {
            QVERIFY(!slider->isEnabled());
            QCOMPARE(slider->maximum(), 300);
            QCOMPARE(slider->value(), 150);
        }
        for (QLabel* label : labels)
            QVERIFY(!label->isEnabled());
        // Uses isHidden because the dialog itself was not shown: isVisible would be false for all
        // of its widgets.
        QVERIFY(dialog.findChild<QSlider*>("preampSlider")->isHidden());
        QVERIFY(dialog.findChild<QLabel*>("preampLabel")->isHidden());
    }

    void thePresetsAreListedInTableOrder()
    {
        EqualizerDlg dialog(nullptr);
        auto* combo = dialog.findChild<QComboBox*>("presetsCombo");
        QStringList names;
        for (int i = 0; i < combo->count(); ++i)
            names << combo->itemText(i);
        QCOMPARE(names, QStringList({"Custom", "Classical", "Fullbass", "Pop", "Rock", "Soft", "Techno"}));
    }

    // The value is the distance from 150 in tenths of a dB: 115 is 35 steps below, so -3.5. The
    // expected texts carry the padding to five characters.
    void aSliderPositionIsShownInDb_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("value");
        QTest::newRow("80 Hz at 115") << 0 << 115 << " -3.5";
        QTest::newRow("lowest") << 3 << 0 << "-15.0";
        QTest::newRow("highest") << 9 << 300 << " 15.0";
        QTest::newRow("one step up") << 4 << 151 << "  0.1";
        QTest::newRow("one step down") << 5 << 149 << " -0.1";
    }

    void aSliderPositionIsShownInDb()
    {
        QFETCH(int, band);
        QFETCH(int, position);
        QFETCH(QString, value);
        EqualizerDlg dialog(nullptr);
        QSignalSpy changed(&dialog, &EqualizerDlg::signal_valuesChanged);
        SliderEx* slider = bandSliders(dialog).at(band);
        slider->setValue(position);
        const QString text = kCaptions.at(band) + "\n" + value + "dB";
        QLabel* label = bandLabels(dialog).at(band);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->toolTip(), text);
        QCOMPARE(slider->toolTip(), text);
        // One move of a slider gives one signal, even though the label and both tooltips change
        // with it.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(dialog.GetValuesText().split(',').at(band), value);
    }

    void aValuesTextSetsTheBands_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all ten") << "1,2,3,4,5,6,7,8,9,10"
                                 << valuesText({"1.0", "2.0", "3.0", "4.0", "5.0", "6.0", "7.0", "8.0", "9.0", "10.0"});
        QTest::newRow("three: the rest stay")
            << "1,2,3" << valuesText({"1.0", "2.0", "3.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0"});
        QTest::newRow("twelve: the first ten")
            << "1,1,1,1,1,1,1,1,1,1,9,9" << valuesText(repeated("1.0"));
        QTest::newRow("no number reads as 0") << "x,-2.5, 3" << valuesText({"0.0", "-2.5", "3.0", "0.0", "0.0", "0.0",
                                                                           "0.0", "0.0", "0.0", "0.0"});
        // Values outside the range stop at its ends: -20 becomes -15.0 and 20 becomes 15.0.
        QTest::newRow("beyond the ends") << "-20,20" << valuesText({"-15.0", "15.0", "0.0", "0.0", "0.0", "0.0", "0.0",
                                                                    "0.0", "0.0", "0.0"});
        QTest::newRow("empty: nothing") << "" << flat();
    }

    void aValuesTextSetsTheBands()
    {
        QFETCH(QString, text);
        EqualizerDlg dialog(nullptr);
        dialog.SetValuesText(text);
        QTEST(dialog.GetValuesText(), "expected");
    }

    // Guards against rounding on the way from position to text and back. Positions go up in tens
    // and each band adds its number, so position 20 covers 20 to 29, and together the rounds reach
    // all values from 0 to 300.
    void everyPositionSurvivesTheValuesText()
    {
        EqualizerDlg dialog(nullptr);
        QList<SliderEx*> sliders = bandSliders(dialog);
        for (int position = 0; position <= 300; position += 10) {
            for (int band = 0; band < 10; ++band)
                sliders.at(band)->setValue(qMin(position + band, 300));
            const QString text = dialog.GetValuesText();
            // A new dialog starts flat, so the values can have come from the text alone.
            EqualizerDlg again(nullptr);
            again.SetValuesText(text);
            QCOMPARE(again.GetValuesText(), text);
        }
    }

    void aPresetWithoutStoredValuesSetsItsBands()
    {
        EqualizerDlg dialog(nullptr);
        PresetLog log(dialog);
        // The log begins with entering Rock: on a new dialog the first choice reports no preset as
        // left.
        dialog.SelectPreset("Rock");
        QCOMPARE(dialog.GetPresetName(), QStringLiteral("Rock"));
        const QString rock = valuesText({"-1.0", "1.0", "2.0", "3.0", "-1.0", "-1.0", "0.0", "0.0", "4.0", "4.0"});
        QCOMPARE(dialog.GetValuesText(), rock);
        // Selecting the entry applies it, and the selection applies it once more.
        QCOMPARE(log.entries, QStringList({"entering Rock", "leaving Rock at " + rock, "entering Rock"}));
    }

    void leavingAPresetReportsItWithTheValuesAsTheyWere()
    {
        EqualizerDlg dialog(nullptr);
        PresetLog log(dialog);
        dialog.SelectPreset("Pop");
        // Moves the first band to -5.0 dB, away from the preset's own value.
        bandSliders(dialog).at(0)->setValue(100);
        const QString edited = dialog.GetValuesText();
        log.entries.clear();
        dialog.SelectPreset("Rock");
        // The leaving signal must carry the edited values, so it has to come before Rock's values
        // reach the sliders. Just the first two entries are compared, since the preset is applied
        // a second time after them.
        QCOMPARE(log.entries.mid(0, 2), QStringList({"leaving Pop at " + edited, "entering Rock"}));
    }

    void storedValuesOfAPresetWinOverTheTable()
    {
        EqualizerDlg dialog(nullptr);
        // The stored text is handed over at both applications of the preset, so the second one
        // does not bring the table's values back.
        PresetLog log(dialog, "Rock", "2,2,2,2,2,2,2,2,2,2");
        dialog.SelectPreset("Rock");
        QCOMPARE(dialog.GetValuesText(), valuesText(repeated("2.0")));
    }

    void anEmptyNameSelectsTheFirstPresetAndAnUnknownOneNothing()
    {
        EqualizerDlg dialog(nullptr);
        dialog.SelectPreset("Soft");
        // Made after Soft was chosen, so it stays empty unless the unknown name sets something
        // off.
        PresetLog log(dialog);
        dialog.SelectPreset("No such preset");
        QVERIFY(log.entries.isEmpty());
        QCOMPARE(dialog.GetPresetName(), QStringLiteral("Soft"));
        dialog.SelectPreset(QString());
        QCOMPARE(dialog.GetPresetName(), QStringLiteral("Custom"));
        QCOMPARE(dialog.GetValuesText(), flat());
    }

    void flattenMovesEveryBandToZeroAndReportsEachMove()
    {
        EqualizerDlg dialog(nullptr);
        // Three bands leave zero: 3, -4 and 1. Flatten therefore sends three signals, because a
        // slider that is already in the middle does not move.
        dialog.SetValuesText("3,0,-4,0,0,1");
        QSignalSpy changed(&dialog, &EqualizerDlg::signal_valuesChanged);
        QTest::mouseClick(dialog.findChild<QPushButton*>("btFlat"), Qt::LeftButton);
        QCOMPARE(dialog.GetValuesText(), flat());
        QCOMPARE(changed.count(), 3);
    }

    void theSwitchEnablesTheControlsAndReportsIt()
    {
        EqualizerDlg dialog(nullptr);
        QSignalSpy enabled(&dialog, &EqualizerDlg::signal_Enabled);
        dialog.SetEqualizerEnabled(true);
        // Taking the entry out of the spy leaves it empty, so a signal sent twice here would make
        // the check for false below fail.
        QCOMPARE(enabled.takeFirst(), QVariantList {true});
        QVERIFY(dialog.IsEqualizerEnabled());
        QVERIFY(dialog.findChild<QComboBox*>("presetsCombo")->isEnabled());
        for (SliderEx* slider : bandSliders(dialog))
            QVERIFY(slider->isEnabled());
        for (QLabel* label : bandLabels(dialog))
            QVERIFY(label->isEnabled());
        // Switching on does not reach the preamp slider, which stays disabled.
        QVERIFY(!dialog.findChild<QSlider*>("preampSlider")->isEnabled());

        // Showing the dialog lays it out, so the click meets the check box at its final place and
        // size.
        dialog.show();
        QTest::mouseClick(dialog.findChild<QCheckBox*>("enableCheck"), Qt::LeftButton);
        QCOMPARE(enabled.takeFirst(), QVariantList {false});
        QVERIFY(!dialog.IsEqualizerEnabled());
        QVERIFY(!bandSliders(dialog).at(0)->isEnabled());
    }

    // The preamp uses the scale of the bands: 6 dB is 150 plus 60, so 210. An empty text leaves
    // the position as it was.
    void thePreampTextMovesTheHiddenPreampSlider()
    {
        EqualizerDlg dialog(nullptr);
        dialog.SetPreampText("6");
        QCOMPARE(dialog.findChild<QSlider*>("preampSlider")->value(), 210);
        QCOMPARE(dialog.findChild<QLabel*>("preampLabel")->text(), QStringLiteral("Preamp\n6.0dB"));
        dialog.SetPreampText(QString());
        QCOMPARE(dialog.findChild<QSlider*>("preampSlider")->value(), 210);
    }

    void theButtonsCloseTheDialog()
    {
        EqualizerDlg accepted(nullptr);
        // Shown without exec, which would wait in its own event loop and keep the test from
        // clicking.
        accepted.show();
        QTest::mouseClick(accepted.findChild<QPushButton*>("btOK"), Qt::LeftButton);
        QCOMPARE(accepted.result(), int(QDialog::Accepted));
        EqualizerDlg rejected(nullptr);
        rejected.show();
        QTest::mouseClick(rejected.findChild<QPushButton*>("btCancel"), Qt::LeftButton);
        QCOMPARE(rejected.result(), int(QDialog::Rejected));
        // Rejected is also the result of a dialog nobody has answered, so the closed window is the
        // real proof that the button worked.
        QVERIFY(!rejected.isVisible());
    }

    // The band labels and the preamp label are set two points below the given font: 14 becomes 12.
    void aGivenFontIsTakenAndTheLabelsAreSmaller()
    {
        QFont font(QStringLiteral("DejaVu Sans"), 14);
        EqualizerDlg dialog(nullptr, &font);
        QCOMPARE(dialog.font().pointSize(), 14);
        QCOMPARE(bandLabels(dialog).at(0)->font().pointSize(), 12);
        QCOMPARE(dialog.findChild<QLabel*>("preampLabel")->font().pointSize(), 12);
    }
};

VELMORA_TEST_MAIN(TestEqualizerDlg)
#include "test_equalizerdlg.moc"
