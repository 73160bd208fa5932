#include "basket/basketlines.h"

#include "basket/basketcalls.h"
#include "basket/baskettab.h"
#include "catalogue/stokayarintiU.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dsclient/servercallerror.h"
#include "platform/picture/picture.h"
#include "platform/widgets/messagedialog.h"
#include "server/callframe.h"
#include "server/proxim.h"
#include "server/session.h"

#include <QBuffer>

namespace {

constexpr int kPictureBlock = 1024;

} // namespace

BasketLines::BasketLines(BasketTab& basket) : m_basket(basket) {}

void BasketLines::OpenFromList(const StockItem& item, List kind)
{
    ClientDataSet& sepet = *m_basket.dataSet();
    if (!sepet.isActive() && !m_basket.LoadBasket())
        return;
    if (const std::optional<int> sirano = m_basket.lineOfItem(item.stokNo)) {
        EditBasketLine(*sirano);
        return;
    }
    switch (kind) {
    case List::StockList:
        AddFromStockList(item);
        break;
    case List::NewProducts:
        AddFromNewList(item);
        break;
    case List::Campaign:
        AddFromCampaignList(item);
        break;
    }
}

void BasketLines::AddFromStockList(const StockItem& item)
{
    Session& session = m_basket.session();
    Tstokayarinti dialog(session.deployment().webSite, m_basket.context().window);
    dialog.PrepareFromStockList(item, session.sbilgi().MusteriTipi());
    if (dialog.exec() == QDialog::Accepted)
        AddBasketLine(item, dialog.quantity());
}

void BasketLines::AddFromNewList(const StockItem& item)
{
    Session& session = m_basket.session();
    Tstokayarinti dialog(session.deployment().webSite, m_basket.context().window);
    LoadStockPicture(item.stokNo, dialog);
    dialog.PrepareFromNewProducts(item, session.sbilgi().MusteriTipi());
    if (dialog.exec() == QDialog::Accepted)
        AddBasketLine(item, dialog.quantity());
}

void BasketLines::AddFromCampaignList(const StockItem& item)
{
    Session& session = m_basket.session();
    Tstokayarinti dialog(session.deployment().webSite, m_basket.context().window);
    LoadStockPicture(item.stokNo, dialog);
    dialog.PrepareFromCampaign(item);
    if (dialog.exec() == QDialog::Accepted)
        AddBasketLine(item, dialog.quantity());
}

void BasketLines::EditBasketLine(int sirano)
{
    // Read once, before the dialog: a reload meanwhile must not change what is sent.
    const std::optional<BasketLine> line = m_basket.line(sirano);
    if (!line)
        return;
    Session& session = m_basket.session();
    Tstokayarinti dialog(session.deployment().webSite, m_basket.context().window);
    dialog.PrepareFromBasketLine(*line, session.sbilgi().MusteriTipi());
    if (dialog.exec() != QDialog::Accepted)
        return;
    UpdateBasketLine(*line, dialog.quantity(), dialog.unitPrice());
    m_basket.LoadBasket();
}

void BasketLines::AddBasketLine(const StockItem& item, double quantity)
{
    Session& session = m_basket.session();
    qint32 answer = 0;
    const bool sent = Reporting([&] {
        return CallInForeground(session.bagc(), true, [&](TServerMethods1Client& proxy) {
            answer = SendNewBasketLine(proxy, session.sbilgi(), item, quantity);
        });
    });
    if (sent && answer == 1)
        m_basket.LoadBasket();
}

void BasketLines::UpdateBasketLine(const BasketLine& line, double quantity, double unitPrice)
{
    Session& session = m_basket.session();
    qint32 answer = 0;
    const bool sent = Reporting([&] {
        return CallInForeground(session.bagc(), true, [&](TServerMethods1Client& proxy) {
            answer = SendBasketLineChange(proxy, session.sbilgi(), line, quantity, unitPrice);
        });
    });
    if (sent && answer == 1)
        m_basket.LoadBasket();
}

void BasketLines::LoadStockPicture(int stokNo, Tstokayarinti& dialog)
{
    QByteArray stream;
    qint64 size = 0;
    try {
        if (!CallInForeground(m_basket.session().bagc(), true,
                              [&](TServerMethods1Client& proxy) { stream = proxy.ResimVer5(stokNo, size); }))
            return;
    } catch (const dsclient::ServerCallError& e) {
        // The dialog opens without the picture; the reason is told plainly.
        const QString text = e.kind() == dsclient::ServerCallError::Kind::ServerError ? e.serverText()
                                                                                      : QString::fromUtf8(e.what());
        ShowMessageDialog(QStringLiteral("%1: %2").arg(QString::fromLatin1(dsclient::ServerCallError::kindName(e.kind())), text),
                          MsgDlgType::Error, mbOK, mbOK);
        return;
    } catch (const std::exception& e) {
        ShowMessageDialog(QString::fromUtf8(e.what()), MsgDlgType::Error, mbOK, mbOK);
        return;
    }
    if (size == 0)
        return;
    // Read in blocks as the stream arrives; only a whole picture is shown.
    QBuffer buffer(&stream);
    buffer.open(QIODevice::ReadOnly);
    QByteArray picture;
    for (;;) {
        const QByteArray block = buffer.read(kPictureBlock);
        picture += block;
        if (block.size() < kPictureBlock)
            break;
    }
    if (picture.size() == size)
        dialog.setPicture(picture::DecodeJpeg(picture));
}
