// The address dialog of the deny and allow lists, the country table and the
// country dialog with its tree, run on their own.

#include "CollidingKeys.h"
#include "countryselectdialog.h"
#include "countrytable.h"
#include "iporrangedialog.h"
#include "security/QIPorRangeEntry.h"

#include "statuscolours.h"
#include "KeyedHash.h"
#include "QDataDisplay.h"
#include "SideBySideBound.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QMap>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <unordered_set>

using veltrano::data::security::QIPorRangeEntry;
using veltrano::gui::security::Country;
using veltrano::gui::security::CountrySelect;
using veltrano::gui::security::IpOrRange;
using veltrano::gui::security::QSelectCountryTreeModel;
using veltrano::gui::security::countryTable;

namespace {

// The dialog must hold a QDialogButtonBox named "buttonBox" with a standard OK button, since the
// lookup is dereferenced directly. The button stays owned by the dialog, so the pointer must not
// be used after the dialog is gone.
QPushButton* okButton(QDialog& dialog)
{
    return dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
}

// The index of the top-level entry with this name.
QModelIndex topLevel(const QAbstractItemModel& model, const QString& name)
{
    // rowCount() without a parent counts the children of the invisible root, so only the networks
    // and continents are looked at, not the countries below them.
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, 0).data().toString() == name)
            return model.index(row, 0);
    }
    // An invalid index also stands for the root of the tree, so a misspelt name makes a later
    // rowCount(index) count the top level instead of failing.
    return QModelIndex();
}

// Data that is missing converts to 0, which is also Qt::Unchecked. An invalid index therefore
// reads as unticked, and a test of that state needs an index known to be valid.
int checkState(const QModelIndex& index)
{
    return index.data(Qt::CheckStateRole).toInt();
}

// The entry of a country or network code, at either level of the tree.
QModelIndex indexOfCode(const QAbstractItemModel& model, const QString& code, const QModelIndex& parent = {})
{
    // The walk is depth first: an entry is compared, then its children, then its next sibling. The
    // first match in tree order is returned.
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        // The cast relies on the model storing a QSelectCountryTreeItem pointer in each index it
        // hands out. A model that keeps anything else there cannot be searched with this function.
        const auto* item = static_cast<const veltrano::gui::security::QSelectCountryTreeItem*>(index.internalPointer());
        // The comparison is exact and case sensitive, so "FR" is found where "fr" would not be.
        if (item && item->country().code == code)
            return index;
        if (const QModelIndex inner = indexOfCode(model, code, index); inner.isValid())
            return inner;
    }
    return QModelIndex();
}

} // namespace

// Qt Test runs the private slots one after another and calls a test once for each row that its
// _data slot adds. The class has no fields, and each test builds its own entries, models and
// dialogs, so no test depends on another having run before it. The dialogs are driven through
// their child widgets, found by object name, which makes those names part of what the tests rely
// on.
class SecurityDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    // ---- the address dialog ----------------------------------------------------

    void addressIsNormalised_data()
    {
        // An empty "detected" marks input that must be refused, and the test derives the state of
        // the OK button, the error colour and the reason from it.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("detected");
        QTest::addColumn<QString>("reason"); // a part of the reason the dialog shows
        const QString noAddress = QStringLiteral("no IPv4 or IPv6 address");
        QTest::newRow("single v4") << "192.168.0.1" << "192.168.0.1/32" << "";
        // A /24 keeps the first three octets, so the host part 77 becomes 0.
        QTest::newRow("host bits cleared") << "192.168.1.77/24" << "192.168.1.0/24" << "";
        QTest::newRow("dotted netmask") << "10.1.2.3/255.255.0.0" << "10.1.0.0/16" << "";
        // With no prefix given, each octet present counts 8 bits: three make /24, and the single
        // "10" in the next row makes /8. The octets left out are filled with 0.
        QTest::newRow("three parts") << "192.168.1" << "192.168.1.0/24" << "";
        QTest::newRow("one part") << "10" << "10.0.0.0/8" << "";
        QTest::newRow("single v6") << "fe80::1" << "fe80::1/128" << "";
        // The first 64 bits are four groups, fe80 and three zero groups. The 1:2 lies in the last
        // two groups and is cleared.
        QTest::newRow("v6 network") << "fe80::1:2/64" << "fe80::/64" << "";
        // A prefix of 0 is well formed but would match every address, so it is refused with a
        // reason of its own rather than as something that is no address.
        QTest::newRow("everything v4") << "0.0.0.0/0" << "" << "prefix length of 0";
        QTest::newRow("everything v6") << "::/0" << "" << "prefix length of 0";
        // An IPv4 address has 32 bits, so 33 is the first prefix length out of range.
        QTest::newRow("prefix too long") << "192.168.0.1/33" << "" << noAddress;
        QTest::newRow("octet too large") << "300.1.1.1" << "" << noAddress;
        // A range cannot be typed as a new entry, though one that is already stored survives an
        // edit, as editChangesOnlyTheOptions() checks.
        QTest::newRow("two addresses") << "192.168.0.1-192.168.0.9" << "" << noAddress;
        QTest::newRow("host name") << "gateway.example.com" << "" << noAddress;
        QTest::newRow("empty") << "" << "" << "Enter an IPv4 or IPv6 address";
    }

    void addressIsNormalised()
    {
        QFETCH(QString, typed);
        QFETCH(QString, detected);
        QFETCH(QString, reason);
        // The dialog writes its result through this pointer, so the entry is declared first and
        // outlives the dialog.
        QIPorRangeEntry entry(QString(), 0);
        // The first flag asks for the option boxes and the second for editing an existing entry.
        // Both are off here, which leaves address checking alone.
        IpOrRange dialog(&entry, false, false);
        auto* shownReason = dialog.findChild<QLabel*>(QStringLiteral("errorLabel"));
        QVERIFY(!okButton(dialog)->isEnabled()); // a new entry starts without an address
        QVERIFY(!shownReason->text().isEmpty());
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("ipaddress"));
        field->setText(typed);
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("detectedLineEdit"))->text(), detected);
        QCOMPARE(okButton(dialog)->isEnabled(), !detected.isEmpty());
        QCOMPARE(veltrano::gui::showsErrorColour(field->styleSheet()), detected.isEmpty());
        // A refused OK says why in the dialog.
        QCOMPARE(shownReason->text().isEmpty(), !detected.isEmpty());
        // An accepted row has an empty reason, which every text contains, so this line only says
        // something about refused rows. The whole text is printed on failure.
        QVERIFY2(shownReason->text().contains(reason), qPrintable(shownReason->text()));
        // Refused rows end here: their OK button is disabled and a click on it would do nothing.
        if (detected.isEmpty())
            return;
        // The click runs the dialog's accept handling at once, so the result can be read on the
        // next line without exec() or an event loop.
        okButton(dialog)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(entry.ipOrRange(), detected);
        QCOMPARE(entry.optionsMask(), 0); // no options shown: none stored
    }

    void optionsKeepOneServiceChosen()
    {
        QIPorRangeEntry entry(QString(), QIPorRangeEntry::GeoIP | QIPorRangeEntry::BruteForceProtection);
        IpOrRange dialog(&entry, true, false);
        auto* geo = dialog.findChild<QCheckBox*>(QStringLiteral("appliesToGeoIPCheckBox"));
        auto* bfp = dialog.findChild<QCheckBox*>(QStringLiteral("appliesToBFPCheckBox"));
        QVERIFY(geo->isChecked() && bfp->isChecked());
        geo->setChecked(false);
        // The mask is read before OK is clicked, so a toggled box must reach the entry straight
        // away.
        QCOMPARE(entry.optionsMask(), int(QIPorRangeEntry::BruteForceProtection));
        bfp->setChecked(false); // the last one: the other comes back
        QVERIFY(geo->isChecked());
        // Unticking the second box leaves GeoIP alone in the mask. An entry that applies to
        // neither service cannot be made by unticking the boxes.
        QCOMPARE(entry.optionsMask(), int(QIPorRangeEntry::GeoIP));

        dialog.findChild<QLineEdit*>(QStringLiteral("ipaddress"))->setText(QStringLiteral("10.0.0.1"));
        okButton(dialog)->click();
        QCOMPARE(entry.ipOrRange(), QStringLiteral("10.0.0.1/32"));
        QCOMPARE(entry.optionsMask(), int(QIPorRangeEntry::GeoIP));
    }

    void editChangesOnlyTheOptions()
    {
        // The address is not offered for editing: it goes back as stored, also
        // where the check would write it differently or refuse it.
        for (const QString& stored : {QStringLiteral("192.168.1.7/24"), QStringLiteral("10.0.0.1-10.0.0.20")}) {
            QIPorRangeEntry entry(stored, QIPorRangeEntry::GeoIP);
            IpOrRange dialog(&entry, true, true);
            QVERIFY(!dialog.findChild<QLineEdit*>(QStringLiteral("ipaddress"))->isEnabled());
            // isHidden() tells whether the widget itself was hidden. isVisible() would be false
            // for each child here, because the dialog is never shown.
            QVERIFY(dialog.findChild<QLineEdit*>(QStringLiteral("detectedLineEdit"))->isHidden());
            // OK is enabled from the start, even for the stored range that the address check
            // refuses, because the address is not checked again in an edit.
            QVERIFY(okButton(dialog)->isEnabled());
            dialog.findChild<QCheckBox*>(QStringLiteral("appliesToBFPCheckBox"))->setChecked(true);
            okButton(dialog)->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(entry.ipOrRange(), stored);
            QCOMPARE(entry.optionsMask(), int(QIPorRangeEntry::GeoIP | QIPorRangeEntry::BruteForceProtection));
        }
    }

    // Option bits without a box are kept; the boxes change only their own.
    void editKeepsOptionsItHasNoBoxFor_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("checkBfp");
        QTest::addColumn<int>("saved");
        QTest::newRow("untouched") << 5 << false << 5;
        // Neither service is set in 8, yet OK stores it as it is: the rule that one service stays
        // chosen acts on unticking a box, not on opening or accepting the dialog.
        QTest::newRow("only an unknown bit") << 8 << false << 8;
        // 5 is binary 101, and ticking brute force sets the bit of value 2, giving 111, which is
        // 7. The bits already there stay set.
        QTest::newRow("brute force added") << 5 << true << 7;
    }

    void editKeepsOptionsItHasNoBoxFor()
    {
        QFETCH(int, stored);
        QFETCH(bool, checkBfp);
        QFETCH(int, saved);
        QIPorRangeEntry entry(QStringLiteral("192.168.1.0/24"), stored);
        IpOrRange dialog(&entry, true, true);
        // In the other rows no box is touched, so they show that merely opening and accepting the
        // dialog does not alter the mask.
        if (checkBfp)
            dialog.findChild<QCheckBox*>(QStringLiteral("appliesToBFPCheckBox"))->setChecked(true);
        okButton(dialog)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(entry.optionsMask(), saved);
    }

    // ---- the country table --------------------------------------------------------

    void tableHoldsEveryRowOnce()
    {
        const QList<Country>& table = countryTable();
        // The total is the 3 networks and the 250 countries of the seven continents counted below.
        // A row added to the table changes this number, the set sizes and the count of its
        // continent together.
        QCOMPARE(table.size(), 253);
        QCOMPARE(table[0].code, QStringLiteral("loopback"));
        QCOMPARE(table[1].name, QStringLiteral("Private Networks"));
        QCOMPARE(table[2].code, QStringLiteral("unknown"));

        // Duplicates collapse in a set, so sizes equal to the row count prove that no code and no
        // name occurs twice.
        QSet<QString> codes;
        QSet<QString> names;
        QMap<QString, int> perContinent;
        int inEU = 0;
        for (const Country& row : table) {
            codes.insert(row.code);
            names.insert(row.name);
            perContinent[row.continentCode]++;
            inEU += row.inEU ? 1 : 0;
            // The path follows from the code in lower case, as "DE" gives ":/flags/de.png". The
            // next line checks that the resource is really built in.
            QCOMPARE(row.flagPath, QStringLiteral(":/flags/") + row.code.toLower() + QStringLiteral(".png"));
            QVERIFY2(QFile::exists(row.flagPath), qPrintable(row.flagPath));
            // Continent code and name are either both set or both empty. A row with only one of
            // them would be half assigned.
            QVERIFY(row.continentName.isEmpty() == row.continentCode.isEmpty());
            // Only rows with a continent are countries with two upper-case letters. The networks
            // use longer lower-case words such as "loopback".
            if (!row.continentCode.isEmpty()) {
                QCOMPARE(row.code.size(), 2);
                QCOMPARE(row.code, row.code.toUpper());
            }
        }
        QCOMPARE(codes.size(), 253);
        QCOMPARE(names.size(), 253);
        // The empty key counts the rows without a continent, which are the three networks.
        const QMap<QString, int> expected{{"", 3},  {"EU", 53}, {"AF", 58}, {"AS", 51},
                                          {"AN", 5}, {"OC", 28}, {"NA", 41}, {"SA", 14}};
        QCOMPARE(perContinent, expected);
        // These are the 27 member states and 7 territories, the same 34 codes that selectEU() is
        // expected to tick further down.
        QCOMPARE(inEU, 34);
    }

    // ---- the country tree -----------------------------------------------------------

    void treeGroupsContinentsUnderTheNetworks()
    {
        QSelectCountryTreeModel model(QStringLiteral("DE,FR"));
        // The tester checks the model's indexes, parents and row counts now and again whenever the
        // model signals a change, and reports a breach as a failure of this test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList top;
        for (int row = 0; row < model.rowCount(); ++row)
            top << model.index(row, 0).data().toString();
        // The networks stand at the top level beside the continents and come first. The continents
        // keep a fixed order that is not alphabetical.
        QCOMPARE(top, QStringList({"Loopback", "Private Networks", "Unknown", "Europe", "Africa", "Asia",
                                   "Antarctica", "Oceania", "North America", "South America"}));

        const QModelIndex europe = topLevel(model, QStringLiteral("Europe"));
        QCOMPARE(model.rowCount(europe), 53);
        QCOMPARE(model.index(52, 0, europe).data().toString(), QStringLiteral("\u00c5land Islands"));
        QVERIFY(europe.data(Qt::DecorationRole).isNull()); // continents have no flag
        QVERIFY(!model.index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        const QModelIndex africa = topLevel(model, QStringLiteral("Africa"));
        QStringList african;
        for (int row = 0; row < model.rowCount(africa); ++row)
            african << model.index(row, 0, africa).data().toString();
        QVERIFY(african.indexOf(QStringLiteral("R\u00e9union")) == african.indexOf(QStringLiteral("Rwanda")) + 1);
        QVERIFY(african.indexOf(QStringLiteral("S\u00e3o Tom\u00e9 and Pr\u00edncipe"))
                == african.indexOf(QStringLiteral("Sudan")) + 1);

        // Two of the 53 countries are ticked, which is neither none nor all. Africa has none
        // ticked and stays unchecked.
        QCOMPARE(checkState(europe), int(Qt::PartiallyChecked));
        QCOMPARE(checkState(africa), int(Qt::Unchecked));
        QCOMPARE(model.flags(europe), Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsAutoTristate);
        QCOMPARE(model.selectedCountries(), QStringLiteral("DE,FR")); // as stored
    }

    // The stored codes keep their order; codes ticked now follow in tree
    // order; an unchanged choice is the stored text itself.
    void selectionKeepsStoredOrder_data()
    {
        // "toggled" lists codes to flip one after the other, not the codes that end up ticked.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("toggled");
        QTest::addColumn<QString>("returned");
        QTest::newRow("nothing") << "" << QStringList() << "";
        QTest::newRow("default networks") << "de,private" << QStringList() << "de,private";
        QTest::newRow("networks after countries") << "CH,DE,AT,LI,private,loopback" << QStringList()
                                                  << "CH,DE,AT,LI,private,loopback";
        // Repeats survive only because nothing was changed. Once a tick changes, the text is put
        // together anew with each code once, as manyUnknownCodesCostAPass() checks.
        QTest::newRow("twice") << "AT,AT" << QStringList() << "AT,AT";
        QTest::newRow("code newer than the table kept") << "ZZ,CH,QX,ZZ" << QStringList() << "ZZ,CH,QX,ZZ";
        QTest::newRow("new one after the stored") << "de,private" << QStringList{"FR"} << "de,private,FR";
        // The order of ticking does not count: loopback is a top-level network, DE lies under
        // Europe and US under North America, so they follow CH in that order.
        QTest::newRow("new ones in tree order") << "CH" << QStringList{"US", "loopback", "DE"} << "CH,loopback,DE,US";
        QTest::newRow("one dropped") << "CH,DE,AT,LI" << QStringList{"DE"} << "CH,AT,LI";
        // JP leaves its place and the others close up. Loopback goes to the end although it is
        // first in the tree, because stored codes come before new ones.
        QTest::newRow("dropped and added") << "US,unknown,JP,BR" << QStringList{"JP", "loopback"}
                                           << "US,unknown,BR,loopback";
        // US is unticked and ticked again and returns to its stored place. Treated as new, it
        // would give "DE,US".
        QTest::newRow("ticked again") << "US,DE" << QStringList{"US", "US"} << "US,DE";
    }

    void selectionKeepsStoredOrder()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, toggled);
        QFETCH(QString, returned);
        QSelectCountryTreeModel model(stored);
        for (const QString& code : toggled) {
            const QModelIndex index = indexOfCode(model, code);
            QVERIFY2(index.isValid(), qPrintable(code));
            // The state is read anew for each code, so a code listed twice is flipped and then
            // flipped back.
            const bool checked = checkState(index) == Qt::Checked;
            QVERIFY(model.setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole));
        }
        QCOMPARE(model.selectedCountries(), returned);
    }

    void continentMarkSetsAllItsCountries()
    {
        QSelectCountryTreeModel model(QStringLiteral("SE"));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QModelIndex europe = topLevel(model, QStringLiteral("Europe"));
        // The row number depends on the table's contents and order, so the name is checked before
        // the index is used for anything else.
        const QModelIndex sweden = model.index(47, 0, europe);
        QCOMPARE(sweden.data().toString(), QStringLiteral("Sweden"));

        // The view sends Checked for a partially checked continent ...
        QVERIFY(model.setData(europe, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(checkState(europe), int(Qt::Checked));
        // Sweden was ticked already and must not be listed a second time, so the count is exactly
        // the 53 countries of Europe.
        QCOMPARE(model.selectedCountries().split(',').size(), 53);
        // ... and Unchecked for a checked one.
        QVERIFY(model.setData(europe, Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(checkState(europe), int(Qt::Unchecked));
        // Clearing the continent also clears Sweden, although it came from the stored text.
        QCOMPARE(checkState(sweden), int(Qt::Unchecked));
        // A country changes alone.
        QVERIFY(model.setData(sweden, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(model.selectedCountries(), QStringLiteral("SE"));
        QVERIFY(!model.setData(sweden, QStringLiteral("Norway"), Qt::EditRole)); // entries are not editable
    }

    void selectEUTicksTheUnionAndItsTerritories()
    {
        QSelectCountryTreeModel model(QStringLiteral("private,CH"));
        // The spy has to exist before selectEU() runs, since it records only signals sent after it
        // was connected. An attached view repaints its boxes on this signal.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.selectEU();
        QVERIFY(!changed.isEmpty());
        // The stored codes stay in front, and CH is kept although it is not in the union. The rest
        // follows in tree order: Europe by name with AX last, then YT and RE in Africa, GP, MQ and
        // MF in North America, and GF in South America.
        QCOMPARE(model.selectedCountries(),
                 QStringLiteral("private,CH,AT,BE,BG,HR,CY,CZ,DK,EE,FI,FR,DE,GR,HU,IE,IT,LV,LT,LU,MT,NL,PL,PT,RO,"
                                "SK,SI,ES,SE,AX,YT,RE,GP,MQ,MF,GF"));
        QCOMPARE(checkState(topLevel(model, QStringLiteral("Europe"))), int(Qt::PartiallyChecked));
    }

    void dialogReturnsOnlyOnOk()
    {
        CountrySelect dialog(QStringLiteral("private,loopback"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select countries allowed by GeoIP protection"));
        auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        // View and dialog must share one model, because the ticks made in the view are what
        // selectedCountries() reads back.
        QCOMPARE(view->model(), dialog.model());
        dialog.findChild<QPushButton*>(QStringLiteral("selectEUPushButton"))->click();
        // exec() blocks, so the click is queued beforehand and runs once the dialog's event loop
        // has started. Passing the dialog as context drops the call if the dialog is destroyed
        // first.
        QTimer::singleShot(0, &dialog, [&dialog]() { okButton(dialog)->click(); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        // AT follows the stored networks because Austria is the first member state in tree order.
        QVERIFY(dialog.selectedCountries().startsWith(QLatin1String("private,loopback,AT,")));

        // A code the table does not know is named and comes back on OK.
        CountrySelect newer(QStringLiteral("DE,ZZ"));
        auto* kept = newer.findChild<QLabel*>(QStringLiteral("keptCodesLabel"));
        QVERIFY(!kept->isHidden());
        QVERIFY(kept->text().contains(QLatin1String("ZZ")));
        QTimer::singleShot(0, &newer, [&newer]() { okButton(newer)->click(); });
        QCOMPARE(newer.exec(), int(QDialog::Accepted));
        QCOMPARE(newer.selectedCountries(), QStringLiteral("DE,ZZ"));
        // The first dialog was given only codes the table knows, so its label stays hidden.
        QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("keptCodesLabel"))->isHidden());

        CountrySelect cancelled(QStringLiteral("DE"));
        QTimer::singleShot(0, &cancelled, [&cancelled]() { cancelled.reject(); });
        QCOMPARE(cancelled.exec(), int(QDialog::Rejected));
    }

    // A stored text of thousands of codes the tree does not know (and
    // repeats) costs a pass over them: beside the same codes split, put in
    // a hashed set and joined, a model made over them and read back after a
    // tick is no slower than a factor; the dialog names them in a bounded
    // form.
    void manyUnknownCodesCostAPass_data()
    {
        QTest::addColumn<bool>("colliding");
        QTest::newRow("ordinary codes") << false;
        // Texts of one qHash under every seed, which a server may choose.
        QTest::newRow("colliding codes") << true;
    }
    void manyUnknownCodesCostAPass()
    {
        QFETCH(bool, colliding);
        // The colliding texts are made outside the timed code, so their cost is counted on neither
        // side.
        const QVector<QString> chosen = colliding ? collidingkeys::addressesOfOneHash(15000) : QVector<QString>();
        QStringList codes;
        // There are 20000 entries but only 15000 distinct ordinary codes: entry 15000 is Z0 again,
        // so the last 5000 repeat the first ones.
        for (int i = 0; i < 20000; ++i)
            codes << (colliding ? chosen.at(i % chosen.size()) : QStringLiteral("Z%1").arg(i % 15000));
        const QString stored = QStringLiteral("DE,") + codes.join(QLatin1Char(','));
        QString plainResult;
        QString returned;
        const auto plain = [&] {
            const QStringList parts = stored.split(QLatin1Char(','));
            // The set uses KeyedHash instead of qHash, on which the colliding texts all agree.
            // With qHash they would share one bucket and the yardstick itself would slow down.
            std::unordered_set<QString, veltrano::data::KeyedHash> seen(parts.cbegin(), parts.cend());
            QStringList once;
            for (const QString& part : parts) {
                // erase() returns 1 the first time a code is met and 0 afterwards, so "A,B,A"
                // gives "A,B" and the first occurrence sets the order.
                if (seen.erase(part) > 0)
                    once << part;
            }
            plainResult = once.join(QLatin1Char(','));
        };
        const auto underTest = [&] {
            // The model is built inside the timed code because splitting and looking up the stored
            // codes is part of the cost being measured.
            QSelectCountryTreeModel model(stored);
            const QModelIndex france = indexOfCode(model, QStringLiteral("FR"));
            // The tick makes the choice differ from the stored one. Without it the stored text
            // would be returned as it is and the joining would not be measured.
            QVERIFY(model.setData(france, Qt::Checked, Qt::CheckStateRole));
            returned = model.selectedCountries();
        };
        const auto [plainTime, testedTime] = sidebyside::leastOfTurns(3, plain, underTest);
        // The limit is derived from the plain run on the same machine, so it moves with the
        // machine's speed instead of being a fixed time.
        const auto limit = sidebyside::bound(plainTime, sidebyside::Allowance{20, std::chrono::milliseconds(50)});
        QVERIFY2(testedTime <= limit, qPrintable(sidebyside::sides("20 000 unknown codes", plainTime, testedTime, limit)));
        // The stored codes once each in their order, the new one after them.
        QCOMPARE(returned, plainResult + QStringLiteral(",FR"));

        CountrySelect dialog(stored);
        const QString label = dialog.findChild<QLabel*>(QStringLiteral("keptCodesLabel"))->text();
        // The codes are named in stored order from the first unknown one. DE is known and
        // therefore not among them.
        QVERIFY(label.contains(colliding ? chosen.at(0) + QStringLiteral(", ") + chosen.at(1)
                                         : QStringLiteral("Z0, Z1, Z2")));
        // The allowance of 100 characters leaves room for the words around the list. The length
        // must not grow with the number of unknown codes.
        QVERIFY(label.size() < veltrano::data::kLongestCellText + 100);
    }
};

// This main function creates the QApplication that the dialogs need before any widget is made,
// then runs the tests.
QTEST_MAIN(SecurityDialogsTest)
#include "tst_securitydialogs.moc"
