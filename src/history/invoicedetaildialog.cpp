/*
 * Shows one invoice: its lines in a grid, and under the grid two panels of labels. One panel holds
 * the document's data, read off the lines; the other holds the totals, read off a second data set.
 * ShowInvoiceDetail fetches both tables in one run off the main thread and, on success, builds the
 * dialog and runs it modally. showInvoice loads both data sets and then calls fitColumns, which
 * fits the grid and fills the labels through showInvoiceInfo. The labels are found by object name,
 * so the names given in the constructor and those used in showInvoiceInfo must match.
 */
#include "history/invoicedetaildialog.h"

#include "frame/busycall.h"
#include "frame/datasetutils.h"
#include "platform/dataset/clientdataset.h"
#include "platform/format/formatfloat.h"
#include "platform/grid/gridstyle.h"
#include "server/servermethodsclient.h"
#include "server/session.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr auto kShown = ColumnVisibility::Shown;
constexpr auto kOffered = ColumnVisibility::HiddenOffered;
constexpr auto kHidden = ColumnVisibility::HiddenNotOffered;

// Each row gives the server's field name, the column caption and its visibility. "Açıklama" is the
// caption of both STOKADI and SATIRACIKLMASI, so columns are told apart by field, not by caption.
const ColumnRow kInvoiceLines[] = {
    {"OEMNO", "Oem No", kShown},
    {"STOKADI", "Açıklama", kShown},
    {"FINISHKOD", "Finish Kod", kShown},
    {"MARKA", "Marka", kShown},
    {"MODEL", "Model", kShown},
    {"ANAGRUP", "Ana Grup", kShown},
    {"OZELKOD", "Özel Kod", kOffered},
    {"BIRIM", "Birim", kShown},
    {"BARKOD", "Barkod", kOffered},
    {"STOKHAR_HAREKETTARIHI", "Tarih", kOffered},
    {"STOKHAR_HAREKETTIPI2", "Türü", kOffered},
    {"EVRAKNO", "Evrak No", kOffered},
    {"STOKHAR_MIKTAR", "Miktar", kShown},
    {"STOKHAR_TLBIRIMFIYATI", "Birim Fiyat", kShown},
    {"STOKHAR_TLVERGI", "Vergi", kOffered},
    {"STOKHAR_TLTUTAR", "Tutar", kShown},
    {"STOKHAR_INDIRIM1", "%İnd1 ", kShown},
    {"STOKHAR_INDIRIM2", "%İnd2", kShown},
    {"STOKHAR_INDIRIM3", "%İnd3", kHidden},
    {"STOKHAR_INDIRIM4", "%İnd4", kHidden},
    {"STOKHAR_INDIRIM5", "%İnd5", kHidden},
    {"STOKHAR_INDIRIM6", "%İnd6", kHidden},
    {"STOKHAR_INDIRIM7", "%İnd7", kHidden},
    {"STOKHAR_INDIRIM8", "%İnd8", kHidden},
    {"STOKHAR_DOVIZBIRIMFIYATI", "Döviz Birim Fiyat", kHidden},
    {"STOKHAR_DOVIZVERGI", "Döviz Vergi", kHidden},
    {"STOKHAR_DOVIZTUTAR", "Döviz Tutar", kHidden},
    {"IRSALIYEEVRAKNO", "İrsaliye No", kOffered},
    {"STOKHAR_IRSTARIHI", "İrsaliye Tarihi", kOffered},
    {"KDV", "Kdv", kShown},
    {"STOKHAR_PARTI", "Parti", kHidden},
    {"STOKHAR_BEDEN", "Beden", kHidden},
    {"STOKHAR_RENK", "Renk", kHidden},
    {"SATIRACIKLMASI", "Açıklama", kOffered},
    {"STOKHAR_TOPLAMINDIRIM", "İndirim Tutarı", kShown},
    {"STOKHAR_MASRAF1", "%Masraf1", kHidden},
    {"STOKHAR_MASRAF2", "%Masraf2", kHidden},
    {"STOKHAR_TOPLAMMASRAF", "Masraf Toplamı", kShown},
    {"STOKHAR_DOVIZTOPLAMINDIRIM", "Döviz İndirim Tutar", kHidden},
    {"STOKHAR_DOVIZTOPLAMMASRAF", "Döviz Masraf Tutarı", kHidden},
    {"STOKHAR_SAAT", "Saat", kOffered},
    {"STOKHAR_NETTLBIRIMFIYATI", "Net Birim Fiyat", kShown},
    {"STOKHAR_NETDOVIZBIRIMFIYATI", "Net Döviz Birim Fiyat", kHidden},
    {"STOKHAR_NETTLTUTAR", "Net Tutar", kShown},
    {"STOKHAR_NETDOVIZTUTAR", "Net Döviz Tutar", kHidden},
    {"STOKHAR_KURTL", "KurTL", kHidden},
    {"STOKHAR_VADE", "Vade(Gün)", kOffered},
    {"SIPARISTIPI", "", kHidden},
    {"SIPARISEVRAKNO", "Sipariş EvrakNo", kOffered},
    {"SIPARISTARIHI", "Sipariş Tarihi", kOffered},
    {"IRSALIYETIPINO", "", kHidden},
    {"IRSALIYETIP2", "İrsaliye Tipi", kOffered},
    {"STOKCARIKOD", "", kHidden},
    {"SUBE_NO", "", kHidden},
    {"STOKHAR_CARINO", "", kHidden},
    {"KUR_KURSIMGE", "", kHidden},
    {"SATICIADI", "Satıcısı", kHidden},
    {"URETICIKODU", "", kHidden},
    {"DPKOD", "", kHidden},
    {"ENADI", "", kHidden},
    {"PKOD", "", kHidden},
    {"BELGENO", "", kHidden},
    {"IDNO", "", kHidden},
};

// Display text of field `name` in the current row. It is an empty string when the field is absent
// or no row is current. The column index is looked up again by name for displayText.
QString TextOf(const ClientDataSet& ds, const char* name)
{
    const Field* field = ds.findField(QString::fromLatin1(name));
    return field && ds.currentRow() >= 0 ? ds.displayText(ds.currentRow(), ds.fieldIndex(QString::fromLatin1(name)))
                                         : QString();
}

// Money text of field `name`. An absent field or no current row formats 0.0 with kMoneyFormat, so
// the label shows zero rather than staying blank.
QString MoneyOf(const ClientDataSet& ds, const char* name)
{
    const Field* field = ds.findField(QString::fromLatin1(name));
    return FormatFloat(QString::fromLatin1(kMoneyFormat), field && ds.currentRow() >= 0 ? field->asFloat() : 0.0);
}

// An empty label carrying an object name, so showInvoiceInfo can find it later through findChild.
QLabel* ValueLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

InvoiceDetailDialog::InvoiceDetailDialog(Session& session, QWidget* parent)
    : GridWindow(session, QStringLiteral("invoiceDetailDialog"), QStringLiteral("Evrak Ayrıntısı"), parent)
{
    // A second data set, owned by the dialog, that holds the totals the server sends. It is not
    // tied to the grid here.
    m_footer = new ClientDataSet(this);
    m_footer->setObjectName(QStringLiteral("footer"));
    GridOptions options;
    options.showFooter = true;
    // Footer summaries: a count over OEMNO gives the number of lines, and a sum over
    // STOKHAR_MIKTAR gives the total quantity.
    setUpGrid(QStringLiteral("invoiceLinesGrid"), QStringLiteral("fatura"), MakeColumnTable(kInvoiceLines), options,
              {{QStringLiteral("OEMNO"), FooterSummary::Kind::Count},
               {QStringLiteral("STOKHAR_MIKTAR"), FooterSummary::Kind::Sum}});
    grid()->applyGridStyle(GridStyle::skin(QStringLiteral("VS2010")));

    auto* below = new QWidget(this);
    auto* row = new QHBoxLayout(below);
    row->setContentsMargins(0, 0, 0, 0);
    auto* info = new QGroupBox(QStringLiteral("Evrak Bilgileri"), below);
    auto* infoForm = new QFormLayout(info);
    // Pairs of caption and label object name. Each name must match a name set in showInvoiceInfo,
    // or that label stays empty.
    const std::pair<const char*, const char*> infoRows[] = {
        {"Tarih:", "_tarih"}, {"Evrak Cinsi:", "_evrakcinsi"}, {"Temsilci:", "_saticiadi"},
        {"Evrak No:", "_evrakno"}, {"Vade (Gün):", "_vadegun"}};
    for (const auto& [caption, name] : infoRows)
        infoForm->addRow(QString::fromUtf8(caption), ValueLabel(name, info));
    auto* totals = new QGroupBox(QStringLiteral("Tutar"), below);
    auto* totalsForm = new QFormLayout(totals);
    const std::pair<const char*, const char*> totalRows[] = {
        {"Toplam:", "totalLabel"}, {"İndirim Toplam:", "discountLabel"}, {"Ara Toplam:", "subtotalLabel"},
        {"Vergi:", "vatAmountLabel"}, {"Genel Toplam:", "grandTotalLabel"}};
    for (const auto& [caption, name] : totalRows) {
        QLabel* value = ValueLabel(name, totals);
        // Right-aligned so the amounts line up under one another.
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totalsForm->addRow(QString::fromUtf8(caption), value);
    }
    // findChild returns a label here only because the loop above created one with this name. The
    // label gets the dynamic property role=grandTotal.
    totals->findChild<QLabel*>(QStringLiteral("grandTotalLabel"))->setProperty("role", QStringLiteral("grandTotal"));
    // Stretch factor 1 gives the info panel the spare width, while the totals panel keeps its own
    // size.
    row->addWidget(info, 1);
    row->addWidget(totals);
    addBelowGrid(below);
}

void InvoiceDetailDialog::showInvoice(DataTable lines, DataTable totals)
{
    // Both data sets are filled before fitColumns, because the labels it fills read from both.
    FillDataSet(*dataSet(), std::move(lines));
    FillDataSet(*m_footer, std::move(totals));
    fitColumns();
}

void InvoiceDetailDialog::fitColumns()
{
    grid()->bestFit();
    showInvoiceInfo();
}

void InvoiceDetailDialog::showInvoiceInfo()
{
    auto set = [this](const char* name, const QString& text) {
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name)))
            label->setText(text);
    };
    // The totals are read from the first row of m_footer.
    m_footer->first();
    set("totalLabel", MoneyOf(*m_footer, "TOPLAM"));
    set("discountLabel", MoneyOf(*m_footer, "TOPLAMINDIRIM"));
    set("subtotalLabel", MoneyOf(*m_footer, "MATRAH"));
    set("grandTotalLabel", MoneyOf(*m_footer, "KDVDAHIL"));
    set("vatAmountLabel", MoneyOf(*m_footer, "KDVTUTAR"));
    // The document's data is the same on every line.
    ClientDataSet& lines = *dataSet();
    // Moves to the first line only when no row is current, so a line that is already current is
    // kept. With no lines, TextOf leaves every document label empty.
    if (lines.recordCount() > 0 && lines.currentRow() < 0)
        lines.first();
    set("_tarih", TextOf(lines, "STOKHAR_HAREKETTARIHI"));
    set("_evrakcinsi", TextOf(lines, "STOKHAR_HAREKETTIPI2"));
    set("_saticiadi", TextOf(lines, "SATICIADI"));
    set("_evrakno", TextOf(lines, "EVRAKNO"));
    set("_vadegun", TextOf(lines, "STOKHAR_VADE"));
    // Resized only after every label holds its text.
    sizeToScreen(80, 150);
    SetFloatDisplayFormats(lines);
}

void ShowInvoiceDetail(Session& session, QWidget* starter, int idno)
{
    // Read on the main thread before the call starts, so the worker lambda carries a plain number
    // instead of touching the session.
    const qint32 carino = session.loginRecord().CARINO();
    CallServerFrom(
        starter, CallTarget::CloneOf(session), {},
        [carino, idno](ServerMethodsClient& proxy) {
            DataTable lines = proxy.FaturaGetir(carino, idno);
            // The lines are asked for by customer and document, the totals by document alone, both
            // on the same proxy.
            return std::pair{std::move(lines), proxy.FaturaAltGetir(idno)};
        },
        [&session, starter](CallResult<std::pair<DataTable, DataTable>> invoice) {
            // Unlike the collection window, no window opens when the tables could not be had.
            if (!invoice)
                return;
            // Built on the stack and run modally. It is destroyed when the lambda returns.
            InvoiceDetailDialog window(session, starter->window());
            window.showInvoice(std::move(invoice->first), std::move(invoice->second));
            window.exec();
        });
}
