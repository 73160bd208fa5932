/*
 * Shows the rows of one collection in a grid window and, for a virtual POS card payment, lets the
 * user fetch its PDF receipt. ShowCollectionDetail fetches the rows and the receipt's sequence
 * number in one server run off the main thread. It then builds the dialog on the stack and runs it
 * modally. showCollection stores that number, which both decides whether "PDF Al" shows and names
 * the file onPdfClicked fetches.
 */
#include "history/collectiondetaildialog.h"

#include "frame/busycall.h"
#include "frame/datasetutils.h"
#include "frame/documentfiles.h"
#include "platform/dataset/clientdataset.h"
#include "platform/grid/gridstyle.h"
#include "server/servermethodsclient.h"
#include "server/session.h"

#include <QPushButton>

namespace {

constexpr auto kShown = ColumnVisibility::Shown;
constexpr auto kOffered = ColumnVisibility::HiddenOffered;
constexpr auto kHidden = ColumnVisibility::HiddenNotOffered;

// No captions: the headers show the server's field names.
const ColumnRow kCollection[] = {
    {"Tarih", "", kShown},       {"Türü", "", kShown},     {"Cins", "", kShown},
    {"EvrakNo", "", kOffered},   {"Vade", "", kShown},     {"Tutar", "", kShown},
    {"Kur", "", kHidden},        {"KurTL", "", kHidden},   {"Açıklama", "", kShown},
    {"Döviz Tutar", "", kHidden}, {"Ref", "", kOffered},   {"Saat", "", kOffered},
};

} // namespace

CollectionDetailDialog::CollectionDetailDialog(Session& session, QWidget* parent)
    : GridWindow(session, QStringLiteral("collectionDetailDialog"), QStringLiteral("Evrak Ayrıntı"), parent)
{
    GridOptions options;
    options.showFooter = true;
    setUpGrid(QStringLiteral("collectionGrid"), QStringLiteral("TAH"), MakeColumnTable(kCollection), options);
    grid()->applyGridStyle(GridStyle::skin(QStringLiteral("VS2010")));
    pdfButton = addButton(QStringLiteral("pdfButton"), QStringLiteral("PDF Al"));
    // Stays hidden until showCollection receives a sequence number above 0.
    pdfButton->hide();
    connect(pdfButton, &QPushButton::clicked, this, &CollectionDetailDialog::onPdfClicked);
    resize(900, 420);
}

void CollectionDetailDialog::showCollection(DataTable rows, int sirano)
{
    {
        // The inner block limits ControlsDisabled to the data swap, so the guard has ended before
        // the formats are set and the button shown.
        ControlsDisabled quiet(*dataSet());
        dataSet()->setData(std::move(rows));
    }
    m_sirano = sirano;
    fitColumns();
    // For example, a sequence number of 0 or -1 keeps the button hidden, and 57 shows it.
    pdfButton->setVisible(m_sirano > 0);
}

void CollectionDetailDialog::fitColumns()
{
    SetFloatDisplayFormats(*dataSet());
}

void CollectionDetailDialog::onPdfClicked()
{
    // Copied so the worker lambda carries the number by value instead of reading the window.
    const int sirano = m_sirano;
    FetchDocument(pdfButton, CallTarget::CloneOf(session()), QStringLiteral("sanalposodeme%1.pdf").arg(sirano),
                  [sirano](ServerMethodsClient& proxy, qint64& length) { return proxy.SAnalPosPdfVer(sirano, length); });
}

void ShowCollectionDetail(Session& session, QWidget* starter, int idno)
{
    CallServerFrom(
        starter, CallTarget::CloneOf(session), {},
        [idno](ServerMethodsClient& proxy) {
            DataTable rows = proxy.Tahsilat(idno);
            const qint32 sirano = proxy.SanalposSiranoVer(idno);
            return std::pair{std::move(rows), sirano};
        },
        [&session, starter](CallResult<std::pair<DataTable, qint32>> collection) {
            // Parented to the starter's top-level window. exec blocks until the dialog closes, and
            // the dialog is destroyed when the lambda returns.
            CollectionDetailDialog window(session, starter->window());
            // On failure the window still opens, empty, with only the number formats applied and
            // "PDF Al" hidden.
            if (collection)
                window.showCollection(std::move(collection->first), collection->second);
            else
                window.fitColumns();
            window.exec();
        });
}
