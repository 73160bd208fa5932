/*
 * Shows the rows of one collection or payment document in a modal grid window whose columns come
 * from a fixed local table. LoadCollection fetches the rows and the virtual POS sequence number in
 * one server call. ShowCollectionDetail then applies the float formats and shows "PDF Al" only
 * when that number is positive; the button fetches the receipt by that number.
 */
#include "history/ayrinti_tahsilatu.h"

#include "frame/datasetutils.h"
#include "frame/documentfiles.h"
#include "platform/dataset/clientdataset.h"
#include "platform/grid/gridstyle.h"
#include "server/proxim.h"
#include "server/servercall.h"
#include "server/session.h"

#include <QPushButton>

namespace {

// Shown columns are visible; HiddenOffered columns start hidden but can be switched on in the
// customisation; HiddenNotOffered columns are neither shown nor offered.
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

Tayrinti_tahsilat::Tayrinti_tahsilat(Session& session, QWidget* parent)
    : GridWindow(session, QStringLiteral("ayrinti_tahsilat"), QStringLiteral("Evrak Ayrıntı"), parent)
{
    GridOptions options;
    options.showFooter = true;
    setUpGrid(QStringLiteral("cxGrid1"), QStringLiteral("TAH"), MakeColumnTable(kCollection), options);
    grid()->applyGridStyle(GridStyle::skin(QStringLiteral("VS2010")));
    belgeyaz = addButton(QStringLiteral("belgeyaz"), QStringLiteral("PDF Al"));
    belgeyaz->hide();
    connect(belgeyaz, &QPushButton::clicked, this, &Tayrinti_tahsilat::belgeyazClick);
    resize(900, 420);
}

bool Tayrinti_tahsilat::LoadCollection(int idno)
{
    // The number is reset first, so a failed call leaves 0 and keeps the PDF button hidden.
    m_sirano = 0;
    const CallResult<qint32> sirano = CallServer(CallTarget::MainOf(session()), {}, [&](TServerMethods1Client& proxy) {
        DataTable rows = proxy.Tahsilat(idno);
        const qint32 receipt = proxy.SanalposSiranoVer(idno);
        // Both server requests finish before the data set is touched, and the rows are swapped in
        // while its controls are disabled.
        ControlsDisabled quiet(*dataSet());
        dataSet()->setData(std::move(rows));
        return receipt;
    });
    if (sirano)
        m_sirano = *sirano;
    return sirano.ok();
}

void Tayrinti_tahsilat::EnIyile()
{
    SetFloatDisplayFormats(*dataSet());
}

void Tayrinti_tahsilat::belgeyazClick()
{
    // The file name carries the sequence number, e.g. 47 gives sanalposodeme47.pdf; the same
    // number selects the receipt on the server.
    FetchDocument(CallTarget::MainOf(session()), QStringLiteral("sanalposodeme%1.pdf").arg(m_sirano),
                  [this](TServerMethods1Client& proxy, qint64& length) { return proxy.SAnalPosPdfVer(m_sirano, length); });
}

void ShowCollectionDetail(Session& session, QWidget* parent, int idno)
{
    Tayrinti_tahsilat window(session, parent);
    window.LoadCollection(idno); // the window opens also without its rows
    window.EnIyile();
    // A sequence number of 0, which is also what a failed load leaves, keeps the button hidden.
    window.belgeyaz->setVisible(window.sirano() > 0);
    window.exec();
}
