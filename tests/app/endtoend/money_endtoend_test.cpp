// Money through the real windows against the reference server, played at
// random with a fixed seed: a dealer's or a salesperson's sessions add items
// from the stock, new and campaign lists, through the quick order (codes
// written in other ways, items new and already in the basket) and by
// reordering, change quantities (a salesperson also prices), delete, select
// and unselect lines and send the order. After every step the basket the
// server holds is the one the steps made, at the distributor's terms, and the
// footer shows its totals; after every order the stored order is exactly the
// selected lines at those terms, with the totals the confirmation showed.
//
// A failure names the seed and the steps; VELKORA_MONEY_SEED and
// VELKORA_MONEY_SESSIONS replay a run.
#include "basket/baskettotals.h"
#include "basket/orderpanel.h"
#include "basket/quickorder.h"
#include "basket/quickorderwindow.h"
#include "catalogue/productlisttab.h"
#include "history/balancestab.h"
#include "history/orderbalanceswindow.h"
#include "database.h"
#include "mainwindowfixture.h"
#include "platform/widgets/moneyedit.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTabWidget>

#include <iostream>
#include <map>
#include <random>

namespace {

// The distributor's terms of an item, read from the database itself.
struct Terms {
    double listPrice = 0;     // ESKIFIYAT
    double campaignPrice = 0; // FIYAT of an item on campaign
    bool onCampaign = false;
    // Four discount percentages, from IND1 to IND4. amountsOf applies them one after another, each
    // to what the earlier ones left, and skips any rate that is zero or negative.
    double rates[4] = {0, 0, 0, 0};
    // VAT percent. amountsOf applies it to the net that has already been rounded, not to the
    // gross.
    double kdv = 0;
    // The codes writtenCode turns into quick-order text. The barcode also labels items in step and
    // failure messages.
    QString barkod, oem2, oem3;
};

// One basket line of the model: the basket holds one line per item.
struct ModelLine {
    // A quick order or reorder adds to this quantity. An answered dialog replaces it.
    double miktar = 0;
    // Only selected lines count in expectedTotals, and only they are expected in a sent order.
    bool sec = true;
    // Set only when a salesperson types a price while changing a line already in the basket. Once
    // set, priceOf uses it instead of the distributor's price, and addToModel leaves it in place.
    std::optional<double> salespersonPrice;
};

// One instance of the suite: who logs in, for which customer, whether campaign prices apply, and
// the default seed and session count. The name also names the instance and the measure line.
struct Role {
    const char* name;
    const char* user;
    int carino;     // the customer a salesperson acts for (a dealer's own otherwise)
    bool campaigns; // whether campaign prices apply to the customer
    unsigned seed;
    int sessions;
};

// Lets googletest print the parameter by its name alone.
std::ostream& operator<<(std::ostream& out, const Role& role)
{
    return out << role.name;
}

// The model rounds every line amount and every running sum through this function. Rounding
// therefore happens at each step, not once at the end.
double Money(double value)
{
    return RoundTwoDecimals(value);
}

// Two decimals with digit grouping, formatted in the Turkish locale the fixture's SetUp installs.
// This is the form the footer labels are compared in.
QString Shown(double value)
{
    return FormatFloat(QStringLiteral("#,###,##0.00"), value);
}

// Compares to the cent: 10.004 and 10.0 both become 1000 cents and are equal, while 10.006 becomes
// 1001 and is not.
bool SameMoney(double a, double b)
{
    return qRound64(a * 100) == qRound64(b * 100);
}

// Plays random sessions for one Role and keeps a model of the basket (terms from the database, one
// ModelLine per item). Every step is checked against the server and the window.
class MoneyEndToEnd : public MainWindowFixture, public ::testing::WithParamInterface<Role> {
protected:
    QString user() const override { return QString::fromLatin1(GetParam().user); }
    // Runs after the login, before the window is shown. MusteriTipi 1 or 2 marks a salesperson,
    // who gets the role's customer written into the record; a dealer keeps its own.
    void loggedIn(Session& session) override
    {
        TSonucBilgisi& loginRecord = session.loginRecord();
        if (loginRecord.MusteriTipi() == 1 || loginRecord.MusteriTipi() == 2) {
            // What the customer window writes into the record.
            loginRecord.setCARINO(GetParam().carino);
            // The customer number is zero-padded to four digits: carino 4 gives "120.0004".
            loginRecord.setcarikod(QStringLiteral("120.%1").arg(GetParam().carino, 4, 10, QChar('0')));
            loginRecord.setCariAdi(QStringLiteral("Müşteri %1").arg(GetParam().carino));
        }
    }

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // For a dealer this asserts that the role's carino really is the account's own customer.
        ASSERT_EQ(window->session().loginRecord().CARINO(), GetParam().carino);
        salesperson = window->session().loginRecord().MusteriTipi() == 1 || window->session().loginRecord().MusteriTipi() == 2;
        // Terms must be read before any step, because every price and amount the model computes
        // comes from them.
        readTerms();
        // Empties the server's basket for this login, so the model can start empty and match it.
        ask([this](ServerMethodsClient& p, qint32) {
            return p.SepetHepsiniSil(CopyLoginRecord(window->session().loginRecord()));
        });
        // Every modal goes to onModal while a step has set one. Otherwise the modal is recorded as
        // the failure and closed, so the run does not block on it.
        watcher = std::make_unique<testsupport::ModalWatcher>([this](QWidget* modal) {
            if (onModal) {
                onModal(modal);
                return;
            }
            failure = QStringLiteral("an unexpected window: %1").arg(modal->objectName());
            // The close is queued with the modal as context. It runs once the modal's own event
            // loop is going, and is dropped if the modal is gone by then.
            QTimer::singleShot(0, modal, [modal] { modal->close(); });
        });
        seed = GetParam().seed;
        // The environment variables override the role's seed and session count, so a failure's
        // story can be replayed.
        if (qEnvironmentVariableIsSet("VELKORA_MONEY_SEED"))
            seed = qEnvironmentVariable("VELKORA_MONEY_SEED").toUInt();
        sessions = GetParam().sessions;
        if (qEnvironmentVariableIsSet("VELKORA_MONEY_SESSIONS"))
            sessions = qEnvironmentVariable("VELKORA_MONEY_SESSIONS").toInt();
        // All randomness comes from this one generator. The same seed therefore replays the same
        // picks, given the same data.
        random.seed(seed);
    }
    void TearDown() override
    {
        // The watcher is released before the fixture destroys the window.
        watcher.reset();
        MainWindowFixture::TearDown();
    }

    void readTerms()
    {
        // Reads the database file directly, not through the application's server calls. The
        // expected prices are thus independent of the code under test.
        appserver::Connection db(server.databaseFile());
        for (const QVariantList& r :
             db.query("SELECT STOKNO, ESKIFIYAT, FIYAT, K, IND1, IND2, IND3, IND4, KDV, BARKOD, OEM2, OEM3 FROM stok")) {
            Terms t;
            t.listPrice = r[1].toDouble();
            t.campaignPrice = r[2].toDouble();
            // A K value above zero marks the item as on campaign.
            t.onCampaign = r[3].toInt() > 0;
            for (int i = 0; i < 4; ++i)
                t.rates[i] = r[4 + i].toDouble();
            t.kdv = r[8].toDouble();
            t.barkod = r[9].toString();
            t.oem2 = r[10].toString();
            t.oem3 = r[11].toString();
            // Keyed by STOKNO, the key every basket, order and list row carries.
            terms.insert(r[0].toInt(), t);
        }
    }

    // The unit price the distributor charges the customer for the item.
    double distributorPrice(int stokNo) const
    {
        // A const QHash returns a default Terms for an unknown key, so an unknown item prices at 0
        // with no discounts.
        const Terms& t = terms[stokNo];
        // Example: list 100, campaign 80, item on campaign. Roles with campaigns expect 80; the
        // roles without campaigns expect 100.
        return t.onCampaign && GetParam().campaigns ? t.campaignPrice : t.listPrice;
    }
    double priceOf(int stokNo, const ModelLine& line) const
    {
        // A salesperson's own price, when the line has one, takes precedence over the
        // distributor's.
        return line.salespersonPrice ? *line.salespersonPrice : distributorPrice(stokNo);
    }

    // The amounts of one line by the distributor's rules.
    struct Amounts {
        double tutar = 0, net = 0, vat = 0;
    };
    // Example: price 100 × 3 gives a gross of 300. Rates 10 and 5 give 300 → 270 → 256.5. A kdv of
    // 20 gives VAT 51.3, so tutar is 300, net 256.5, VAT 51.3.
    Amounts amountsOf(int stokNo, const ModelLine& line) const
    {
        const Terms& t = terms[stokNo];
        // Computed on the unrounded price × quantity, and rounded only when stored into tutar.
        const double gross = priceOf(stokNo, line) * line.miktar;
        double net = gross;
        for (double rate : t.rates)
            if (rate > 0)
                net -= net * rate / 100;
        Amounts a;
        a.tutar = Money(gross);
        a.net = Money(net);
        // The VAT is taken from the already-rounded net, so it can differ by a cent from VAT on
        // the raw net.
        a.vat = Money(a.net * t.kdv / 100);
        return a;
    }
    struct Totals {
        // Gross, discount, net, VAT and grand total, in the same order as the five footer labels.
        double t = 0, d = 0, n = 0, v = 0, g = 0;
    };
    Totals expectedTotals() const
    {
        Totals totals;
        for (const auto& [stokNo, line] : model) {
            if (!line.sec)
                continue;
            const Amounts a = amountsOf(stokNo, line);
            // Sums are re-rounded after each addition. For the line above, the totals come to t
            // 300, n 256.5, v 51.3.
            totals.t = Money(totals.t + a.tutar);
            totals.n = Money(totals.n + a.net);
            totals.v = Money(totals.v + a.vat);
        }
        // The discount is derived as gross minus net and the grand total as net plus VAT, not
        // summed per line. For the line above: d 43.5, g 307.8.
        totals.d = Money(totals.t - totals.n);
        totals.g = Money(totals.n + totals.v);
        return totals;
    }

    // --- what went on, for a failure's message ---

    void step(const QString& what)
    {
        // An entry reads as session and step number plus what happened, e.g. "3.2 delete item 15".
        trail << QStringLiteral("%1.%2 %3").arg(sessionNo).arg(stepNo++).arg(what);
    }
    QString story() const
    {
        // Only the last 40 entries are kept in the message, so long runs stay readable.
        return QStringLiteral("seed %1 (VELKORA_MONEY_SEED=%1), steps:\n  %2")
            .arg(seed)
            .arg(trail.mid(qMax(0, int(trail.size()) - 40)).join(QStringLiteral("\n  ")));
    }
    // Keeps only the first failure, so later consequences never hide the cause. It returns ok so
    // callers can stop at once.
    bool check(bool ok, const QString& what)
    {
        if (!ok && failure.isEmpty())
            failure = what;
        return ok;
    }

    // count must be at least 1. Callers guard against empty lists, models and button sets before
    // calling.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
    // True for rolls 0 to percent−1, so chance(30) holds 30 times in 100.
    bool chance(int percent) { return pick(100) < percent; }
    // A whole number from 1 to 9.
    int quantity() { return 1 + pick(9); }

    // --- the server's word ---

    DataTable heldBasket()
    {
        // Goes through the fixture's separate proxy, so reading the basket does not disturb the
        // window's own connection.
        return ask([](ServerMethodsClient& p, qint32 carino) { return p.SepetVer2(carino); });
    }
    static QVariant cell(const DataTable& t, const char* field, int row)
    {
        // Looks the column up by field name each time, so the server's column order does not
        // matter.
        return t.column(t.indexOf(QString::fromLatin1(field))).value(row);
    }

    // The basket the server holds is the model, at the distributor's terms,
    // and the tab shows it with the model's totals.
    void verifyBasket()
    {
        // After the first failure, nothing further is compared; the run is already stopping.
        if (!failure.isEmpty())
            return;
        const DataTable held = heldBasket();
        // The model keeps one line per item, so the server must hold exactly as many rows.
        if (!check(held.rowCount() == int(model.size()),
                   QStringLiteral("the server holds %1 lines, the steps made %2").arg(held.rowCount()).arg(model.size())))
            return;
        for (int r = 0; r < held.rowCount(); ++r) {
            const int stokNo = cell(held, "STOKNO", r).toInt();
            const auto line = model.find(stokNo);
            if (!check(line != model.end(), QStringLiteral("item %1 is in the basket twice or unasked").arg(stokNo)))
                return;
            const Terms& t = terms[stokNo];
            const QString item = QStringLiteral("item %1 (%2)").arg(stokNo).arg(t.barkod);
            // Quantities are compared exactly, since both sides hold whole numbers.
            check(cell(held, "MIKTAR", r).toDouble() == line->second.miktar,
                  QStringLiteral("%1: quantity %2, expected %3").arg(item).arg(cell(held, "MIKTAR", r).toDouble()).arg(line->second.miktar));
            check(cell(held, "SEC", r).toInt() == (line->second.sec ? 1 : 0), QStringLiteral("%1: selection").arg(item));
            // The unit price must be the salesperson's own price or the distributor's, to the
            // cent.
            check(SameMoney(cell(held, "BIRIMFIYAT", r).toDouble(), priceOf(stokNo, line->second)),
                  QStringLiteral("%1: unit price %2, the distributor's %3")
                      .arg(item)
                      .arg(cell(held, "BIRIMFIYAT", r).toDouble())
                      .arg(priceOf(stokNo, line->second)));
            // The four held discount rates must equal the database's IND1 to IND4 exactly.
            const char* rates[] = {"INDIRIMORANI1", "INDIRIMORANI2", "INDIRIMORANI3", "INDIRIMORANI4"};
            for (int i = 0; i < 4; ++i)
                check(cell(held, rates[i], r).toDouble() == t.rates[i], QStringLiteral("%1: %2").arg(item, rates[i]));
            const Amounts a = amountsOf(stokNo, line->second);
            // Net and VAT are checked against the model, and the held TUTAR minus INDIRIMTUTAR
            // must also give the model's net.
            check(SameMoney(cell(held, "NETTUTAR", r).toDouble(), a.net) &&
                      SameMoney(cell(held, "VERGITUTARI", r).toDouble(), a.vat) &&
                      SameMoney(cell(held, "TUTAR", r).toDouble() - cell(held, "INDIRIMTUTAR", r).toDouble(), a.net),
                  QStringLiteral("%1: amounts").arg(item));
        }
        // What the tab shows: the same lines and the model's totals.
        const ClientDataSet& sepet = *basket->dataSet();
        // The tab's data set must show as many lines as the server holds, so a stale view is
        // caught.
        check(sepet.recordCount() == held.rowCount(),
              QStringLiteral("the tab shows %1 lines, the server holds %2").arg(sepet.recordCount()).arg(held.rowCount()));
        const Totals e = expectedTotals();
        const QStringList shown = footer();
        // Built in the same order as footer() reads its labels.
        const QStringList expected{Shown(e.t), Shown(e.d), Shown(e.n), Shown(e.v), Shown(e.g)};
        check(shown == expected, QStringLiteral("the footer shows %1, the distributor's rules give %2")
                                     .arg(shown.join(" / "), expected.join(" / ")));
    }

    QStringList footer() const
    {
        QStringList texts;
        // The labels are found by object name anywhere under the main window.
        for (const char* name : {"totalLabel", "discountLabel", "subtotalLabel", "vatAmountLabel", "grandTotalLabel"})
            texts << Named<QLabel>(window.get(), name)->text();
        return texts;
    }

    // --- the steps ---

    // The add-to-basket dialog, answered with a quantity (and for a line's
    // change by a salesperson sometimes a price of their own).
    void answerDialog(int typedQuantity, std::optional<double> typedPrice, bool& answered)
    {
        // Set before the action that opens the dialog, and cleared by the caller afterwards. The
        // lambda holds answered by reference, so the caller's local must outlive it.
        onModal = [this, typedQuantity, typedPrice, &answered](QWidget* modal) {
            auto* dialog = qobject_cast<AddToBasketDialog*>(modal);
            if (!dialog) {
                failure = QStringLiteral("expected the add-to-basket dialog, got %1").arg(modal->objectName());
                QTimer::singleShot(0, modal, [modal] { modal->close(); });
                return;
            }
            // Select-all first makes the typed price replace the box's current text instead of
            // adding to it.
            if (typedPrice) {
                dialog->unitPriceBox->setFocus();
                dialog->unitPriceBox->selectAll();
                // Typed key by key in the locale-aware "0.00" form, as a user would enter it.
                QTest::keyClicks(dialog->unitPriceBox, FormatFloat(QStringLiteral("0.00"), *typedPrice));
            }
            dialog->quantityBox->findChild<QLineEdit*>()->setText(QString::number(typedQuantity));
            // The quantity is set directly, and Return on the box submits the dialog.
            QTest::keyClick(dialog->quantityBox, Qt::Key_Return);
            answered = true;
        };
    }

    // The item of a list row into the basket through the dialog; an item
    // already there has its line changed to the typed quantity.
    void addFromList(GridTabScreen* list, const char* listName, std::function<void()> openFocused)
    {
        // An empty list has no row to pick, and pick(0) would be invalid.
        if (list->grid()->rowCount() == 0)
            return;
        // Picks among at most the first 300 view rows.
        const int viewRow = pick(qMin(list->grid()->rowCount(), 300));
        // The grid's view row and its data set row are separate indices. The item is read from the
        // data set row.
        const int row = list->grid()->dataSetRow(viewRow);
        const int stokNo = list->dataSet()->value(row, list->dataSet()->fieldIndex("STOK_STOKNO")).toInt();
        const int typed = quantity();
        // Decided before the dialog, because the add replaces an existing line's quantity but
        // creates a new line otherwise.
        const bool inBasket = model.count(stokNo) > 0;
        std::optional<double> price;
        if (salesperson && chance(40))
            price = Money(1 + pick(50000) / 100.0); // sent only for a line's change
        step(QStringLiteral("%1: item %2 (%3) x%4%5%6")
                 .arg(listName)
                 .arg(stokNo)
                 .arg(terms[stokNo].barkod)
                 .arg(typed)
                 .arg(inBasket ? " (in the basket: its line)" : "")
                 .arg(price ? QStringLiteral(", price typed %1").arg(*price) : QString()));
        bool answered = false;
        answerDialog(typed, price, answered);
        list->grid()->focusRow(row);
        openFocused();
        // The dialog opens once the basket is in.
        QTest::qWaitFor([&] { return answered && !QApplication::activeModalWidget(); }, kLimitMs);
        // Cleared so that any later modal counts as unexpected.
        onModal = {};
        settleBasket();
        if (!check(answered, QStringLiteral("the dialog did not open for item %1").arg(stokNo)))
            return;
        // operator[] creates the model line when the item is new.
        ModelLine& line = model[stokNo];
        if (inBasket) {
            line.miktar = typed;
            if (price)
                line.salespersonPrice = *price;
        } else {
            // A new line is selected and has no salesperson price, even when one was typed.
            line = ModelLine{double(typed), true, std::nullopt};
        }
    }

    void addFromStock()
    {
        static const char* const words[] = {"FREN", "FILTRE", "AMORTISOR", "BUJI", "TRIGER", "RADYATOR",
                                            "ROTIL", "DEBRIYAJ", "KAYISI", "TERMOSTAT"};
        // The first stock add of each session always searches. Later ones search again 30 times in
        // 100.
        if (!searched || chance(30)) {
            const QString word = QString::fromLatin1(words[pick(int(std::size(words)))]);
            step(QStringLiteral("search %1").arg(word));
            search(word);
            searched = true;
        }
        // The stock tab's double-click handler opens the dialog for the focused row.
        addFromList(stock, "stock list", [this] { stock->onGridDoubleClicked(); });
    }

    template <class Tab>
    Tab* showList()
    {
        auto* tab = window->tabScreen<Tab>();
        // Leaving the tab first makes the activation below a fresh one, so loadFinished is emitted
        // for the spy.
        if (tab->isActive())
            stock->activate();
        QSignalSpy loaded(tab, &GridTabScreen::loadFinished);
        tab->activate();
        // A timeout is recorded, but the tab is still returned. Callers then see whatever rows it
        // has.
        check(loaded.wait(kLimitMs), QStringLiteral("a list did not load"));
        return tab;
    }

    void addFromNewProducts()
    {
        auto* tab = showList<NewProductsTab>();
        addFromList(tab, "new products", [tab] { tab->openFocusedItem(); });
    }

    void addFromCampaign()
    {
        auto* tab = showList<CampaignProductsTab>();
        if (!GetParam().campaigns) {
            // A role without campaigns must be offered no campaign items at all.
            check(tab->grid()->rowCount() == 0, QStringLiteral("a customer without campaigns was offered campaign items"));
            return;
        }
        addFromList(tab, "campaign", [tab] { tab->openFocusedItem(); });
    }

    // A code of the item as a dealer may write it: its barcode in small
    // letters, an OEM number with or without its blanks, or with a blank for
    // its dash.
    QString writtenCode(int stokNo)
    {
        const Terms& t = terms[stokNo];
        // Each of the four forms is chosen 25 times in 100. For example, a barcode "VK100811"
        // becomes "vk100811", and a dash in OEM2 becomes a blank.
        switch (pick(4)) {
        case 0: return t.barkod.toLower();
        case 1: return t.oem3;
        case 2: return QString(t.oem3).remove(QLatin1Char(' '));
        default: return QString(t.oem2).replace(QLatin1Char('-'), QLatin1Char(' '));
        }
    }

    void quickOrder()
    {
        std::vector<std::pair<int, int>> wanted; // item, quantity
        // One to three lines per quick order.
        const int lines = 1 + pick(3);
        for (int i = 0; i < lines; ++i) {
            int stokNo;
            // Half the time the code is for an item already in the basket, which adds to its line.
            // Otherwise it is any STOKNO from 1 to 2400.
            if (!model.empty() && chance(50)) {
                auto it = model.begin();
                std::advance(it, pick(int(model.size())));
                stokNo = it->first;
            } else {
                stokNo = 1 + pick(2400);
            }
            wanted.emplace_back(stokNo, quantity());
        }
        QString text;
        QStringList said;
        for (const auto& [stokNo, count] : wanted) {
            const QString code = writtenCode(stokNo);
            // One "code;quantity" line per item, e.g. "vk100811;4".
            text += QStringLiteral("%1;%2\n").arg(code).arg(count);
            said << QStringLiteral("%1 as \"%2\" x%3").arg(stokNo).arg(code).arg(count);
        }
        step(QStringLiteral("quick order: %1").arg(said.join(", ")));

        QuickOrderWindow quick(basket->session(), window.get());
        // The basket is told to follow this order so it reloads when the order adds lines.
        basket->follow(quick.order());
        quick.show();
        QSignalSpy looked(&quick.order(), &QuickOrder::lookUpFinished);
        quick.pasteBox->setPlainText(text);
        QTest::mouseClick(quick.addToListButton, Qt::LeftButton);
        // The signal may already have fired during the click, so the spy's count is tried before
        // waiting.
        if (!check(looked.count() > 0 || looked.wait(kLimitMs), QStringLiteral("the lookup did not end")))
            return;
        // A code several items hold: the dealer picks the one meant.
        const auto& entries = quick.order().entries();
        for (int e = 0; e < int(entries.size()); ++e) {
            if (entries[size_t(e)].state != QuickOrderState::Ambiguous)
                continue;
            // The item meant is taken from the wanted line with the same index, or the last one
            // when there are more entries than lines. With 3 entries and 2 wanted lines, entry 2
            // uses wanted[1].
            const int meant = wanted[size_t(qMin(e, int(wanted.size()) - 1))].first;
            for (int c = 0; c < int(entries[size_t(e)].candidates.size()); ++c)
                if (entries[size_t(e)].candidates[size_t(c)].stokNo == meant)
                    quick.order().choose(e, c);
        }
        // After choosing, every entry must be Matched before the order is added to the basket.
        if (!check(quick.order().count(QuickOrderState::Matched) == int(quick.order().entries().size()),
                   QStringLiteral("not every code was found: %1").arg(quick.summaryLabel->text())))
            return;
        QSignalSpy added(&quick.order(), &QuickOrder::addFinished);
        QTest::mouseClick(quick.addToBasketButton, Qt::LeftButton);
        if (!check(added.count() > 0 || added.wait(kLimitMs), QStringLiteral("the quick order did not end")))
            return;
        settleBasket();
        for (const QuickOrderEntry& entry : quick.order().entries()) {
            const StockItem* item = entry.matched();
            // Every entry must end Added with a matched item. The model then takes that entry's
            // quantity.
            if (!check(item && entry.state == QuickOrderState::Added, QStringLiteral("a line was not added: %1")
                                                                          .arg(QuickOrderStateText(entry))))
                return;
            addToModel(item->stokNo, entry.line.quantity);
        }
    }

    // An item added again: its line gets the quantity and keeps its price.
    void addToModel(int stokNo, double count)
    {
        auto line = model.find(stokNo);
        // A new line starts selected. An existing line keeps its selection and its salesperson
        // price, and gains the count.
        if (line == model.end())
            model[stokNo] = ModelLine{count, true, std::nullopt};
        else
            line->second.miktar += count;
    }

    void reorder()
    {
        auto* previous = showList<PreviousOrdersTab>();
        if (previous->grid()->rowCount() == 0)
            return;
        // Picks among at most the first 12 orders the list shows.
        const int row = previous->grid()->dataSetRow(pick(qMin(previous->grid()->rowCount(), 12)));
        const int idno = previous->dataSet()->value(row, previous->dataSet()->fieldIndex("IDNO")).toInt();
        // The order's lines are read through the separate proxy before the reorder, which is what
        // the model expects to be added.
        const DataTable lines = ask([idno](ServerMethodsClient& p, qint32 c) { return p.SiparisAyrintisi2(c, idno); });
        std::vector<std::pair<int, int>> ordered;
        for (int r = 0; r < lines.rowCount(); ++r)
            ordered.emplace_back(cell(lines, "STOKNO", r).toInt(), qBound(1, qRound(cell(lines, "MIKTAR", r).toDouble()), 10000));
        step(QStringLiteral("reorder order %1 (%2 lines)").arg(idno).arg(ordered.size()));
        previous->grid()->focusRow(row);
        QSignalSpy finished(basket, &BasketTab::reorderFinished);
        previous->onReorderTriggered();
        if (!check(finished.count() > 0 || finished.wait(kLimitMs), QStringLiteral("the reorder did not end")))
            return;
        // Each reordered line is added as a quick order adds: to an existing line, or as a new
        // selected one.
        for (const auto& [stokNo, count] : ordered)
            addToModel(stokNo, count);
    }

    // The view row of the basket line of an item; -1 without one.
    int basketViewRow(int stokNo) const
    {
        DataGrid* grid = basket->grid();
        const ClientDataSet& sepet = *basket->dataSet();
        // Scans the view rows in order and maps each to its data set row to read STOKNO.
        for (int r = 0; r < grid->rowCount(); ++r)
            if (sepet.value(grid->dataSetRow(r), sepet.fieldIndex("STOKNO")).toInt() == stokNo)
                return r;
        return -1;
    }
    // Focuses a cell of an item's basket line, as a click does.
    bool focusBasketCell(int stokNo, const char* field)
    {
        const int viewRow = basketViewRow(stokNo);
        if (!check(viewRow >= 0, QStringLiteral("the tab does not show item %1").arg(stokNo)))
            return false;
        QTableView* view = basket->grid()->view();
        const QModelIndex index = view->model()->index(viewRow, basket->grid()->columnIndex(QString::fromLatin1(field)));
        // Scrolling first puts the cell inside the viewport, so its visual rect is a real click
        // point.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        // The click only counts if it made that cell the view's current index.
        return check(view->currentIndex() == index, QStringLiteral("the click did not reach the cell"));
    }
    // Only called while the model has lines; pick(0) would be invalid.
    int anyBasketItem()
    {
        auto it = model.begin();
        std::advance(it, pick(int(model.size())));
        return it->first;
    }
    void showBasket()
    {
        // As in showList, leaving the tab first makes its activation and loading happen again.
        if (basket->isActive())
            stock->activate();
        showBasketTab();
    }

    void changeQuantity()
    {
        showBasket();
        const int stokNo = anyBasketItem();
        const int typed = quantity();
        std::optional<double> price;
        // A price from 1.00 to 800.99.
        if (salesperson && chance(50))
            price = Money(1 + pick(80000) / 100.0);
        step(QStringLiteral("change item %1 to x%2%3")
                 .arg(stokNo)
                 .arg(typed)
                 .arg(price ? QStringLiteral(" at %1").arg(*price) : QString()));
        if (!focusBasketCell(stokNo, "BARKOD"))
            return;
        bool answered = false;
        answerDialog(typed, price, answered);
        // The dialog answers through onModal. answered tells whether it opened on the focused
        // line.
        basket->onChangeLineTriggered();
        onModal = {};
        settleBasket();
        if (!check(answered, QStringLiteral("the dialog did not open on the line")))
            return;
        ModelLine& line = model[stokNo];
        line.miktar = typed;
        if (price)
            line.salespersonPrice = *price;
    }

    void deleteLine()
    {
        showBasket();
        const int stokNo = anyBasketItem();
        step(QStringLiteral("delete item %1").arg(stokNo));
        // Focuses the line through its STOKADI cell.
        if (!focusBasketCell(stokNo, "STOKADI"))
            return;
        messages.clear();
        // The scripted Yes answers the deletion's question. The expected texts are that question
        // and then the notice of deletion.
        messages.answer(mrYes);
        basket->onDeleteLineTriggered();
        settleBasket();
        check(messages.texts() == QStringList({"Satırı silmek istiyor musunuz ", "Satır silindi !"}),
              QStringLiteral("the deletion said: %1").arg(messages.texts().join(" | ")));
        model.erase(stokNo);
    }

    void toggleSelection()
    {
        showBasket();
        const int stokNo = anyBasketItem();
        step(QStringLiteral("toggle item %1").arg(stokNo));
        if (!focusBasketCell(stokNo, "SEC"))
            return;
        // With SEC focused, the change action toggles the selection. onModal is empty, so any
        // modal counts as a failure.
        basket->onChangeLineTriggered();
        settleBasket();
        model[stokNo].sec = !model[stokNo].sec;
    }

    void selectOrClearAll()
    {
        showBasket();
        // Select all 60 times in 100, clear all otherwise.
        const bool all = chance(60);
        step(all ? QStringLiteral("select all") : QStringLiteral("clear all"));
        Named<QPushButton>(basket->page(), all ? "selectAllButton" : "clearSelectionButton")->click();
        settleBasket();
        for (auto& [stokNo, line] : model)
            line.sec = all;
    }

    // "Gönder" and "yesButton": the order is the selected lines at the
    // distributor's terms, its totals those the footer and the confirmation
    // showed.
    void sendOrder()
    {
        showBasket();
        // The totals are taken before sending, because the send removes the selected lines from
        // the basket.
        const Totals e = expectedTotals();
        const bool anySelected = std::any_of(model.begin(), model.end(), [](const auto& l) { return l.second.sec; });
        step(QStringLiteral("send (%1 selected)").arg(std::count_if(model.begin(), model.end(), [](const auto& l) {
                                                        return l.second.sec;
                                                    })));
        const QList<QRadioButton*> kinds = Named<QGroupBox>(window.get(), "cargoBox")->findChildren<QRadioButton*>();
        if (!check(!kinds.isEmpty(), QStringLiteral("no cargo kinds")))
            return;
        QSignalSpy companies(basket->orderPanel(), &OrderPanel::companiesLoaded);
        // A random cargo kind; its companies must load before one can be chosen.
        kinds.at(pick(int(kinds.size())))->click();
        if (!check(companies.wait(kLimitMs), QStringLiteral("no cargo companies")))
            return;
        // Index 1 is the first company after the combo's first entry.
        Named<QComboBox>(window.get(), "cargoCompanyBox")->setCurrentIndex(1);
        Named<QPlainTextEdit>(window.get(), "messageEdit")->setPlainText(QStringLiteral("Oturum %1").arg(sessionNo));
        // The footer's grand total is read before the send, to compare with the confirmation.
        const QString footerTotal = Named<QLabel>(window.get(), "grandTotalLabel")->text();
        // The order count before the send lets the check below require exactly one new order.
        const int ordersBefore = ask([](ServerMethodsClient& p, qint32 c) { return p.OncekiSiparisler(c); }).rowCount();
        QString confirmed;
        // The confirmation's summary is kept, and its Yes button clicked.
        onModal = [&confirmed](QWidget* modal) {
            if (auto* confirmation = qobject_cast<OrderConfirmationDialog*>(modal)) {
                confirmed = confirmation->summary();
                confirmation->yesButton->click();
            }
        };
        messages.clear();
        QSignalSpy sendFinished(basket->orderPanel(), &OrderPanel::orderSendFinished);
        Named<QPushButton>(basket->page(), "sendButton")->click();
        // With nothing selected, no send is expected, so there is nothing to wait for; only the
        // message is checked.
        if (anySelected && sendFinished.isEmpty() && !sendFinished.wait(kLimitMs))
            check(false, QStringLiteral("the send did not end (said: %1)").arg(messages.texts().join(" | ")));
        onModal = {};
        settleBasket();
        if (!anySelected) {
            check(messages.texts() == QStringList{"Gönderilecek Parça Yok "},
                  QStringLiteral("sending nothing said: %1").arg(messages.texts().join(" | ")));
            return;
        }
        if (!check(messages.texts() == QStringList{"Siparişiniz Gönderildi !"},
                   QStringLiteral("the order said: %1").arg(messages.texts().join(" | "))))
            return;
        // value() yields an empty string when the summary has fewer lines, so the comparisons
        // below fail instead of crashing.
        const QString tutarLine = confirmed.split(QStringLiteral("\r\n")).value(4);
        check(confirmed.split(QStringLiteral("\r\n")).value(5) ==
                  QStringLiteral("Kalem    : %1").arg(std::count_if(model.begin(), model.end(), [](const auto& l) {
                      return l.second.sec;
                  })),
              QStringLiteral("the confirmation counted \"%1\"").arg(confirmed.split(QStringLiteral("\r\n")).value(5)));
        // The confirmation's amount, the footer's and the model's grand total must all agree.
        check(tutarLine == QStringLiteral("Tutar    : ") + footerTotal && footerTotal == Shown(e.g),
              QStringLiteral("the confirmation said \"%1\", the footer %2, the rules %3").arg(tutarLine, footerTotal, Shown(e.g)));

        const DataTable orders = ask([](ServerMethodsClient& p, qint32 c) { return p.OncekiSiparisler(c); });
        if (!check(orders.rowCount() == ordersBefore + 1, QStringLiteral("no new order")))
            return;
        const int idno = cell(orders, "IDNO", 0).toInt(); // newest first
        // The stored order's gross, net, VAT and net plus VAT must match the totals computed
        // before sending.
        check(SameMoney(cell(orders, "TUTAR", 0).toDouble(), e.t) && SameMoney(cell(orders, "NETTUTAR", 0).toDouble(), e.n) &&
                  SameMoney(cell(orders, "VERGI", 0).toDouble(), e.v) &&
                  SameMoney(cell(orders, "NETTUTAR", 0).toDouble() + cell(orders, "VERGI", 0).toDouble(), e.g),
              QStringLiteral("the stored order's totals %1 / %2 / %3, the footer's %4 / %5 / %6")
                  .arg(cell(orders, "TUTAR", 0).toDouble())
                  .arg(cell(orders, "NETTUTAR", 0).toDouble())
                  .arg(cell(orders, "VERGI", 0).toDouble())
                  .arg(e.t)
                  .arg(e.n)
                  .arg(e.v));
        const DataTable lines = ask([idno](ServerMethodsClient& p, qint32 c) { return p.SiparisAyrintisi2(c, idno); });
        std::map<int, ModelLine> selected;
        for (const auto& [stokNo, line] : model)
            if (line.sec)
                selected.insert({stokNo, line});
        // The stored order must have exactly the selected lines.
        check(lines.rowCount() == int(selected.size()),
              QStringLiteral("the order has %1 lines, %2 were selected").arg(lines.rowCount()).arg(selected.size()));
        for (int r = 0; r < lines.rowCount(); ++r) {
            const int stokNo = cell(lines, "STOKNO", r).toInt();
            const auto line = selected.find(stokNo);
            if (!check(line != selected.end(), QStringLiteral("item %1 was ordered unselected or twice").arg(stokNo)))
                return;
            // Order lines are checked for quantity, price and the first two discount rates.
            check(cell(lines, "MIKTAR", r).toDouble() == line->second.miktar &&
                      SameMoney(cell(lines, "BIRIMFIYAT", r).toDouble(), priceOf(stokNo, line->second)) &&
                      cell(lines, "INDIRIMORANI1", r).toDouble() == terms[stokNo].rates[0] &&
                      cell(lines, "INDIRIMORANI2", r).toDouble() == terms[stokNo].rates[1],
                  QStringLiteral("ordered item %1: x%2 at %3, expected x%4 at %5")
                      .arg(stokNo)
                      .arg(cell(lines, "MIKTAR", r).toDouble())
                      .arg(cell(lines, "BIRIMFIYAT", r).toDouble())
                      .arg(line->second.miktar)
                      .arg(priceOf(stokNo, line->second)));
            // Erasing each matched line means a second row of the same item fails the lookup.
            selected.erase(line);
        }
        for (auto it = model.begin(); it != model.end();)
            it = it->second.sec ? model.erase(it) : std::next(it);
        ++ordersSent;
        // The detail window and the balances are checked right after each order, while its totals
        // are known.
        verifyOrderDetail(idno, e);
        verifyBalances();
    }

    // The order's detail window adds its stored lines up as the basket's
    // footer and the confirmation did: each line with its own VAT.
    void verifyOrderDetail(int idno, const Totals& e)
    {
        // Selects the new order's row, so the show action opens its detail.
        showPreviousOrders(idno);
        QStringList shown;
        onModal = [&shown](QWidget* modal) {
            if (auto* detail = qobject_cast<OrderDetailDialog*>(modal)) {
                for (const char* name : {"totalLabel", "discountLabel", "subtotalLabel", "vatAmountLabel", "grandTotalLabel"})
                    shown << detail->findChild<QLabel*>(name)->text();
                detail->close();
            }
        };
        window->tabScreen<PreviousOrdersTab>()->onShowOrderTriggered();
        testsupport::WaitWhileBusy(window->tabScreen<PreviousOrdersTab>()->grid());
        onModal = {};
        // The grand total uses kGrandTotalFormat here, unlike the four other labels.
        const QStringList expected{Shown(e.t), Shown(e.d), Shown(e.n), Shown(e.v), FormatFloat(kGrandTotalFormat, e.g)};
        check(shown == expected, QStringLiteral("order %1's detail shows %2, its lines make %3")
                                     .arg(idno)
                                     .arg(shown.join(" / "), expected.join(" / ")));
    }

    // The balances add up every open line the server holds, each with its own VAT.
    void verifyBalances()
    {
        auto* tab = window->tabScreen<BalancesTab>();
        tab->activate();
        if (!check(tab->balances() != nullptr, QStringLiteral("no balances")))
            return;
        if (!check(testsupport::WaitUntil([tab] { return !tab->balances()->isBusy(); }),
                   QStringLiteral("the balances did not arrive")))
            return;
        const DataTable lines = ask([](ServerMethodsClient& p, qint32 c) { return p.BakiyelerVer2(c); });
        double t = 0, d = 0, v = 0;
        for (int r = 0; r < lines.rowCount(); ++r) {
            // Each sum is rounded after every row, as in expectedTotals.
            t = Money(t + cell(lines, "TUTAR", r).toDouble());
            d = Money(d + cell(lines, "INDIRIMTUTAR", r).toDouble());
            v = Money(v + cell(lines, "VERGITUTARI", r).toDouble());
        }
        const QString total = tab->balances()->findChild<QLabel*>("grandTotalLabel")->text();
        const QString vat = tab->balances()->findChild<QLabel*>("vatAmountLabel")->text();
        // The grand total shown must be gross minus discount plus VAT, and the VAT label must show
        // the summed VAT.
        check(total == FormatFloat(kGrandTotalFormat, Money(t - d + v)) && vat == Shown(v),
              QStringLiteral("the balances show %1 with VAT %2; their %3 lines make %4 with VAT %5")
                  .arg(total, vat)
                  .arg(lines.rowCount())
                  .arg(FormatFloat(kGrandTotalFormat, Money(t - d + v)), Shown(v)));
        // Returns to the stock tab, so the next showList or showBasket activates its tab afresh.
        window->tabScreen<StockListTab>()->activate();
    }

    void playSession()
    {
        // Reset each session, so the first stock add searches again and steps number from 1.
        searched = false;
        stepNo = 1;
        // Two to five steps before the send.
        const int steps = 2 + pick(4);
        for (int s = 0; s < steps && failure.isEmpty(); ++s) {
            const int roll = pick(100);
            const bool filled = !model.empty();
            // Rolls 0–21 add from stock, 22–29 from new products, 30–36 from campaigns, 37–51 use
            // a quick order, 52–57 reorder. Rolls 58–91 change, delete or toggle only when the
            // basket has lines. Every other roll selects or clears all.
            if (roll < 22)
                addFromStock();
            else if (roll < 30)
                addFromNewProducts();
            else if (roll < 37)
                addFromCampaign();
            else if (roll < 52)
                quickOrder();
            else if (roll < 58)
                reorder();
            else if (roll < 72 && filled)
                changeQuantity();
            else if (roll < 80 && filled)
                deleteLine();
            else if (roll < 92 && filled)
                toggleSelection();
            else
                selectOrClearAll();
            // Checks after every step, so the story ends at the step that went wrong.
            verifyBasket();
            ++played;
        }
        if (failure.isEmpty()) {
            // Each session ends with a send. When nothing is selected, the send only has to report
            // that there is nothing to send.
            sendOrder();
            verifyBasket();
        }
    }

    void play()
    {
        QElapsedTimer clock;
        clock.start();
        // Stops at the first failure; later sessions would only add noise.
        for (sessionNo = 1; sessionNo <= sessions && failure.isEmpty(); ++sessionNo)
            playSession();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString() << "\n" << story().toStdString();
        // More than a third of the sessions must have sent an order: for 80 sessions, at least 27.
        EXPECT_GT(ordersSent, sessions / 3);
        std::cout << "[ measure ] " << GetParam().name << ": " << sessions << " sessions, " << played << " steps, "
                  << ordersSent << " orders in " << clock.elapsed() << " ms (seed " << seed << ")" << std::endl;
    }

    QHash<int, Terms> terms;
    // A std::map keeps a fixed order, so advancing an iterator by a picked number reaches the same
    // item for the same seed.
    std::map<int, ModelLine> model;
    std::mt19937 random;
    unsigned seed = 0;
    int sessions = 0;
    bool salesperson = false;
    bool searched = false;
    int sessionNo = 0, stepNo = 0, played = 0, ordersSent = 0;
    QStringList trail;
    QString failure;
    // Set by a step while it expects a modal; empty otherwise, when every modal counts as a
    // failure.
    std::function<void(QWidget*)> onModal;
    std::unique_ptr<testsupport::ModalWatcher> watcher;
};

TEST_P(MoneyEndToEnd, EveryPathKeepsTheDistributorsMoney)
{
    play();
}

// Two dealers and two salespeople. Campaign prices apply for customers 1 and 2 but not for
// customer 4.
INSTANTIATE_TEST_SUITE_P(
    Sessions, MoneyEndToEnd,
    ::testing::Values(Role{"Dealer", "BAYI", 1, true, 20261213u, 80},
                      Role{"DealerWithoutCampaigns", "BAYI4", 4, false, 4u, 60},
                      Role{"SalespersonOfAll", "SATICI2", 2, true, 77u, 100},
                      Role{"SalespersonOfHisCustomers", "SATICI", 4, false, 1907u, 60}),
    [](const ::testing::TestParamInfo<Role>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A salesperson's price on a basket line stays when a quick order or a
// reorder adds to the line.
class SalespersonPriceEndToEnd : public MainWindowFixture {
protected:
    QString user() const override { return QStringLiteral("SATICI2"); }
    void loggedIn(Session& session) override
    {
        // Always acts for customer 2, whatever the login's user type.
        session.loginRecord().setCARINO(2);
        session.loginRecord().setcarikod(QStringLiteral("120.0002"));
    }
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Starts from an empty basket, so the item's line begins at quantity 1.
        ask([this](ServerMethodsClient& p, qint32) {
            return p.SepetHepsiniSil(CopyLoginRecord(window->session().loginRecord()));
        });
    }

    // Quantity and unit price of the item's line as the server holds it.
    std::pair<double, double> held(const QString& barkod)
    {
        // Returns {0, 0} when the item has no line, as after an order is sent.
        auto rows = Rows(ask([](ServerMethodsClient& p, qint32 carino) { return p.SepetVer2(carino); }));
        for (rows->first(); !rows->eof(); rows->next())
            if (rows->fieldByName("BARKOD").asString() == barkod)
                return {rows->fieldByName("MIKTAR").asFloat(), rows->fieldByName("BIRIMFIYAT").asFloat()};
        return {0, 0};
    }

    void addFromStock(const QString& barkod)
    {
        search(barkod);
        // Adds view row 0 of the search result with quantity 1.
        addWithDoubleClick(stock->grid(), 0, "1");
    }

    // The salesperson opens the line and types a price of their own.
    void priceLine(const QString& price)
    {
        showBasketTab();
        bool answered = false;
        testsupport::ModalWatcher watcher([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<AddToBasketDialog*>(modal)) {
                dialog->unitPriceBox->setFocus();
                dialog->unitPriceBox->selectAll();
                QTest::keyClicks(dialog->unitPriceBox, price);
                // Only the price is typed; Return keeps the line's quantity.
                QTest::keyClick(dialog->quantityBox, Qt::Key_Return);
                answered = true;
            }
        });
        // Makes the basket's view row 0 current. In this test that row is the item's only line.
        basket->grid()->view()->setCurrentIndex(
            basket->grid()->view()->model()->index(0, basket->grid()->columnIndex(QStringLiteral("BARKOD"))));
        basket->onChangeLineTriggered();
        // The dialog must be answered by the time the change action returns.
        EXPECT_TRUE(answered);
        settleBasket();
    }

    void quickOrder(const QString& text)
    {
        QuickOrderWindow quick(basket->session(), window.get());
        basket->follow(quick.order());
        quick.show();
        QSignalSpy looked(&quick.order(), &QuickOrder::lookUpFinished);
        quick.pasteBox->setPlainText(text);
        quick.onAddToListClicked();
        ASSERT_TRUE(looked.count() > 0 || looked.wait(kLimitMs));
        QSignalSpy added(&quick.order(), &QuickOrder::addFinished);
        quick.onAddToBasketClicked();
        ASSERT_TRUE(added.wait(kLimitMs));
        settleBasket();
    }

    int sendEverything()
    {
        showBasketTab();
        chooseFirstCargo();
        testsupport::ModalWatcher watcher([](QWidget* modal) {
            if (auto* confirmation = qobject_cast<OrderConfirmationDialog*>(modal))
                confirmation->yesButton->click();
        });
        QSignalSpy sendFinished(basket->orderPanel(), &OrderPanel::orderSendFinished);
        Named<QPushButton>(basket->page(), "sendButton")->click();
        EXPECT_TRUE(!sendFinished.isEmpty() || sendFinished.wait(kLimitMs));
        EXPECT_EQ(messages.texts(), QStringList{"Siparişiniz Gönderildi !"});
        messages.clear();
        settleBasket();
        // The first row of previous orders is the newest, i.e. the order just sent.
        return int(Rows(ask([](ServerMethodsClient& p, qint32 c) { return p.OncekiSiparisler(c); }))
                       ->fieldByName("IDNO")
                       .asInteger());
    }
};

TEST_F(SalespersonPriceEndToEnd, AQuickOrderAndAReorderAddToTheLineAndKeepItsPrice)
{
    const QString item = QStringLiteral("VK100811");
    addFromStock(item);
    // Right after the add, the line holds the distributor's price, which must be above zero.
    const double listPrice = held(item).second;
    ASSERT_GT(listPrice, 0);
    // Typed with a decimal comma, as the Turkish locale writes it; the server holds 123.45.
    priceLine(QStringLiteral("123,45"));
    EXPECT_EQ(held(item), std::make_pair(1.0, 123.45));

    quickOrder(QStringLiteral("vk100811;4"));
    // The quick order adds 4 to the line's 1, making 5, and keeps the salesperson's 123.45.
    EXPECT_EQ(held(item), std::make_pair(5.0, 123.45));

    const int idno = sendEverything();
    // After the send the line is gone, so held() returns {0, 0}.
    EXPECT_EQ(held(item), std::make_pair(0.0, 0.0));
    auto ordered = Rows(ask([idno](ServerMethodsClient& p, qint32 c) { return p.SiparisAyrintisi2(c, idno); }));
    EXPECT_EQ(ordered->fieldByName("BIRIMFIYAT").asFloat(), 123.45);

    // In the basket again at another price of the salesperson's; the order of
    // five pieces is ordered again into that line.
    addFromStock(item);
    // A new line gets the distributor's price again; the earlier salesperson price does not carry
    // over.
    EXPECT_EQ(held(item), std::make_pair(1.0, listPrice));
    priceLine(QStringLiteral("99,90"));
    showPreviousOrders(idno);
    QSignalSpy finished(basket, &BasketTab::reorderFinished);
    window->tabScreen<PreviousOrdersTab>()->onReorderTriggered();
    ASSERT_TRUE(finished.wait(kLimitMs));
    // The reorder's 5 pieces join the new line's 1, giving 6, at the new price of 99.9.
    EXPECT_EQ(held(item), std::make_pair(6.0, 99.9));
}

} // namespace
