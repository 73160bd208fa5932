/*
 * Builds the footer below an order's lines as one row: a form of five labels, two text boxes each
 * in its own group, and the totals group. showFooter fills the labels and boxes from a footer
 * record; the totals are filled separately through totals(). The second box joins the order
 * taker's message with an optional salesperson note.
 */
#include "history/orderfooterpanel.h"

#include "history/ordertotals.h"
#include "server/records.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Each box gets its own titled group with stretch 1, so the two boxes share spare width equally;
// Tab moves focus instead of typing a tab.
QPlainTextEdit* TextBox(const QString& name, const QString& title, QWidget* parent, QHBoxLayout* row)
{
    auto* group = new QGroupBox(title, parent);
    auto* box = new QPlainTextEdit(group);
    box->setObjectName(name);
    box->setTabChangesFocus(true);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(box);
    row->addWidget(group, 1);
    return box;
}

} // namespace

OrderFooterPanel::OrderFooterPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("orderFooter"));
    auto* row = new QHBoxLayout(this);
    // The panel adds no margins of its own around the row.
    row->setContentsMargins(0, 0, 0, 0);

    auto* info = new QGroupBox(QStringLiteral("Sipariş Bilgileri"), this);
    auto* form = new QFormLayout(info);
    // Captions pair with the member each label is stored in; names below must keep the same order,
    // and the loop count 5 must match both arrays.
    const std::pair<const char*, QLabel**> labels[] = {
        {"Sipariş Durumu:", &_sipdurun}, {"Teslim Cinsi:", &_teslimcinsi}, {"Kargo Cinsi:", &_kargocinsi},
        {"Kargo:", &_kargo},             {"Veren:", &_veren},
    };
    const char* names[] = {"_sipdurun", "_teslimcinsi", "_kargocinsi", "_kargo", "_veren"};
    for (int i = 0; i < 5; ++i) {
        *labels[i].second = new QLabel(info);
        (*labels[i].second)->setObjectName(QString::fromLatin1(names[i]));
        form->addRow(QString::fromUtf8(labels[i].first), *labels[i].second);
    }
    row->addWidget(info);
    _sizin = TextBox(QStringLiteral("_sizin"), QStringLiteral("Mesajınız:"), this, row);
    _bizim = TextBox(QStringLiteral("_bizim"), QStringLiteral("Siparişi Alanın Notu:"), this, row);
    // The dialog reaches this group through totals() to show the money figures.
    m_totals = new OrderTotalsGroup(this);
    row->addWidget(m_totals);
}

void OrderFooterPanel::showFooter(const TSiparisDipAyrinti& asagi, bool salespersonNote)
{
    _sipdurun->setText(asagi.Durumu());
    _teslimcinsi->setText(asagi.TeslimCinsi());
    _kargocinsi->setText(asagi.KargoCinsi());
    _kargo->setText(asagi.Kargo());
    _veren->setText(asagi.Veren());
    _sizin->setPlainText(asagi.SizinMesaj());
    // An empty taker message adds no line; with only a note the box holds the separator, the
    // caption and the note, and with neither it is empty.
    QStringList bizim;
    if (!asagi.BizimMesaj().isEmpty())
        bizim << asagi.BizimMesaj();
    // A note of only whitespace counts as blank and is left out.
    if (salespersonNote && !asagi.SaticiNotu().trimmed().isEmpty())
        bizim << QStringLiteral("----------------------") << QStringLiteral("Satıcı Notu:") << asagi.SaticiNotu();
    _bizim->setPlainText(bizim.join(QLatin1Char('\n')));
}
