/*
 * Drives the client through a fixed run of screens from the command line and writes a PNG of each,
 * optionally listing controls that have no accessible name. ScheduleScreenshots parses the
 * arguments and, before start-up, registers polling watches for the login dialog, a failed login,
 * a customer choice and the opening advertisements. When the main window reports its home content,
 * a Tour steps through stock, basket, quote, order, history, content tabs and dialogs. Each step
 * starts the next from a callback once a load signal fires or a modal window settles. Any failed
 * picture clears the tour's flag, which sets the exit code when the run is told to quit.
 */
#include "screenshots.h"

#include "accessibilitywalk.h"

#include "app/mainwindow.h"
#include "basket/baskettab.h"
#include "basket/orderconfirmationdialog.h"
#include "catalogue/productlisttab.h"
#include "catalogue/stocklisttab.h"
#include "basket/addtobasketdialog.h"
#include "basket/quickorder.h"
#include "basket/quickorderwindow.h"
#include "basket/quotewindow.h"
#include "content/openingadvertisementdialog.h"
#include "content/announcementstab.h"
#include "content/virtualpostab.h"
#include "history/invoicedetaildialog.h"
#include "history/orderdetaildialog.h"
#include "history/previousorderstab.h"
#include "history/statementtab.h"
#include "platform/dataset/clientdataset.h"
#include "login/logindialog.h"
#include "platform/grid/datagrid.h"
#include "platform/os/processend.h"
#include "platform/os/shellopen.h"
#include "platform/widgets/webbrowser.h"
#include "requests/passwordrequestdialog.h"
#include "requests/maildialog.h"
#include "sales/customerreports.h"
#include "sales/reportswindow.h"
#include "platform/widgets/wholenumberbox.h"
#include "sales/customerchoicedialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Where the controls without an accessible name are listed, window by window.
QString s_accessibilityReport;

// Command-line choices; an empty dir turns the whole driver off.
struct Options {
    QString dir;
    bool quitAfter = false;
    bool loginOnly = false; // the login and the main window, then the end
};

// Skips arguments[0], the program name, and ignores unknown arguments. A flag that needs a value
// is ignored when it comes last. Later occurrences override earlier ones. For
// "--screenshot-dir=out=x" the value is "out=x", since section from field 1 keeps every later
// field.
Options Parse(const QStringList& arguments)
{
    Options options;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--screenshot-dir") && i + 1 < arguments.size())
            options.dir = arguments[++i];
        else if (argument.startsWith(QLatin1String("--screenshot-dir=")))
            options.dir = argument.section(QLatin1Char('='), 1);
        else if (argument == QLatin1String("--quit-after-screenshots"))
            options.quitAfter = true;
        else if (argument == QLatin1String("--quit-after-login"))
            options.loginOnly = options.quitAfter = true;
        else if (argument == QLatin1String("--accessibility-report") && i + 1 < arguments.size())
            s_accessibilityReport = arguments[++i];
    }
    return options;
}

// Creates the directory, renders the widget with grab() and saves it, the format following the
// name's extension. It returns false, with a message, for a null widget or any failing step.
// Unnamed controls are appended to the report only after a written screenshot, one line each as
// "name: line". A report file that cannot be opened is skipped silently.
bool Save(QWidget* window, const QString& dir, const QString& name)
{
    const QString path = QDir(dir).filePath(name);
    if (!window || !QDir().mkpath(dir) || !window->grab().save(path)) {
        std::fprintf(stderr, "velkora: cannot write screenshot %s\n", qPrintable(path));
        return false;
    }
    std::fprintf(stderr, "velkora: screenshot %s\n", qPrintable(path));
    if (!s_accessibilityReport.isEmpty()) {
        QFile report(s_accessibilityReport);
        if (report.open(QIODevice::Append | QIODevice::Text)) {
            for (const QString& line : UnnamedControls(window))
                report.write((name + QStringLiteral(": ") + line + QLatin1Char('\n')).toUtf8());
        }
    }
    return true;
}

// All three are required: the widget is visible, it has a native window, and the window system has
// exposed that window. A widget without a window handle counts as not exposed.
bool Exposed(QWidget* window)
{
    return window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}

// Checks every 200 ms (also inside modal loops) until `window` answers a
// widget that is shown and whose size has settled (a window manager may
// resize it once more), then calls `then`; after a minute it goes on anyway.
void WhenSettled(std::function<QWidget*()> window, std::function<void(QWidget*)> then)
{
    // 300 checks of 200 ms make the minute. The timeout only applies while a widget is found; with
    // none, polling goes on without end, so `then` is only ever called with a non-null widget.
    constexpr int kCheckMs = 200;
    constexpr int kMaxChecks = 300;
    // Parented to the application so it outlives the step that created it. A QTimer fires in
    // whatever event loop is running, a modal dialog's included.
    auto* timer = new QTimer(qApp);
    timer->setInterval(kCheckMs);
    auto checks = std::make_shared<int>(0);
    // Starts as an invalid size, so the first check never counts as settled. The earliest callback
    // is the second check, 400 ms in, when the size matches the one seen 200 ms before.
    auto lastSize = std::make_shared<QSize>();
    QObject::connect(timer, &QTimer::timeout, [=] {
        ++*checks;
        QWidget* target = window();
        const bool settled = target && Exposed(target) && target->size() == *lastSize;
        *lastSize = target ? target->size() : QSize();
        if (!settled && (*checks < kMaxChecks || !target))
            return;
        timer->stop();
        // deleteLater rather than delete, because this runs inside the timer's own timeout.
        timer->deleteLater();
        then(target);
    });
    timer->start();
}

// Checks every 50 ms until `condition` holds, then calls `then`; after a
// minute it goes on anyway.
void WhenTrue(std::function<bool()> condition, std::function<void()> then)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(50);
    auto checks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        // The count only grows on failed checks, through short-circuiting. After 1200 failures of
        // 50 ms each, the minute is up and `then` runs regardless.
        if (!condition() && ++*checks < 1200)
            return;
        timer->stop();
        timer->deleteLater();
        then();
    });
    timer->start();
}

// Waits until the active modal widget is of type Window and has settled, then hands it on already
// cast.
template <class Window>
void WhenModal(std::function<void(Window*)> then)
{
    WhenSettled([] { return qobject_cast<Window*>(QApplication::activeModalWidget()); },
                [then](QWidget* shown) { then(qobject_cast<Window*>(shown)); });
}

// A message box instead of the main window means the demo login failed; the
// watch ends once the main window is there.
QTimer* ReportFailedLogin(const QString& dir)
{
    // Polls every 200 ms and does nothing until a message box is the active modal widget and is
    // exposed. It then saves the box as message.png, prints its text and ends the process with
    // code 1. The caller keeps the returned timer so it can delete it once the main window has
    // loaded.
    auto* timer = new QTimer(qApp);
    timer->setInterval(200);
    QObject::connect(timer, &QTimer::timeout, [timer, dir] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !Exposed(box))
            return;
        timer->stop();
        Save(box, dir, QStringLiteral("message.png"));
        std::fprintf(stderr, "velkora: the demo login failed: %s\n", qPrintable(box->text()));
        processend::EndProcessNow(1);
    });
    timer->start();
    return timer;
}

// A salesperson's demo acts for the first customer of the full list.
void ChooseFirstCustomer()
{
    // This watch is registered before the login click. If the choice dialog never appears, it
    // keeps polling for the rest of the run.
    WhenModal<CustomerChoiceDialog>([](CustomerChoiceDialog* window) {
        if (!window)
            return;
        window->onListAllClicked(); // lists every customer
        // The dialog can be destroyed while the list loads, so the later steps go through a
        // guarded pointer.
        QPointer<CustomerChoiceDialog> guarded = window;
        WhenTrue([guarded] { return !guarded || !guarded->isBusy(); }, [guarded] {
            if (!guarded)
                return;
            // Grid row 0 is mapped to its data-set row before focusing. With no rows, the choose
            // click still happens with nothing focused.
            if (guarded->customerGrid->rowCount() > 0)
                guarded->customerGrid->focusRow(guarded->customerGrid->dataSetRow(0));
            guarded->onChooseClicked();
        });
    });
}

// The dealer's way through the program after the login, one step after the other.
class Tour : public QObject {
public:
    // Parented to the main window, so the tour is deleted with it.
    Tour(MainWindow* window, Options options) : QObject(window), m_window(window), m_options(std::move(options)) {}

    void start()
    {
        shootWindow(QStringLiteral("main.png"), [this] { searchStock(); });
    }

private:
    // Finds a widget by object name anywhere under the main window. Callers use the result
    // unchecked, so each name they pass must exist.
    template <class T>
    T* named(const char* name) const
    {
        return m_window->findChild<T*>(QString::fromLatin1(name));
    }

    void shootWindow(const QString& name, std::function<void()> next)
    {
        // A guarded pointer, so the watch sees null instead of a dangling pointer if the main
        // window goes away.
        QPointer<MainWindow> window = m_window;
        WhenSettled([window]() -> QWidget* { return window.data(); }, [this, name, next](QWidget* shown) {
            // Save is evaluated first, so every later screenshot is still written after one has
            // failed; m_saved only records that a failure happened.
            m_saved = Save(shown, m_options.dir, name) && m_saved;
            next();
        });
    }

    void searchStock()
    {
        auto* stock = m_window->tabScreen<StockListTab>();
        // A helper object serves as the connection's context; deleting it after the first signal
        // disconnects the slot, so later searches do not repeat the step. The connection is made
        // before the click, so a search that ends at once is still seen.
        auto* once = new QObject(this);
        connect(stock, &StockListTab::searchFinished, once, [this, once] {
            once->deleteLater();
            shootWindow(QStringLiteral("stocksearch.png"), [this] { addToBasket(); });
        });
        named<QLineEdit>("searchBox")->setText(QStringLiteral("FREN"));
        named<QToolButton>("searchButton")->click();
    }

    // The dialog over the first two rows of the list: the first is shot.
    void addToBasket(int row = 0)
    {
        // The watch is registered first. The row is focused and the dialog opened from a
        // zero-delay timer, so both run from the event loop after this function has returned.
        WhenModal<AddToBasketDialog>([this, row](AddToBasketDialog* dialog) {
            if (!dialog)
                return finish();
            // Row 0 gets quantity 3 and row 1 gets quantity 2.
            dialog->quantityBox->setValue(row == 0 ? 3 : 2);
            // The 300 ms delay lets the new quantity be painted before the shot. The timer is tied
            // to the dialog, so it is dropped if the dialog goes away.
            QTimer::singleShot(300, dialog, [this, dialog, row] {
                if (row == 0)
                    m_saved = Save(dialog, m_options.dir, QStringLiteral("stokayarinti.png")) && m_saved;
                dialog->onAddClicked();
                // The line goes to the server in the background.
                auto* basket = m_window->tabScreen<BasketTab>();
                // Row 0 starts the same step for row 1, and row 1 moves on to the basket, so two
                // lines are added in all.
                WhenTrue([basket] { return !basket->isBusy(); }, [this, row] {
                    if (row == 0)
                        addToBasket(1);
                    else
                        showBasket();
                });
            });
        });
        StockListTab* stock = m_window->tabScreen<StockListTab>();
        QTimer::singleShot(0, stock, [stock, row] {
            stock->grid()->focusRow(stock->grid()->dataSetRow(row));
            stock->onAddToBasketTriggered();
        });
    }

    void showBasket()
    {
        auto* basket = m_window->tabScreen<BasketTab>();
        basket->activate();
        // The basket, its warning and the kinds come in the background; then
        // the choices a dealer makes before sending.
        WhenTrue([this, basket] {
            // The cargo-kind radio buttons exist only once the data has arrived. Waiting for them
            // ensures there is something to click.
            return !basket->isBusy() && !named<QGroupBox>("cargoBox")->findChildren<QRadioButton*>().isEmpty();
        }, [this] {
            auto kinds = named<QGroupBox>("cargoBox")->findChildren<QRadioButton*>();
            // Checked again because WhenTrue proceeds after its minute even if the condition never
            // held.
            if (!kinds.isEmpty())
                kinds.first()->click();
            auto* companies = named<QComboBox>("cargoCompanyBox");
            WhenTrue([companies] { return companies->count() > 1; }, [this, companies] {
                // Picks the entry after the first one. The count is checked again because the wait
                // may have timed out.
                if (companies->count() > 1)
                    companies->setCurrentIndex(1);
                named<QPlainTextEdit>("messageEdit")->setPlainText(QStringLiteral("Cuma gününe kadar teslim rica ederiz."));
                shootWindow(QStringLiteral("sepet.png"), [this] { showQuote(); });
            });
        });
    }

    // A quote of the basket for the dealer's own customer, and its PDF's first page.
    void showQuote()
    {
        WhenModal<QuoteWindow>([this](QuoteWindow* quote) {
            if (!quote)
                return finish();
            quote->customerBox->setText(QStringLiteral("Öztürk Oto Servis"));
            quote->phoneBox->setText(QStringLiteral("0532 418 27 90"));
            quote->notesBox->setPlainText(QStringLiteral("Montaj ve balans fiyata dahil değildir."));
            quote->marginBox->setValue(25);
            quote->validityBox->setValue(7);
            QTimer::singleShot(300, quote, [this, quote] {
                m_saved = Save(quote, m_options.dir, QStringLiteral("teklif.png")) && m_saved;
                // The saved quote is not opened in a viewer during the tour.
                shellopen::SetHandler([](const shellopen::ShellRequest&) { return true; });
                // A handler answering true takes every shell-open request made during the save,
                // and the empty handler set afterwards restores normal opening. An empty returned
                // path means no PDF was written.
                const QString file = quote->onSavePdfClicked();
                shellopen::SetHandler({});
                const QString picture = QDir(m_options.dir).filePath(QStringLiteral("teklif-pdf"));
                // Converts only the first page, at 80 dpi, to PNG; the converter appends ".png" to
                // the given name, hence the message below. An empty path or a non-zero exit marks
                // the run as failed.
                if (file.isEmpty() || QProcess::execute(QStringLiteral("pdftoppm"), {"-png", "-r", "80", "-singlefile",
                                                                                    file, picture}) != 0) {
                    std::fprintf(stderr, "velkora: cannot draw the quote %s\n", qPrintable(file));
                    m_saved = false;
                } else {
                    std::fprintf(stderr, "velkora: screenshot %s.png\n", qPrintable(picture));
                }
                quote->close();
                // Deferred so the quote window's closing has been processed before the next step
                // opens its dialog.
                QTimer::singleShot(0, this, [this] { confirmOrder(); });
            });
        });
        auto* button = m_window->tabScreen<BasketTab>()->page()->findChild<QPushButton*>(QStringLiteral("quoteButton"));
        QTimer::singleShot(0, button, [button] { button->click(); });
    }

    void confirmOrder()
    {
        WhenModal<OrderConfirmationDialog>([this](OrderConfirmationDialog* confirmation) {
            if (!confirmation)
                return finish();
            m_saved = Save(confirmation, m_options.dir, QStringLiteral("onay.png")) && m_saved;
            // Registered before the yes click, so the watch is already running when the sent
            // message appears. The tour moves on whether or not a box was found.
            WhenModal<QMessageBox>([this](QMessageBox* sent) {
                if (sent)
                    sent->accept(); // "Siparişiniz Gönderildi !"
                QTimer::singleShot(0, this, [this] { showPreviousOrders(); });
            });
            confirmation->yesButton->click();
        });
        auto* send = m_window->tabScreen<BasketTab>()->page()->findChild<QPushButton*>(QStringLiteral("sendButton"));
        // The send button is clicked from the event loop, after the confirmation watch is in
        // place.
        QTimer::singleShot(0, send, [send] { send->click(); });
    }

    // The order just sent heads the previous orders; its detail is opened.
    void showPreviousOrders()
    {
        auto* orders = m_window->tabScreen<PreviousOrdersTab>();
        auto* once = new QObject(this);
        // Connected before activate(), which starts the load.
        connect(orders, &GridTabScreen::loadFinished, once, [this, once, orders] {
            once->deleteLater();
            shootWindow(QStringLiteral("oncekiler.png"), [this, orders] {
                // Grid row 0, the top row, is focused. The detail dialog's watch is set before the
                // show action is queued.
                orders->grid()->focusRow(orders->grid()->dataSetRow(0));
                shootModal<OrderDetailDialog>(QStringLiteral("siparisayrinti.png"), [this] { showStatement(); });
                QTimer::singleShot(0, orders, [orders] { orders->onShowOrderTriggered(); });
            });
        });
        orders->activate();
    }

    // The statement, and the first invoice in it.
    void showStatement()
    {
        auto* statement = m_window->tabScreen<StatementTab>();
        auto* once = new QObject(this);
        connect(statement, &GridTabScreen::loadFinished, once, [this, once, statement] {
            once->deleteLater();
            shootWindow(QStringLiteral("ekstre.png"), [this, statement] {
                DataGrid* grid = statement->grid();
                const ClientDataSet& ekstre = *statement->dataSet();
                // fieldIndex gives -1 for a missing field; then no row is focused and the existing
                // focus is used.
                const int turAdi = ekstre.fieldIndex(QStringLiteral("TURADI"));
                for (int r = 0; r < grid->rowCount(); ++r)
                    if (turAdi >= 0 && ekstre.value(grid->dataSetRow(r), turAdi).toString().contains("Fatura")) {
                        grid->focusRow(grid->dataSetRow(r));
                        break;
                    }
                shootModal<InvoiceDetailDialog>(QStringLiteral("fatura.png"), [this] { showAnnouncements(); });
                QTimer::singleShot(0, statement, [statement] { statement->onShowDocumentTriggered(); });
            });
        });
        statement->activate();
    }

    // The home content's tabs: announcements, campaign items, new items.
    void showAnnouncements()
    {
        // Each tab's shot starts the next tab, so the three load and are written one after
        // another.
        shootTab(m_window->tabScreen<AnnouncementsTab>(), QStringLiteral("duyurular.png"), [this] {
            shootTab(m_window->tabScreen<CampaignProductsTab>(), QStringLiteral("kampanyali.png"), [this] {
                shootTab(m_window->tabScreen<NewProductsTab>(), QStringLiteral("yeniler.png"),
                         [this] { showVirtualPos(); });
            });
        });
    }

    // The payment page in the virtual POS tab (the embedded browser); a tour
    // without the browser module goes on to the next window.
    void showVirtualPos()
    {
        // Without an embedded browser there is no load signal to wait for, so the step is skipped.
        if (!WebBrowser::isEmbedded()) {
            showMail();
            return;
        }
        auto* tab = m_window->tabScreen<VirtualPosTab>();
        auto* once = new QObject(this);
        // Only the first page load is waited for; the helper object is deleted after it.
        connect(tab->browser, &WebBrowser::loadFinished, once, [this, once] {
            once->deleteLater();
            shootWindow(QStringLiteral("sanalpos.png"), [this] { showMail(); });
        });
        tab->activate();
    }

    // The mail and password-change windows of the general menu, filled in.
    void showMail()
    {
        WhenModal<MailDialog>([this](MailDialog* mail) {
            if (mail) {
                mail->subjectBox->setText(QStringLiteral("Fren balatası siparişim hakkında"));
                mail->messageEdit->setPlainText(QStringLiteral("Merhaba,\nDün verdiğim siparişteki fren balatalarını "
                                                        "cuma gününe kadar gönderebilir misiniz?\nTeşekkürler."));
                m_saved = Save(mail, m_options.dir, QStringLiteral("mail.png")) && m_saved;
                // Rejected after the shot, so nothing is sent. The next step runs from the event
                // loop in both cases.
                mail->reject();
            }
            QTimer::singleShot(0, this, [this] { showPasswordRequest(); });
        });
        QTimer::singleShot(0, m_window, [window = m_window] { window->onMailTriggered(); });
    }

    void showPasswordRequest()
    {
        shootModal<PasswordRequestDialog>(QStringLiteral("sifre.png"), [this] { showReports(); });
        QTimer::singleShot(0, m_window, [window = m_window] { window->onPasswordRequestTriggered(); });
    }

    // The reports window (the menu entry of the salespersons), over the last
    // three months, and a customer report as the PDF viewer would show it.
    void showReports()
    {
        WhenModal<ReportsWindow>([this](ReportsWindow* reports) {
            if (reports) {
                // The start date is set three months before today, and the end date is left as it
                // was.
                reports->firstDate->setDate(QDate::currentDate().addMonths(-3));
                reports->onShowClicked();
                // The shot and reject at 300 ms are timed to come before the next step at 500 ms
                // below. The two timers run independently of each other.
                QTimer::singleShot(300, reports, [this, reports] {
                    m_saved = Save(reports, m_options.dir, QStringLiteral("raporlar.png")) && m_saved;
                    reports->reject();
                });
            }
            // Runs even when no reports window was found.
            QTimer::singleShot(500, this, [this] { showPdfReport(); });
        });
        QTimer::singleShot(0, m_window, [window = m_window] { window->onReportsTriggered(); });
    }

    void showPdfReport()
    {
        // The document is drawn to a picture instead of opening a viewer.
        shellopen::SetHandler([](const shellopen::ShellRequest&) { return true; });
        const TSonucBilgisi& loginRecord = m_window->session().loginRecord();
        // FetchPdfReport tells whether the request was started. If it was, drawPdfReport runs from
        // its callback; otherwise it runs at once with an empty path, which counts as a failure.
        const bool asked = FetchPdfReport(m_window->session(), m_window,
                                          {6, loginRecord.CARINO(), loginRecord.SaticiAdi(), QDate::currentDate(),
                                           QDate::currentDate()},
                                          [this](const QString& file) { drawPdfReport(file); });
        if (!asked)
            drawPdfReport({});
    }

    void drawPdfReport(const QString& file)
    {
        // Clears the handler set in showPdfReport, whatever the outcome.
        shellopen::SetHandler({});
        const QString picture = QDir(m_options.dir).filePath(QStringLiteral("rapor"));
        if (file.isEmpty() || QProcess::execute(QStringLiteral("pdftoppm"),
                                                {"-png", "-r", "80", "-singlefile", file, picture}) != 0) {
            std::fprintf(stderr, "velkora: cannot draw the report %s\n", qPrintable(file));
            m_saved = false;
        } else {
            std::fprintf(stderr, "velkora: screenshot %s.png\n", qPrintable(picture));
        }
        // The tour goes on whether or not the report picture was written.
        showQuickOrder();
    }

    // The quick order with a pasted part list: found parts, a code that is
    // not the distributor's, a quantity that is no whole number.
    void showQuickOrder()
    {
        WhenModal<QuickOrderWindow>([this](QuickOrderWindow* window) {
            if (!window)
                return finish();
            // Parented to the window, so the connection also ends if the window is destroyed.
            // Deleting it after the first lookup disconnects the slot.
            auto* once = new QObject(window);
            connect(&window->order(), &QuickOrder::lookUpFinished, once, [this, window, once] {
                delete once;
                QTimer::singleShot(300, window, [this, window] {
                    m_saved = Save(window, m_options.dir, QStringLiteral("hizlisiparis.png")) && m_saved;
                    showScanSession(window);
                });
            });
            // The pasted lines mix ';', space and tab separators. One code contains spaces, one
            // quantity has a comma, and one code appears twice.
            window->pasteBox->setPlainText(QStringLiteral("VK100811;2\nVK100549 4\n56 695 811\nF52433;1\n"
                                                          "GAT200017\t6\nXY-4471;3\nVK101625;1,5\nVK100811;1\n"));
            // The connection above is made first, so the end of the lookup is not missed.
            window->onAddToListClicked();
        });
        QTimer::singleShot(0, m_window, [window = m_window] { window->tabScreen<BasketTab>()->onQuickOrderClicked(); });
    }

    // The same window in scanner mode: a dealer scans the empty boxes on the
    // shelf, some twice, one whose code the distributor does not know.
    void showScanSession(QuickOrderWindow* window)
    {
        // Clears the pasted lines, so the scanner shot shows only scanned ones.
        window->onClearListClicked();
        window->scannerModeBox->setChecked(true);
        auto* once = new QObject(window);
        connect(&window->order(), &QuickOrder::lookUpFinished, once, [this, window, once] {
            // Several lookups can be running for the scans. The step goes on only at a finish
            // signal that leaves none running.
            if (window->order().isLookingUp())
                return;
            delete once;
            QTimer::singleShot(300, window, [this, window] {
                m_saved = Save(window, m_options.dir, QStringLiteral("okuyucu.png")) && m_saved;
                window->close();
                QTimer::singleShot(0, this, [this] { finish(); });
            });
        });
        for (const char* code : {"VK100811", "VK100549", "VK100811", "F52433", "VK101625", "8690000123456",
                                 "VK100549", "VK100811", "GAT200017"}) {
            // Nine codes, some repeated, go through the scanner box one at a time, each handed on
            // by scanned().
            window->scannerBox->setText(QString::fromLatin1(code));
            window->scanned();
        }
    }

    // Shows a tab that loads when shown and shoots the window once it has.
    void shootTab(GridTabScreen* tab, const QString& name, std::function<void()> next)
    {
        // The same single-use connection as in searchStock. It is connected before activate(),
        // which starts the load.
        auto* once = new QObject(this);
        connect(tab, &GridTabScreen::loadFinished, once, [this, once, name, next] {
            once->deleteLater();
            shootWindow(name, next);
        });
        tab->activate();
    }

    // Shoots the modal window of that class once it shows, closes it, goes on.
    template <class Window>
    void shootModal(const QString& name, std::function<void()> next)
    {
        WhenModal<Window>([this, name, next](Window* window) {
            if (window) {
                m_saved = Save(window, m_options.dir, name) && m_saved;
                window->close();
            }
            // Deferred so the next step starts after the closed window's modal loop has returned.
            QTimer::singleShot(0, this, next);
        });
    }

    void finish()
    {
        // Without the quit option the client keeps running after the tour. The exit code is 0 only
        // if every screenshot and PDF picture was written.
        if (m_options.quitAfter)
            QCoreApplication::exit(m_saved ? 0 : 1);
    }

    MainWindow* m_window;
    Options m_options;
    // Starts true, is cleared by any failed shot or picture, and is never set back.
    bool m_saved = true;
};

} // namespace

// Does nothing without a screenshot directory. All watches are registered before start-up, so the
// first dialogs are caught.
void ScheduleScreenshots(MainWindow& form, const QStringList& arguments)
{
    const Options options = Parse(arguments);
    if (options.dir.isEmpty())
        return;

    // Shared by the login callback, which stores the failure watch, and the home-content handler,
    // which deletes it. The QPointer reads null if the timer is already gone.
    auto loginWatch = std::make_shared<QPointer<QTimer>>();
    WhenSettled([] { return qobject_cast<LoginDialog*>(QApplication::activeModalWidget()); },
                [options, loginWatch](QWidget* login) {
                    // The login screenshot does not count towards the exit code.
                    Save(login, options.dir, QStringLiteral("login.png"));
                    *loginWatch = ReportFailedLogin(options.dir);
                    ChooseFirstCustomer();
                    // The demo account's password, typed as a dealer would
                    // (it is never written into a file of the demo).
                    const QString password = qEnvironmentVariable("VELKORA_DEMO_PASSWORD");
                    auto* box = login->findChild<QLineEdit*>(QStringLiteral("passwordBox"));
                    // Without the environment variable the password box is left as it is.
                    if (box && !password.isEmpty())
                        box->setText(password);
                    if (auto* button = login->findChild<QPushButton*>(QStringLiteral("loginButton")))
                        button->click();
                });

    // The opening advertisements at the end of the start-up: the first page
    // is shot, the second shown, then the window is closed.
    WhenModal<OpeningAdvertisementDialog>([options](OpeningAdvertisementDialog* window) {
        if (!window)
            return;
        QPointer<OpeningAdvertisementDialog> shown = window;
        // A guarded pointer, because the page may finish loading after the dialog is gone.
        auto shoot = [options, shown] {
            if (!shown)
                return;
            Save(shown, options.dir, QStringLiteral("acilisreklam.png"));
            shown->onCloseClicked();
        };
        // A page still loading is shot on its first pageLoaded, and the connection is removed
        // after that one call. A page already loaded is shot at once.
        if (window->isLoading())
            QObject::connect(window, &OpeningAdvertisementDialog::pageLoaded, window, shoot, Qt::SingleShotConnection);
        else
            shoot();
    });

    auto* tour = new Tour(&form, options);
    // SingleShotConnection lets the tour start only on the first homeContentLoaded.
    QObject::connect(&form, &MainWindow::homeContentLoaded, tour, [tour, loginWatch, options, &form] {
        // The tour runs once, after the start-up's load.
        if (QTimer* watch = *loginWatch)
            watch->deleteLater();
        // With --quit-after-login, only the main window is shot and the program exits with 0,
        // whatever Save returned.
        if (options.loginOnly) {
            Save(&form, options.dir, QStringLiteral("main.png"));
            QCoreApplication::exit(0);
            return;
        }
        tour->start();
    }, Qt::SingleShotConnection);
}
