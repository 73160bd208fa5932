// The customer window's PDF reports: the date dialog, what is asked of the
// server, where the document goes; and the reference server's documents.
#include "platform/dataset/clientdataset.h"
#include "platform/grid/datagrid.h"
#include "platform/os/folders.h"
#include "platform/os/shellopen.h"
#include "platform/os/waits.h"
#include "sales/customerreports.h"
#include "sales/customerchoicedialog.h"
#include "sales/daterangedialog.h"
#include "server/servermethodsclient.h"
#include "server/session.h"
#include "support/modalwatcher.h"
#include "support/pdfs.h"
#include "support/referencelogin.h"
#include "support/scriptedwindow.h"
#include "support/workers.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// What a tool of poppler makes of a PDF file: its output, empty on failure.
QString Poppler(const char* tool, const QStringList& arguments)
{
    // Runs the tool by name and waits up to 30 seconds; a timeout, a failed start or a nonzero
    // exit code all give an empty string, so the callers' contains checks fail instead of reading
    // partial output.
    QProcess process;
    process.start(QString::fromLatin1(tool), arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Points the program's base folder at a fresh temporary directory and records what would be opened
// in the shell instead of opening it; the destructor restores both settings.
class DocumentsFolder {
public:
    DocumentsFolder()
    {
        folders::SetBaseFolder(m_base.path());
        shellopen::SetHandler([this](const shellopen::ShellRequest& request) {
            opened << request.target;
            // Returning true makes every open request look successful to the caller.
            return true;
        });
    }
    ~DocumentsFolder()
    {
        // The destructor body runs before m_base is destroyed, so the base folder is reset while
        // the temporary directory still exists.
        shellopen::SetHandler({});
        folders::SetBaseFolder({});
    }
    // The path a report file would have in the documents folder, whether or not that file exists.
    QString file(const QString& name) const { return QDir(folders::DocumentsFolder()).filePath(name); }

    QStringList opened;

private:
    // QTemporaryDir removes the directory and its files when destroyed, so saved reports do not
    // outlive the test.
    QTemporaryDir m_base;
};

class CustomerReportsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A waits handler that does nothing is installed for the test; TearDown clears it.
        waits::SetHandler([](int) {});
        // Row 0 has CARINO 100 and row 1 has CARINO 0; tests focus one or the other to get a
        // customer or none, and both rows carry the same SATICISI.
        server.setDefault("CariAra", testsupport::ScriptedAnswer::Json(ResultOf(makeTable(
                                         {{"CARINO", FieldType::Int32}, {"CARIKOD", FieldType::WideString},
                                          {"CARIADI", FieldType::WideString}, {"SATICISI", FieldType::WideString}},
                                         {{100, "120.0100", "Işık Oto", "Murat Erdem"},
                                          {0, "120.0000", "Merkez", "Murat Erdem"}}))));
        // Every report request is answered with this one-line PDF unless a test sets another
        // answer.
        answerPdf(OneLinePdf("rapor"));
        session.connection().setHostName(QStringLiteral("127.0.0.1"));
        session.connection().setPort(QString::number(server.port()));
        session.loginRecord().setADI(QStringLiteral("SATICI"));
        session.loginRecord().setMusteriTipi(1);
        // CARINO 99 and Sirano 5 in the login record show up as request parameters below, which
        // tells them apart from the row's 100.
        session.loginRecord().setCARINO(99);
        session.loginRecord().setSirano(5);
        window = std::make_unique<CustomerChoiceDialog>(session);
        window->show();
        // The list is filled and settled here so both rows exist before any test focuses one.
        window->onListAllClicked();
        settle();
    }
    void settle() { ASSERT_TRUE(testsupport::WaitUntil([this] { return !window->isBusy(); })); }
    void TearDown() override
    {
        window.reset();
        waits::SetHandler({});
    }

    // The announced size defaults to the real byte count; announcing more bytes than are sent
    // makes a transfer that stops short.
    void answerPdf(const QByteArray& pdf, qint64 announced = -1)
    {
        server.setDefault("RaporGetir",
                          testsupport::ScriptedAnswer::Json(PdfAnswer(pdf, announced < 0 ? pdf.size() : announced)));
    }
    void focus(int row) { window->customerGrid->focusRow(row); }

    // Runs a report entry, answering the date dialog with these dates; the
    // number of dialogs that opened.
    int run(void (CustomerChoiceDialog::*entry)(), QDate first, QDate second = {})
    {
        // Each date dialog that opens is answered: the first date is set, the second only when
        // valid, then choose is clicked; the return is 0 when the entry opens no dialog.
        int dialogs = 0;
        testsupport::ModalWatcher watcher([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<DateRangeDialog*>(modal)) {
                ++dialogs;
                // The dialog is in single-date mode when its last date field would not be visible
                // inside it.
                singleDate = !dialog->lastDate->isVisibleTo(dialog);
                dialog->firstDate->setDate(first);
                if (second.isValid())
                    dialog->lastDate->setDate(second);
                dialog->chooseButton->click();
            }
        });
        (window.get()->*entry)();
        settle();
        return dialogs;
    }

    // Parameters of the latest RaporGetir request, read from the "_parameters" array of its JSON
    // body.
    QJsonArray lastReportRequest() const
    {
        return QJsonDocument::fromJson(QByteArray::fromStdString(server.requests("RaporGetir").back().body))
            .object()
            .value("_parameters")
            .toArray();
    }

    testsupport::RecordingServer server;
    ScriptedMessages messages;
    Session session;
    std::unique_ptr<CustomerChoiceDialog> window;
    DocumentsFolder documents;
    // Set by run from the last date dialog it answered.
    bool singleDate = false;
};

} // namespace

TEST(PdfReportFileName, CodePlusCustomer)
{
    // Every case matches "rapor" followed by the sum of code and customer number: 6 + 1234 = 1240,
    // 6 + 0 = 6, and both 7 + 99 and 6 + 100 give 106.
    EXPECT_EQ(PdfReportFileName(6, 1234), "rapor1240.pdf");
    EXPECT_EQ(PdfReportFileName(6, 0), "rapor6.pdf");
    EXPECT_EQ(PdfReportFileName(7, 99), "rapor106.pdf");
    EXPECT_EQ(PdfReportFileName(6, 100), "rapor106.pdf");
}

TEST_F(CustomerReportsTest, EachEntryAsksItsDatesAndSendsItsRequest)
{
    const QDate d1(2026, 11, 1), d2(2026, 11, 30);
    // The day numbers are sent as the last two parameters of each request.
    const double n1 = OleDayNumber(d1), n2 = OleDayNumber(d2);
    focus(0);
    EXPECT_EQ(run(&CustomerChoiceDialog::onCustomerSummaryTriggered, d1), 1);
    EXPECT_TRUE(singleDate);
    // The summary sends code 6 twice, Sirano 5, the focused row's CARINO 100, the row's SATICISI
    // value and its single date twice.
    EXPECT_EQ(lastReportRequest(), (QJsonArray{6, 6, 5, 100, "Murat Erdem", n1, n1}));

    EXPECT_EQ(run(&CustomerChoiceDialog::onPurchasesAndSalesTriggered, d1, d2), 1);
    EXPECT_FALSE(singleDate);
    // The login record's customer, not the row's.
    EXPECT_EQ(lastReportRequest(), (QJsonArray{7, 7, 5, 99, "Murat Erdem", n1, n2}));

    EXPECT_EQ(run(&CustomerChoiceDialog::onReceivablesDueTriggered, d2), 1);
    // Receivables send customer number 0 and the login record's ADI, with the one date twice.
    EXPECT_EQ(lastReportRequest(), (QJsonArray{6, 6, 5, 0, "SATICI", n2, n2}));
    session.loginRecord().setMusteriTipi(2);
    run(&CustomerChoiceDialog::onReceivablesDueTriggered, d2);
    // With MusteriTipi 2 the fifth parameter becomes "." instead of the name.
    EXPECT_EQ(lastReportRequest().at(4).toString(), ".");
    // Code 6 plus customer 0 gives rapor6.pdf.
    EXPECT_TRUE(QFile::exists(documents.file("rapor6.pdf")));

    // A row without a customer number asks nothing.
    focus(1);
    const size_t asked = server.requests("RaporGetir").size();
    // Row 1 has CARINO 0, so neither per-customer report opens a dialog or sends a request.
    EXPECT_EQ(run(&CustomerChoiceDialog::onCustomerSummaryTriggered, d1), 0);
    EXPECT_EQ(run(&CustomerChoiceDialog::onPurchasesAndSalesTriggered, d1, d2), 0);
    EXPECT_EQ(server.requests("RaporGetir").size(), asked);
}

TEST_F(CustomerReportsTest, EqualSumsShareTheFileTheLaterReplacingTheEarlier)
{
    focus(0);
    const QByteArray table = OneLinePdf("Alış satış tablosu");
    answerPdf(table);
    run(&CustomerChoiceDialog::onPurchasesAndSalesTriggered, QDate(2026, 1, 1), QDate(2026, 12, 1));
    // Customer 99 from the login record with code 7 gives 106, the same as the summary's 6 + 100
    // below.
    const QString file = documents.file("rapor106.pdf");
    ASSERT_TRUE(QFile::exists(file));
    ASSERT_EQ(documents.opened.size(), 1);
    EXPECT_TRUE(documents.opened.first().endsWith("/rapor106.pdf"));

    const QByteArray summary = OneLinePdf("Cari özeti, yüz numaralı cari");
    answerPdf(summary);
    run(&CustomerChoiceDialog::onCustomerSummaryTriggered, QDate(2026, 12, 1));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The later summary has replaced the purchases table in the same file, and it is opened a
    // second time.
    EXPECT_EQ(saved.readAll(), summary);
    EXPECT_EQ(documents.opened.size(), 2);
}

TEST_F(CustomerReportsTest, ATransferThatStopsShortLeavesNoFileAndOpensNothing)
{
    focus(0);
    const QByteArray pdf = OneLinePdf("Cari özeti");
    // Only half the bytes are sent while the full size is announced.
    answerPdf(pdf.left(pdf.size() / 2), pdf.size());
    run(&CustomerChoiceDialog::onCustomerSummaryTriggered, QDate(2026, 12, 1));
    EXPECT_FALSE(QFile::exists(documents.file("rapor106.pdf")));
    EXPECT_TRUE(documents.opened.isEmpty());
    // A short transfer leaves no file, opens nothing and shows no message.
    EXPECT_EQ(messages.count(), 0);

    // No document at all (size 0) likewise.
    answerPdf({}, 0);
    run(&CustomerChoiceDialog::onCustomerSummaryTriggered, QDate(2026, 12, 1));
    EXPECT_FALSE(QFile::exists(documents.file("rapor106.pdf")));
}

// The reference server draws each report from the customer's data.
TEST(ReferenceReports, EachIsAPdfWithTheCustomersName)
{
    waits::SetHandler([](int) {});
    testsupport::ReferenceServer reference;
    DocumentsFolder documents;
    Session session;
    session.connection().setHostName(QStringLiteral("127.0.0.1"));
    session.connection().setPort(QString::number(reference.port()));
    // Logs in to the reference server so the report calls carry that salesperson's login record.
    testsupport::LogIn(session, reference, QStringLiteral("SATICI2"));
    QString name;
    {
        ServerMethodsClient proxy(session.connection());
        // Customer 3's name is fetched so each report can be checked for it; the proxy lives in
        // the inner block and is gone before the connection is closed.
        const auto customer = proxy.MobilCariBilgisiGetir(3, QString());
        ASSERT_TRUE(customer);
        name = customer->CARIADI();
    }
    session.connection().close();
    const QDate today = QDate::currentDate();
    struct Case {
        PdfReportRequest request;
        QString title;
    } cases[] = {
        {{6, 3, QStringLiteral("Murat Erdem"), today, today}, QStringLiteral("Cari Özeti")},
        {{7, 3, QStringLiteral("Murat Erdem"), today.addYears(-1), today}, QStringLiteral("Cari Alış Satış Tablosu")},
        {{6, 0, QStringLiteral("."), today, today}, QStringLiteral("Cari Toplu Alacak Vadeleri")},
    };
    // The report as the window fetches it, off the main thread.
    QWidget starter;
    auto fetch = [&](const PdfReportRequest& request) {
        std::optional<QString> saved;
        // FetchPdfReport is expected to start the fetch and later pass the saved path to the
        // callback; fetch waits for that callback and gives an empty string if it never comes.
        EXPECT_TRUE(FetchPdfReport(session, &starter, request, [&](const QString& path) { saved = path; }));
        EXPECT_TRUE(testsupport::WaitUntil([&] { return saved.has_value(); }));
        return saved.value_or(QString());
    };
    QStringList texts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const QString saved = fetch(c.request);
        ASSERT_FALSE(saved.isEmpty());
        // pdfinfo must report at least one page.
        EXPECT_TRUE(Poppler("pdfinfo", {saved}).contains(QRegularExpression("Pages:\\s+[1-9]")));
        const QString text = Poppler("pdftotext", {saved, "-"});
        EXPECT_TRUE(text.contains(c.title)) << text.left(300).toStdString();
        // A report with customer number 0 is not tied to one customer, so only the others must
        // contain the name.
        EXPECT_TRUE(text.contains(name) || c.request.carino == 0) << text.left(300).toStdString();
        texts << text;
    }
    // Three different documents.
    EXPECT_NE(texts[0], texts[1]);
    EXPECT_NE(texts[0], texts[2]);
    // An unknown code gives no document.
    EXPECT_TRUE(fetch({99, 3, ".", today, today}).isEmpty());
    waits::SetHandler({});
}
