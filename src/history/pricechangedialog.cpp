#include "history/pricechangedialog.h"

#include "history/ordertotals.h"
#include "platform/format/formatfloat.h"
#include "platform/widgets/moneyedit.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kAmountFormat = QStringLiteral(",0.00 TL;-,0.00 TL");
constexpr double kMostRate = 100;

} // namespace

PriceChangeDialog::PriceChangeDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fiyatdegistir"));
    setWindowTitle(QStringLiteral("Fiyat Değiştir"));
    _fiyat = new MoneyEdit(this);
    _fiyat->setObjectName(QStringLiteral("_fiyat"));
    _iskonto = new MoneyEdit(this);
    _iskonto->setObjectName(QStringLiteral("_iskonto"));
    _iskonto->setMaximum(kMostRate);
    for (MoneyEdit* box : {_fiyat, _iskonto}) {
        box->setDisplayFormat(kAmountFormat);
        box->installEventFilter(this);
    }
    LBLNET = new QLabel(this);
    LBLNET->setObjectName(QStringLiteral("LBLNET"));
    LABELKDV = new QLabel(this);
    LABELKDV->setObjectName(QStringLiteral("LABELKDV"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Fiyat:"), _fiyat);
    form->addRow(QStringLiteral("İndirim Oranı %:"), _iskonto);
    form->addRow(QStringLiteral("Net Fiyat:"), LBLNET);
    form->addRow(QStringLiteral("KDV Dahil Fiyat:"), LABELKDV);

    Degistir = new QPushButton(QStringLiteral("Değiştir"), this);
    Degistir->setObjectName(QStringLiteral("Degistir"));
    Vazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    Vazgec->setObjectName(QStringLiteral("Vazgec"));
    connect(Degistir, &QPushButton::clicked, this, &QDialog::accept);
    connect(Vazgec, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Degistir);
    buttons->addWidget(Vazgec);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(buttons);
}

void PriceChangeDialog::setValues(double fiyat, double iskonto, double kdv)
{
    _fiyat->setValue(fiyat);
    _iskonto->setValue(iskonto);
    m_vatRate = kdv;
}

double PriceChangeDialog::fiyat() const
{
    return _fiyat->value();
}

double PriceChangeDialog::iskonto() const
{
    return std::min(_iskonto->value(), kMostRate);
}

void PriceChangeDialog::RecalculatePrice()
{
    const double price = fiyat();
    const double rate = iskonto();
    const double net = rate > 0 ? price - rate * price / 100 : price;
    const Kurus netKurus = ToKurus(net);
    LBLNET->setText(FormatFloat(kGrandTotalFormat, net));
    LABELKDV->setText(FormatFloat(kGrandTotalFormat, FromKurus(netKurus + VatAtRate(netKurus, m_vatRate))));
}

bool PriceChangeDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && (watched == _fiyat || watched == _iskonto))
        RecalculatePrice(); // _fiyatKeyUp, _iskontoKeyUp
    return QDialog::eventFilter(watched, event);
}
