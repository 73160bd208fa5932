/*
 * Builds the add-to-basket dialog in code and keeps its price boxes in step with the quantity. An
 * opener calls one prepare method, which fills the labels, sets kdvoran, the ind values and
 * _stokno, and fills the boxes. The first show then writes the line total from kdvlifiyat and
 * starts the web picture fetch. Quantity changes and key releases in the money boxes run
 * recalculateLine through ApplyDiscounts. Enter in the quantity box confirms, and the quantity is
 * kept only after CheckQuantity accepts the typed text.
 */
#include "basket/addtobasketdialog.h"

#include "server/discounts.h"
#include "server/quantityrule.h"
#include "platform/dsclient/webget.h"
#include "platform/format/formatfloat.h"
#include "platform/picture/picture.h"
#include "platform/widgets/messagedialog.h"
#include "platform/widgets/moneyedit.h"
#include "platform/widgets/wholenumberbox.h"
#include "server/background.h"
#include "server/moneytotals.h"

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kPriceCaption = QStringLiteral("Fiyat:");
const QString kCampaignPriceCaption = QStringLiteral("Kampanyalı Fiyat:");

// Customer types 1 and 2 are the only ones whose unit price becomes editable; type 3, for example,
// keeps the box read-only.
bool IsSalesperson(int musteriTipi)
{
    return musteriTipi == 1 || musteriTipi == 2;
}

// Captions sit right-aligned and vertically centred next to their boxes in the price grid.
QLabel* Caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Hands the same widget back after naming it, so creating, naming and assigning fit in one
// expression.
template <class Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

AddToBasketDialog::AddToBasketDialog(const QString& webSite, QWidget* parent)
    : QDialog(parent), m_webSite(webSite), m_placeholder(QStringLiteral(":/pictures/stokresim.png"))
{
    setObjectName(QStringLiteral("addToBasketDialog"));
    setWindowTitle(QStringLiteral("Sepete Ekle"));
    buildLayout();
}

AddToBasketDialog::~AddToBasketDialog() = default;

void AddToBasketDialog::buildLayout()
{
    resize(550, 631);

    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("itemPanel"));
    auto* labels = new QFormLayout(top);
    labels->setLabelAlignment(Qt::AlignRight);
    barcodeLabel = Named(new QLabel(top), "barcodeLabel");
    nameLabel = Named(new QLabel(top), "nameLabel");
    finishCodeLabel = Named(new QLabel(top), "finishCodeLabel");
    brandLabel = Named(new QLabel(top), "brandLabel");
    modelLabel = Named(new QLabel(top), "modelLabel");
    nameLabel->setWordWrap(true);
    // The captions are read as UTF-8 since they hold Turkish letters; each value can be selected
    // with the mouse for copying.
    const std::pair<const char*, QLabel*> rows[] = {
        {"Barkod:", barcodeLabel}, {"Açıklama:", nameLabel}, {"Finish Kod:", finishCodeLabel}, {"Marka:", brandLabel}, {"Model:", modelLabel}};
    for (const auto& [caption, value] : rows) {
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        labels->addRow(QString::fromUtf8(caption), value);
    }

    itemPicture = Named(new QLabel(this), "itemPicture");
    itemPicture->setAlignment(Qt::AlignCenter);
    itemPicture->setMinimumHeight(120);
    // The Ignored horizontal policy lets the label shrink below its pixmap's width; showPicture
    // rescales on each resize.
    itemPicture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);

    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("pricePanel"));
    auto* grid = new QGridLayout(bottom);
    quantityBox = Named(new WholeNumberBox(bottom), "quantityBox");
    // The box starts at 1, so the first total is one unit's VAT-inclusive price.
    quantityBox->setRange(kMinQuantity, kMaxQuantity);
    quantityBox->setValue(1);
    priceCaption = Named(Caption(kPriceCaption, bottom), "priceCaption");
    unitPriceBox = Named(new MoneyEdit(bottom), "unitPriceBox");
    discountCaption = Named(Caption(QStringLiteral("İndirim:"), bottom), "discountCaption");
    discountBox = Named(new MoneyEdit(bottom), "discountBox");
    vatIncludedTotalBox = Named(new MoneyEdit(bottom), "vatIncludedTotalBox");
    grandTotalBox = Named(new MoneyEdit(bottom), "grandTotalBox");
    // All four money boxes start read-only, and setPriceEditable later unlocks only the unit
    // price; the filter on each lets eventFilter see Enter and key releases.
    for (MoneyEdit* box : {unitPriceBox, discountBox, vatIncludedTotalBox, grandTotalBox}) {
        box->setReadOnly(true);
        box->installEventFilter(this);
    }
    quantityBox->installEventFilter(this);
    const std::pair<QLabel*, QWidget*> lines[] = {
        {Caption(QStringLiteral("Adet:"), bottom), quantityBox},
        {priceCaption, unitPriceBox},
        {discountCaption, discountBox},
        {Caption(QStringLiteral("KDV Dahil:"), bottom), vatIncludedTotalBox},
        {Caption(QStringLiteral("Tutar:"), bottom), grandTotalBox},
    };
    int row = 0;
    for (const auto& [caption, box] : lines) {
        caption->setBuddy(box); // names the box for screen readers
        grid->addWidget(caption, row, 0);
        grid->addWidget(box, row, 1);
        ++row;
    }
    addButton = Named(new QPushButton(QStringLiteral("Sipariş ekle"), bottom), "addButton");
    cancelButton = Named(new QPushButton(QStringLiteral("Vazgeç"), bottom), "cancelButton");
    for (QPushButton* button : {addButton, cancelButton}) {
        // With autoDefault off, no button becomes a default that Enter would press; eventFilter
        // handles Enter instead.
        button->setAutoDefault(false);
        button->setMinimumSize(130, 44);
    }
    // Add spans rows 0–1 and cancel rows 3–4 of the third column, beside the five caption rows.
    grid->addWidget(addButton, 0, 2, 2, 1);
    grid->addWidget(cancelButton, 3, 2, 2, 1);
    grid->setColumnStretch(1, 1);

    auto* column = new QVBoxLayout(this);
    column->addWidget(top);
    // Stretch 1 gives the picture all the spare height between the two panels.
    column->addWidget(itemPicture, 1);
    column->addWidget(bottom);

    connect(quantityBox, &WholeNumberBox::changed, this, &AddToBasketDialog::onQuantityChanged);
    connect(addButton, &QPushButton::clicked, this, &AddToBasketDialog::onAddClicked);
    connect(cancelButton, &QPushButton::clicked, this, &AddToBasketDialog::onCancelClicked);
    setTabOrder(quantityBox, addButton);
    setTabOrder(addButton, cancelButton);
    // The placeholder is shown at once, before any item picture arrives.
    showPicture();
}

// This also stores the VAT rate in kdvoran, which the prepare methods then use for their
// VAT-inclusive figures, so each of them calls this first.
void AddToBasketDialog::fillLabels(const QString& barkodText, const QString& adiText, const QString& markaText,
                               const QString& finishKodText, const QString& modelText, double kdv)
{
    barcodeLabel->setText(barkodText);
    nameLabel->setText(adiText);
    brandLabel->setText(markaText);
    finishCodeLabel->setText(finishKodText);
    modelLabel->setText(modelText);
    kdvoran = kdv;
}

// Read-only together with NoFocus keeps the box out of the tab order as well as uneditable.
void AddToBasketDialog::setPriceEditable(bool editable)
{
    unitPriceBox->setReadOnly(!editable);
    unitPriceBox->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
}

// The four ind values are copied here for later ApplyDiscounts calls. A negative k returns before
// any price is set; a positive k switches both captions to the campaign wording; zero keeps the
// percent wording.
void AddToBasketDialog::prepareFromStockList(const StockItem& item, int musteriTipi)
{
    fillLabels(item.barkod, item.adi, item.marka, item.finishKod, item.model, item.kdv);
    _stokno = item.stokNo;
    ind1 = item.ind1;
    ind2 = item.ind2;
    ind3 = item.ind3;
    ind4 = item.ind4;
    setPriceEditable(IsSalesperson(musteriTipi));
    if (item.k < 0)
        return; // the prices stay at 0
    unitPriceBox->setValue(item.fiyat);
    discountBox->setValue(item.netFiyat);
    vatIncludedTotalBox->setValue(item.kdvDahil);
    kdvlifiyat = item.kdvDahil;
    // With k at 0 and indirimYazi "10", for example, the caption reads "İndirim: %10".
    discountCaption->setText(item.k > 0 ? QStringLiteral("Kampanyalı ") + item.indirimYazi
                                    : QStringLiteral("İndirim: %") + item.indirimYazi);
    if (item.k > 0)
        priceCaption->setText(kCampaignPriceCaption);
}

// Unlike the stock-list opener, this leaves the ind values at 0 in a new dialog, so a quantity
// change recomputes with them at 0. Here a negative k is treated like zero.
void AddToBasketDialog::prepareFromNewProducts(const StockItem& item, int musteriTipi)
{
    fillLabels(item.barkod, item.adi, item.marka, item.finishKod, item.model, item.kdv);
    // The web picture is fetched for the row's own item (no opener leaves it at 0).
    _stokno = item.stokNo;
    setPriceEditable(IsSalesperson(musteriTipi));
    const bool campaign = item.k > 0;
    unitPriceBox->setValue(item.fiyat);
    discountBox->setValue(item.netFiyat);
    // Without a positive k, the VAT-inclusive figure is derived from the net price: 100.00 at a
    // rate of 18 gives 100 × 1.18 = 118.00.
    vatIncludedTotalBox->setValue(campaign ? item.kdvDahil : RoundTwoDecimals(item.netFiyat * (kdvoran / 100 + 1)));
    kdvlifiyat = item.kdvDahil;
    discountCaption->setText(campaign ? QStringLiteral("Kampanyalı ") + item.indirimYazi
                                  : QStringLiteral("İndirim:  % ") + item.indirimYazi);
    if (campaign)
        priceCaption->setText(kCampaignPriceCaption);
}

// The prices come straight from the item, the captions always take the campaign wording whatever k
// holds, and the ind values stay 0.
void AddToBasketDialog::prepareFromCampaign(const StockItem& item)
{
    fillLabels(item.barkod, item.adi, item.marka, item.finishKod, item.model, item.kdv);
    _stokno = item.stokNo;
    setPriceEditable(false); // a campaign price is the distributor's, for everyone
    unitPriceBox->setValue(item.fiyat);
    discountBox->setValue(item.netFiyat);
    vatIncludedTotalBox->setValue(item.kdvDahil);
    kdvlifiyat = item.kdvDahil;
    discountCaption->setText(QStringLiteral("Kampanyalı ") + item.indirimYazi);
    priceCaption->setText(kCampaignPriceCaption);
}

// The VAT-inclusive price is recomputed from netBirimFiyat and the rate, for example 50.00 at 20
// gives 60.00; that value also becomes kdvlifiyat for the first line total.
void AddToBasketDialog::prepareFromBasketLine(const BasketLine& line, int musteriTipi)
{
    fillLabels(line.barkod, line.stokAdi, line.marka, line.finishKod, line.model, line.kdv);
    _stokno = line.stokNo;
    ind1 = line.ind1;
    ind2 = line.ind2;
    ind3 = line.ind3;
    ind4 = line.ind4;
    setPriceEditable(IsSalesperson(musteriTipi));
    unitPriceBox->setValue(line.birimFiyat);
    discountBox->setValue(line.indirimTutar);
    const double withVat = RoundTwoDecimals(line.netBirimFiyat * (kdvoran / 100 + 1));
    vatIncludedTotalBox->setValue(withVat);
    kdvlifiyat = withVat;
    discountCaption->setText(QStringLiteral("İndirim: %") + line.indirimYazi);
    // Last, as it recomputes the line from the values above.
    quantityBox->setValue(qRound(line.miktar));
}

double AddToBasketDialog::unitPrice() const
{
    return unitPriceBox->value();
}

// A null image is ignored, so a failed decode never replaces a picture already shown.
void AddToBasketDialog::setPicture(const QImage& image)
{
    if (image.isNull())
        return;
    m_picture = image;
    showPicture();
}

// This falls back to the placeholder while no item picture is set; if that resource also failed to
// load, the label is cleared.
void AddToBasketDialog::showPicture()
{
    const QImage& shown = m_picture.isNull() ? m_placeholder : m_picture;
    if (shown.isNull()) {
        itemPicture->clear();
        return;
    }
    // Centred, scaled proportionally, never enlarged beyond its own size.
    const QSize room = itemPicture->size().boundedTo(shown.size());
    itemPicture->setPixmap(QPixmap::fromImage(shown.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Each resize scales again from the stored full image, so repeated resizes do not compound any
// loss.
void AddToBasketDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    showPicture();
}

// The first-show work runs once; a later show, after the dialog was hidden, does nothing more.
void AddToBasketDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The total is written before the picture fetch starts and focus moves to the quantity.
    onShown();
    onActivated();
}

void AddToBasketDialog::onShown()
{
    showLineTotal();
}

void AddToBasketDialog::onActivated()
{
    showItemPicture();
    // With focus and selection set, a typed number replaces the old quantity and Enter confirms
    // it.
    quantityBox->setFocus();
    quantityBox->selectAll();
}

// The total from kdvlifiyat is written first and then overwritten by recalculateLine, so the box
// ends with the recalculated figure.
void AddToBasketDialog::onQuantityChanged()
{
    showLineTotal();
    recalculateLine();
}

// This is reached from key releases in any money box, including the read-only ones.
void AddToBasketDialog::onPriceKeyReleased()
{
    recalculateLine();
}

void AddToBasketDialog::recalculateLine()
{
    const double quantity = quantityBox->value();
    // The line's gross amount goes in with the quantity: a unit price of 10.00 and a quantity of 3
    // pass 30.00 and 3.
    const DiscountResult line = ApplyDiscounts(unitPriceBox->value() * quantity, ind1, ind2, ind3, ind4, quantity);
    discountBox->setValue(line.discountAmount);
    // The net unit price times (1 + rate/100), rounded to two places: 25.00 at 20 gives 30.00.
    vatIncludedTotalBox->setValue(RoundTwoDecimals(line.netUnitPrice * (1 + kdvoran / 100)));
    // What the basket's line will show: its net amount and that amount's VAT.
    const Kurus net = ToKurus(line.netAmount);
    // The net and its VAT are added in kuruş and converted back once.
    grandTotalBox->setValue(FromKurus(net + VatAtRate(net, kdvoran)));
}

void AddToBasketDialog::showLineTotal()
{
    // Quantity × kdvlifiyat, rounded to two places: 3 × 12.50 gives 37.50; while kdvlifiyat is 0
    // the total is 0 too.
    grandTotalBox->setValue(RoundTwoDecimals(quantityBox->value() * kdvlifiyat));
}

// The box's text is checked, not its value, so whatever CheckQuantity rejects is reported: a
// non-number as an error, any other problem as a warning.
std::optional<double> AddToBasketDialog::checkedQuantity()
{
    const QuantityCheck check = CheckQuantity(quantityBox->text());
    if (!check.quantity)
        ShowMessageDialog(check.message,
                          check.problem == QuantityCheck::Problem::NotANumber ? MsgDlgType::Error : MsgDlgType::Warning,
                          mbOK, mbOK);
    return check.quantity ? std::optional<double>(*check.quantity) : std::nullopt;
}

void AddToBasketDialog::onAddClicked()
{
    const std::optional<double> quantity = checkedQuantity();
    if (!quantity) {
        quantityBox->setFocus();
        quantityBox->selectAll();
        return; // the dialog stays, with what was typed
    }
    // m_quantity is written only here, so quantity() stays 0 for a cancelled dialog.
    m_quantity = *quantity;
    accept();
}

void AddToBasketDialog::onCancelClicked()
{
    reject();
}

// The address is built from the site and _stokno, and the download runs in a background task whose
// continuation is bound to the dialog; an empty site skips the fetch.
void AddToBasketDialog::showItemPicture()
{
    if (m_webSite.isEmpty())
        return;
    const QString address = m_webSite + QStringLiteral("resimgoster.ashx?id=") + QString::number(_stokno);
    // The shared buffer outlives both lambdas, so the worker fills it and the continuation reads
    // it; it stays empty when WebGet gives nothing.
    auto body = std::make_shared<QByteArray>();
    // The QPointer becomes null if the dialog is destroyed before the download ends.
    QPointer<AddToBasketDialog> dialog(this);
    Async([address, body] {
        if (std::optional<QByteArray> answer = WebGet(address))
            *body = std::move(*answer);
    })->Await([dialog, body] {
        if (!dialog)
            return; // a late picture for a dialog that is gone
        // A short answer is no picture; a late one is not for a closed dialog.
        const QImage image = dialog->isVisible() && body->size() >= kMinWebPictureBytes ? picture::Decode(*body) : QImage();
        dialog->setPicture(image);
        // The signal is sent with false when nothing was shown, so a listener learns the fetch
        // ended either way.
        emit dialog->webPictureFetched(!image.isNull());
    }, this);
}

// Enter in the quantity box confirms like the add button; Enter in the unit price is swallowed, so
// it neither confirms nor reaches the dialog.
bool AddToBasketDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == quantityBox && enter) {
            onAddClicked();
            return true;
        }
        if (watched == unitPriceBox && enter)
            return true; // consumed, nothing else
    }
    // A key release in any of the four money boxes recomputes the line, so a typed unit price
    // updates the discount and totals as it changes.
    if (event->type() == QEvent::KeyRelease
        && (watched == unitPriceBox || watched == discountBox || watched == vatIncludedTotalBox || watched == grandTotalBox))
        onPriceKeyReleased();
    // Everything else passes on; only the two Enter cases above stop the event.
    return QDialog::eventFilter(watched, event);
}
