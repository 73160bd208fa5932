#pragma once

#include "server/basketitems.h"

#include <QDialog>
#include <QImage>

#include <optional>

class MoneyEdit;
class QLabel;
class QPushButton;
class WholeNumberBox;

// The add-to-basket dialog "Sepete Ekle": the item's codes and picture, the
// quantity and the prices of the line, recomputed as the quantity (or, for a
// salesperson, the unit price) changes. It is opened from a row of the stock
// list, the new-products list or the campaign list, or from a basket line;
// the opener prepares it from that row, shows it modally and sends the line
// when it is confirmed. The dialog itself sends nothing.
class AddToBasketDialog : public QDialog {
    Q_OBJECT
public:
    // `webSite` is the distributor's site, where the item pictures are.
    explicit AddToBasketDialog(const QString& webSite, QWidget* parent = nullptr);
    ~AddToBasketDialog() override;

    // The openers, each from the item or line it was opened on.
    void prepareFromStockList(const StockItem& item, int musteriTipi);
    void prepareFromNewProducts(const StockItem& item, int musteriTipi);
    void prepareFromCampaign(const StockItem& item);
    void prepareFromBasketLine(const BasketLine& line, int musteriTipi);

    // A picture the opener fetched from the server before showing.
    void setPicture(const QImage& image);
    // The item's own picture is shown (from the server or the web site).
    bool hasItemPicture() const { return !m_picture.isNull(); }

    // The quantity confirmed: the text of `quantityBox` as a number under the current
    // locale (set once the dialog is confirmed); the unit price of `unitPriceBox`.
    double quantity() const { return m_quantity; }
    double unitPrice() const;

    // Set by the opener before showing (all 0 at first).
    double kdvlifiyat = 0; // VAT-inclusive unit price for the first line total
    double kdvoran = 0;    // VAT rate in percent
    double ind1 = 0, ind2 = 0, ind3 = 0, ind4 = 0;
    qint32 _stokno = 0;    // the item whose picture is fetched from the web site

    // Handlers.
    void onShown();
    void onActivated();
    void onQuantityChanged();
    void onPriceKeyReleased();
    void onAddClicked();
    void onCancelClicked();
    void showItemPicture();
    void recalculateLine();
    void showLineTotal();

    // Controls.
    QLabel* barcodeLabel = nullptr;
    QLabel* nameLabel = nullptr;
    QLabel* finishCodeLabel = nullptr;
    QLabel* brandLabel = nullptr;
    QLabel* modelLabel = nullptr;
    QLabel* itemPicture = nullptr;
    WholeNumberBox* quantityBox = nullptr;
    QLabel* priceCaption = nullptr;
    MoneyEdit* unitPriceBox = nullptr;
    QLabel* discountCaption = nullptr;
    MoneyEdit* discountBox = nullptr;
    MoneyEdit* vatIncludedTotalBox = nullptr;
    MoneyEdit* grandTotalBox = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* cancelButton = nullptr;

    // The smallest web picture taken for an item; shorter answers are no picture.
    static constexpr int kMinWebPictureBytes = 1200;

signals:
    // The web picture fetch has ended; `shown` when its picture is now shown.
    void webPictureFetched(bool shown);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void fillLabels(const QString& barcode, const QString& name, const QString& brand, const QString& finishCode,
                    const QString& model, double kdv);
    void setPriceEditable(bool editable);
    void showPicture();
    // The quantity as the line would be sent, or a message why it cannot be.
    std::optional<double> checkedQuantity();

    QString m_webSite;
    QImage m_placeholder;
    QImage m_picture;
    double m_quantity = 0;
    bool m_shownOnce = false;
};
