/*
 * Runs the four ways a basket line is added or edited. Each opens an AddToBasketDialog on the
 * window and prepares it from the row. On confirmation the line goes to the server through
 * basketcalls, in the background, on a clone of the session. changeStarted and changeEnded bracket
 * every server call, and basketChanged follows a line the server took. The new-products and
 * campaign openers also start a server picture load before the dialog is shown.
 */
#include "basket/basketlines.h"

#include "basket/basketcalls.h"
#include "basket/addtobasketdialog.h"
#include "platform/picture/picture.h"
#include "platform/widgets/messagedialog.h"
#include "server/servermethodsclient.h"
#include "server/servercall.h"
#include "server/session.h"

#include <QBuffer>

namespace {

constexpr int kPictureBlock = 1024;

// The whole stream as it is read in blocks; only a whole picture counts.
QByteArray ReadInBlocks(QByteArray stream)
{
    QBuffer buffer(&stream);
    buffer.open(QIODevice::ReadOnly);
    QByteArray picture;
    for (;;) {
        const QByteArray block = buffer.read(kPictureBlock);
        picture += block;
        // A short block ends the read: 2500 bytes come as 1024, 1024 and 452, while 2048 bytes
        // need an empty third read.
        if (block.size() < kPictureBlock)
            break;
    }
    return picture;
}

// The picture's failure in the technical words the dialog shows: its kind, then its text.
QString TechnicalText(const CallFailure& failure)
{
    // Only server errors get a prefix; the other kinds show their text alone.
    return failure.kind() == CallFailure::Kind::ServerError ? QStringLiteral("server error: ") + failure.text()
                                                           : failure.text();
}

} // namespace

BasketLines::BasketLines(Session& session, QWidget* window, QObject* parent)
    : QObject(parent), m_session(session), m_window(window)
{
}

void BasketLines::addFromStockList(const StockItem& item)
{
    // The stock-list opener loads no server picture, so the dialog's own web fetch is its only
    // picture source.
    AddToBasketDialog dialog(m_session.deployment().webSite, m_window);
    dialog.prepareFromStockList(item, m_session.loginRecord().MusteriTipi());
    if (dialog.exec() == QDialog::Accepted)
        addBasketLine(item, dialog.quantity());
}

void BasketLines::addFromNewList(const StockItem& item)
{
    AddToBasketDialog dialog(m_session.deployment().webSite, m_window);
    // The load starts before exec; exec blocks here, so the dialog, which is also the call's
    // context object, is alive while the answer can arrive during its modal loop.
    loadStockPicture(item.stokNo, dialog);
    dialog.prepareFromNewProducts(item, m_session.loginRecord().MusteriTipi());
    if (dialog.exec() == QDialog::Accepted)
        addBasketLine(item, dialog.quantity());
}

void BasketLines::addFromCampaignList(const StockItem& item)
{
    AddToBasketDialog dialog(m_session.deployment().webSite, m_window);
    loadStockPicture(item.stokNo, dialog);
    dialog.prepareFromCampaign(item);
    if (dialog.exec() == QDialog::Accepted)
        addBasketLine(item, dialog.quantity());
}

void BasketLines::editBasketLine(const BasketLine& line)
{
    AddToBasketDialog dialog(m_session.deployment().webSite, m_window);
    dialog.prepareFromBasketLine(line, m_session.loginRecord().MusteriTipi());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // basketChanged is emitted right after the call is started, and again when updateBasketLine's
    // answer arrives.
    updateBasketLine(line, dialog.quantity(), dialog.unitPrice());
    emit basketChanged();
}

void BasketLines::addBasketLine(const StockItem& item, double quantity)
{
    emit changeStarted();
    CallServerAsync(CallTarget::CloneOf(m_session), {},
                    [item, quantity](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
                        return SendNewBasketLine(proxy, bilgi, item, quantity);
                    },
                    this, [this](CallResult<qint32> answer) {
                        // Only an answer of 1 counts as taken; a failed call or any other number
                        // emits no basketChanged, but changeEnded is always sent.
                        if (answer && *answer == 1)
                            emit basketChanged();
                        emit changeEnded();
                    });
}

void BasketLines::updateBasketLine(const BasketLine& line, double quantity, double unitPrice)
{
    // The line is read again right before it is written: what somebody else
    // changed meanwhile (a salesperson's price) is not written over with what
    // the dialog was opened with, and a line that went is not brought back.
    emit changeStarted();
    CallServerAsync(CallTarget::CloneOf(m_session), {},
                    [line, quantity, unitPrice](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
                        const DataTable basket = proxy.SepetVer2(bilgi.CARINO());
                        // An answer without a SIRANO column, or without the line's number, falls
                        // through to -1.
                        const int sirano = basket.indexOf(QStringLiteral("SIRANO"));
                        for (int row = 0; sirano >= 0 && row < basket.rowCount(); ++row) {
                            if (basket.column(sirano).value(row).toInt() != line.sirano)
                                continue;
                            const BasketLine now = BasketLineAt(basket, row);
                            // A price the user changed wins, and an unchanged one takes the
                            // server's current price: a line opened at 10.00 that someone
                            // meanwhile set to 12.00 keeps 12.00.
                            const double price = unitPrice != line.birimFiyat ? unitPrice : now.birimFiyat;
                            // The fresh row, not the opened one, supplies the names, rates and
                            // VAT, so those are the server's current values.
                            return SendBasketLineChange(proxy, bilgi, now, quantity, price);
                        }
                        return qint32(-1);
                    },
                    this, [this](CallResult<qint32> answer) {
                        // After the warning for a line that is gone, basketChanged is still
                        // emitted, as for any answer.
                        if (answer && *answer == -1)
                            ShowMessageDialog(QStringLiteral("Bu satır bu arada sepetten çıkarılmış; değişiklik kaydedilmedi."),
                                              MsgDlgType::Warning, mbOK, mbOK);
                        if (answer)
                            emit basketChanged();
                        emit changeEnded();
                    });
}

void BasketLines::loadStockPicture(int stokNo, AddToBasketDialog& dialog)
{
    // The dialog opens at once and shows the picture when it comes, whatever
    // goes wrong without it; the call's own failure is told plainly in its
    // technical words.
    const CallOptions options{CallOptions::Open::Reconnect, CallOptions::Failure::Report, CallOptions::Failure::HandBack};
    // The size comes back through ResimVer5's out parameter, next to the stream.
    struct Picture {
        qint64 size = 0;
        QByteArray stream;
    };
    CallServerAsync(CallTarget::CloneOf(m_session), options,
                    [stokNo](ServerMethodsClient& proxy) {
                        Picture picture;
                        picture.stream = proxy.ResimVer5(stokNo, picture.size);
                        return picture;
                    },
                    &dialog, [dialog = &dialog](CallResult<Picture> answer) {
                        if (!answer) {
                            if (answer.failure().kind() != CallFailure::Kind::NotOpened)
                                ShowMessageDialog(TechnicalText(answer.failure()), MsgDlgType::Error, mbOK, mbOK);
                            return;
                        }
                        // A reported size of 0 leaves whatever picture the dialog already shows.
                        if (answer->size == 0)
                            return;
                        const QByteArray picture = ReadInBlocks(answer->stream);
                        // A stream that does not add up to the reported size is dropped, so a
                        // partial picture is never decoded.
                        if (picture.size() == answer->size)
                            dialog->setPicture(picture::DecodeJpeg(picture));
                    });
}
