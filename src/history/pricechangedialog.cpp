/*
 * A dialog for editing a price and a discount rate that shows the net price and the VAT-inclusive
 * price live. The caller seeds it with setValues, which also stores the VAT rate, and reads fiyat
 * and iskonto after accept. A key release in either box triggers recalculatePrice, which reads
 * both boxes back through the same getters the caller uses.
 */
#include "history/pricechangedialog.h"

#include "history/changebuttons.h"
#include "history/ordertotals.h"
#include "platform/format/formatfloat.h"
#include "platform/widgets/moneyedit.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kAmountFormat = QStringLiteral(",0.00 TL;-,0.00 TL");
// The highest discount rate, used both as the box's maximum and as a clamp when the rate is read.
constexpr double kMostRate = 100;

} // namespace

PriceChangeDialog::PriceChangeDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("priceChangeDialog"));
    setWindowTitle(QStringLiteral("Fiyat Değiştir"));
    priceBox = new MoneyEdit(this);
    priceBox->setObjectName(QStringLiteral("priceBox"));
    discountBox = new MoneyEdit(this);
    discountBox->setObjectName(QStringLiteral("discountBox"));
    discountBox->setMaximum(kMostRate);
    for (MoneyEdit* box : {priceBox, discountBox}) {
        box->setDisplayFormat(kAmountFormat);
        // The filter routes key releases in either box to recalculatePrice.
        box->installEventFilter(this);
    }
    netLabel = new QLabel(this);
    netLabel->setObjectName(QStringLiteral("netLabel"));
    vatLabel = new QLabel(this);
    vatLabel->setObjectName(QStringLiteral("vatLabel"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Fiyat:"), priceBox);
    form->addRow(QStringLiteral("İndirim Oranı %:"), discountBox);
    form->addRow(QStringLiteral("Net Fiyat:"), netLabel);
    form->addRow(QStringLiteral("KDV Dahil Fiyat:"), vatLabel);

    const ChangeButtons buttons = MakeChangeButtons(this);
    changeButton = buttons.change;
    cancelButton = buttons.cancel;
    connect(changeButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(buttons.row);
}

void PriceChangeDialog::setValues(double fiyat, double iskonto, double kdv)
{
    priceBox->setValue(fiyat);
    discountBox->setValue(iskonto);
    // The VAT rate has no input of its own; it stays 0 unless setValues sets it.
    m_vatRate = kdv;
}

double PriceChangeDialog::fiyat() const
{
    return priceBox->value();
}

double PriceChangeDialog::iskonto() const
{
    // Clamped again here, so no rate above 100 reaches the caller or the net price.
    return std::min(discountBox->value(), kMostRate);
}

void PriceChangeDialog::recalculatePrice()
{
    const double price = fiyat();
    const double rate = iskonto();
    // Example: price 200 at rate 15 gives 200 - 30 = 170; any rate of 0 or less leaves the price
    // as it is.
    const double net = rate > 0 ? price - rate * price / 100 : price;
    // VAT is worked out in whole kuruş on the net price, so the inclusive price is the rounded net
    // plus VAT on that rounded amount.
    const Kurus netKurus = ToKurus(net);
    netLabel->setText(FormatFloat(kGrandTotalFormat, net));
    vatLabel->setText(FormatFloat(kGrandTotalFormat, FromKurus(netKurus + VatAtRate(netKurus, m_vatRate))));
}

bool PriceChangeDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && (watched == priceBox || watched == discountBox))
        recalculatePrice(); // _fiyatKeyUp, _iskontoKeyUp
    return QDialog::eventFilter(watched, event);
}
