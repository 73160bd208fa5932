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

void BasketLines::OpenFromList(ClientDataSet& list, List kind, int stokNo)
{
    if (!list.locate(QStringLiteral("STOK_STOKNO"), stokNo))
        return;
    ClientDataSet& sepet = *m_basket.dataSet();
    if (!sepet.isActive() && !m_basket.LoadBasket())
        return;
    if (sepet.locate(QStringLiteral("STOKNO"), stokNo)) {
        EditBasketLine(BasketLineOfCurrentRow(sepet).sirano);
        return;
    }
    switch (kind) {
    case List::StockList:
        AddFromStockList(list, stokNo);
        break;
    case List::NewProducts:
        AddFromNewList(list, stokNo);
        break;
    case List::Campaign:
        AddFromCampaignList(list, stokNo);
        break;
    }
}

void BasketLines::AddFromStockList(ClientDataSet& stok, int)
{
    Session& session = m_basket.session();
    Tstokayarinti dialog(session.deployment().webSite, m_basket.context().window);
    dialog.PrepareFromStockList(stok, session.sbilgi().MusteriTipi());
    if (dialog.exec() == QDialog::Accepted)
        AddBasketLine(stok, dialog.quantity());
}

void BasketLines::AddFromNewList(ClientDataSet& yeniler, int stokNo)
{
    Session& session = m_basket.session();
    Tstokayarinti dialog(session.deployment().webSite, m_basket.context().window);
    LoadStockPicture(stokNo, dialog);
    dialog.PrepareFromNewProducts(yeniler, session.sbilgi().MusteriTipi());
    if (dialog.exec() == QDialog::Accepted)
        AddBasketLine(yeniler, dialog.quantity());
}

void BasketLines::AddFromCampaignList(ClientDataSet& kampstok, int stokNo)
{
    Session& session = m_basket.session();
    Tstokayarinti dialog(session.deployment().webSite, m_basket.context().window);
    LoadStockPicture(stokNo, dialog);
    dialog.PrepareFromCampaign(kampstok);
    if (dialog.exec() == QDialog::Accepted)
        AddBasketLine(kampstok, dialog.quantity());
}

void BasketLines::EditBasketLine(int sirano)
{
    ClientDataSet& sepet = *m_basket.dataSet();
    if (!sepet.locate(QStringLiteral("SIRANO"), sirano))
        return;
    Session& session = m_basket.session();
    Tstokayarinti dialog(session.deployment().webSite, m_basket.context().window);
    dialog.PrepareFromBasketLine(sepet, session.sbilgi().MusteriTipi());
    if (dialog.exec() != QDialog::Accepted)
        return;
    UpdateBasketLine(sirano, dialog.quantity(), dialog.unitPrice());
    m_basket.LoadBasket();
}

void BasketLines::AddBasketLine(const ClientDataSet& source, double quantity)
{
    Session& session = m_basket.session();
    const BasketItem item = BasketItemOfCurrentRow(source);
    qint32 answer = 0;
    const bool sent = Reporting([&] {
        return CallInForeground(session.bagc(), true, [&](TServerMethods1Client& proxy) {
            answer = SendNewBasketLine(proxy, session.sbilgi(), item, quantity);
        });
    });
    if (sent && answer == 1)
        m_basket.LoadBasket();
}

void BasketLines::UpdateBasketLine(int sirano, double quantity, double unitPrice)
{
    Session& session = m_basket.session();
    // Read before the call: a reload on another path must not change them meanwhile.
    BasketLineValues line = BasketLineOfCurrentRow(*m_basket.dataSet());
    line.sirano = sirano;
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
