/*
 * Checks a combo box that is filled with the states of one country, below a row for all of them
 * and, on request, a row for national stations. fillStates does the work and signals when it is
 * done; the tests then look at row texts, at the state behind a row and at the selection.
 */
#include "player/dialogs/comboboxcountrystates.h"
#include "player/storage/appsettings.h"
#include "player/storage/ccountriesfile.h"
#include "player/storage/countryapp.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>

using NS_COUNTRIES::CountryApp;

namespace {

const CountryApp* stateCountry(const QString& name)
{
    return AppSettings::instance().countriesFile().findCountry(name);
}

} // namespace

class TestComboBoxCountryStates : public QObject
{
    Q_OBJECT
private slots:
    void aCountryWithoutStatesChangesNothing()
    {
        ComboBoxCountryStates combo(nullptr, true);
        combo.addItem(QStringLiteral("kept"));
        QSignalSpy loading(&combo, &ComboBoxBase::signal_Loading);
        QSignalSpy loaded(&combo, &ComboBoxBase::signal_Loaded);
        combo.fillStates(stateCountry("France"), true, true, true);
        // No country at all is treated like a country without states: the kept row stays and
        // neither signal is sent.
        combo.fillStates(nullptr, true, true, true);
        QCOMPARE(combo.count(), 1);
        QCOMPARE(loading.count(), 0);
        QCOMPARE(loaded.count(), 0);
    }

    void theNationalRowIsOfferedOnlyWhenAskedFor_data()
    {
        // The second column is the text expected in row 1, right below "All".
        QTest::addColumn<bool>("addNational");
        QTest::addColumn<QString>("second");
        QTest::newRow("with the national row") << true << "National Stations";
        QTest::newRow("states only") << false << "Alberta";
    }
    void theNationalRowIsOfferedOnlyWhenAskedFor()
    {
        QFETCH(bool, addNational);
        QFETCH(QString, second);
        ComboBoxCountryStates combo(nullptr, true);
        QSignalSpy loaded(&combo, &ComboBoxBase::signal_Loaded);
        combo.fillStates(stateCountry("Canada"), true, true, addNational);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(combo.itemText(0), QStringLiteral("All"));
        QCOMPARE(combo.itemText(1), second);
        // findText matches the whole text by default, so "National Stations" doesn't count as a
        // hit.
        QCOMPARE(combo.findText("National"), -1);
        QVERIFY(!combo.stateAt(0));
        // The national row has no state behind it, whereas Alberta in the same place must have
        // one.
        QCOMPARE(!combo.stateAt(1), addNational);
        if (addNational)
            QCOMPARE(combo.itemData(1, Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
        // "All" takes a row too, so the sum works out only if one entry of statesByName() gets no
        // row of its own.
        QCOMPARE(combo.count(), stateCountry("Canada")->statesByName()->size() + (addNational ? 1 : 0));
    }

    void statesAreChosenByNameInAnyCase()
    {
        ComboBoxCountryStates combo;
        combo.fillStates(stateCountry("USA"), true, true, false);
        combo.selectState("texas");
        QCOMPARE(combo.currentText(), QStringLiteral("Texas"));
        QCOMPARE(combo.currentState()->code, QStringLiteral("TX"));
        // An empty name selects nothing new and leaves Texas chosen.
        combo.selectState(QString());
        QCOMPARE(combo.currentText(), QStringLiteral("Texas"));
        // With false as the second argument the selection survives a fill with another country's
        // states.
        combo.fillStates(stateCountry("Canada"), false, true, false);
        QCOMPARE(combo.currentText(), QStringLiteral("Texas"));
    }
};

VELMORA_TEST_MAIN(TestComboBoxCountryStates)
#include "test_comboboxcountrystates.moc"
