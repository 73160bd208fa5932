// The card payment receipt of a collection, saved as a PDF and opened.
#include "historyfixture.h"

#include "history/collectiondetaildialog.h"
#include "platform/os/folders.h"
#include "platform/os/shellopen.h"
#include "support/pdfs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Adds a collection answer and a card payment sequence number to the history script. Documents and
// shell open requests are sent to places the test owns.
class ReceiptTest : public HistoryFixture {
protected:
    void script() override
    {
        // The base answers come first, and the two answers added here come after them.
        HistoryFixture::script();
        answer("Tahsilat", makeTable({{"Tarih", FieldType::WideString}, {"Tutar", FieldType::Double}}, {{"01.01.2025", 30.0}}));
        // The sequence number 1234 names the receipt file sanalposodeme1234.pdf and is the
        // argument of the PDF request.
        answer("SanalposSiranoVer", "1234");
    }
    void opened() override
    {
        // Documents go under a temporary folder, which is removed when the fixture object is
        // destroyed.
        folders::SetBaseFolder(base.path());
        // Records each open request instead of passing it on, and returns true for each one.
        shellopen::SetHandler([this](const shellopen::ShellRequest& request) {
            openedFiles << request.target;
            return true;
        });
    }
    void TearDown() override
    {
        // Resets the handler and the base folder before the fixture's own teardown, so no later
        // test inherits them.
        shellopen::SetHandler({});
        folders::SetBaseFolder({});
        HistoryFixture::TearDown();
    }

    // Opens the collection window, presses "PDF Al" when there is one, closes.
    bool pressPdf()
    {
        // Stays false if the collection window never opens or has no visible PDF button.
        bool shown = false;
        testsupport::ModalWatcher watcher([&](QWidget* modal) {
            if (auto* collection = qobject_cast<CollectionDetailDialog*>(modal)) {
                shown = collection->pdfButton->isVisible();
                if (shown) {
                    collection->pdfButton->click();
                    // Waits for the PDF fetch that the click started before the window is closed.
                    testsupport::WaitWhileBusy(collection->pdfButton);
                }
                collection->close();
            }
        });
        // Opens the detail for collection 12, which the watcher then handles.
        ShowCollectionDetail(window->session(), window.get(), 12);
        testsupport::WaitWhileBusy(window.get());
        return shown;
    }

    QString receiptFile() const { return QDir(folders::DocumentsFolder()).filePath("sanalposodeme1234.pdf"); }

    QTemporaryDir base;
    QStringList openedFiles;
};

} // namespace

TEST_F(ReceiptTest, SavedInDocumentsOpenedAndReplacedByTheNextOne)
{
    const QByteArray first = OneLinePdf("Makbuz 1234");
    server.setDefault("SAnalPosPdfVer", testsupport::ScriptedAnswer::Json(PdfAnswer(first, first.size())));
    ASSERT_TRUE(pressPdf());
    ASSERT_TRUE(QFile::exists(receiptFile()));
    ASSERT_EQ(openedFiles.size(), 1);
    EXPECT_TRUE(openedFiles.first().endsWith("/Documents/sanalposodeme1234.pdf"));
    // The only argument is the sequence number from SanalposSiranoVer.
    EXPECT_EQ(sent("SAnalPosPdfVer")[0], (QJsonArray{1234}));
    // A real PDF.
    QProcess pdfinfo;
    // Needs pdfinfo on the PATH; on a nonzero exit, its error output is printed with the failure.
    pdfinfo.start("pdfinfo", {receiptFile()});
    ASSERT_TRUE(pdfinfo.waitForFinished(30000));
    EXPECT_EQ(pdfinfo.exitCode(), 0) << pdfinfo.readAllStandardError().toStdString();
    EXPECT_TRUE(pdfinfo.readAllStandardOutput().contains("Pages:"));

    const QByteArray second = OneLinePdf("Makbuz 1234, yeniden");
    server.setDefault("SAnalPosPdfVer", testsupport::ScriptedAnswer::Json(PdfAnswer(second, second.size())));
    pressPdf();
    QFile saved(receiptFile());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The second receipt overwrites the first at the same path, and its bytes are read back
    // exactly.
    EXPECT_EQ(saved.readAll(), second);
    EXPECT_EQ(openedFiles.size(), 2);
}

TEST_F(ReceiptTest, ATransferShorterThanAnnouncedLeavesNoFileAndOpensNothing)
{
    const QByteArray pdf = OneLinePdf("Makbuz");
    server.setDefault("SAnalPosPdfVer", testsupport::ScriptedAnswer::Json(PdfAnswer(pdf, pdf.size())));
    pressPdf();
    ASSERT_TRUE(QFile::exists(receiptFile()));
    openedFiles.clear();

    // Sends half the bytes while announcing the full size. The earlier file must then be gone,
    // nothing opened and no message shown.
    server.setDefault("SAnalPosPdfVer", testsupport::ScriptedAnswer::Json(PdfAnswer(pdf.left(pdf.size() / 2), pdf.size())));
    pressPdf();
    EXPECT_FALSE(QFile::exists(receiptFile()));
    EXPECT_TRUE(openedFiles.isEmpty());
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ReceiptTest, ACollectionWithoutReceiptShowsNoPdfButton)
{
    // A sequence number of 0 hides the PDF button, so no PDF request goes out.
    answer("SanalposSiranoVer", "0");
    EXPECT_FALSE(pressPdf());
    EXPECT_TRUE(server.requests("SAnalPosPdfVer").empty());
}
