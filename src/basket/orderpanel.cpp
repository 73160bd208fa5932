/*
 * Builds the basket tab's order panel and drives the sending of an order.
 * loadDeliveryAndCargoKinds fetches both kind lists on a session clone, and Refill turns each list
 * into radio buttons whose ids are the server's codes. Clicking a cargo kind loads its companies
 * into kargo and the combo box, and picking a company shows its UYARI note. onSendClicked checks
 * the choices, then confirmAndSend shows the confirmation and runs SendConfirmedOrder in the
 * background. finishSend reports the outcome and, when the basket changed, goes back into
 * confirmAndSend with the new lines. m_kindsLoading, m_cargoChosenWhileLoading and
 * m_companiesAsked keep late answers from overwriting newer choices.
 */
#include "basket/orderpanel.h"

#include "basket/baskettotals.h"
#include "basket/orderconfirmationdialog.h"
#include "basket/ordersend.h"
#include "frame/datasetutils.h"
#include "platform/dataset/clientdataset.h"
#include "platform/format/formatfloat.h"
#include "platform/widgets/busymark.h"
#include "platform/widgets/messagedialog.h"
#include "server/background.h"
#include "server/servermethodsclient.h"
#include "server/servercall.h"
#include "server/session.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUuid>
#include <QVBoxLayout>

namespace {

// The rows of a kind list: the id in the first column, the name in the second.
struct Kind {
    int id = 0;
    QString name;
};

// The rows are read by position, so the id must be the first column and the name the second. A
// table with fewer than two columns gives no kinds.
std::vector<Kind> KindsOf(DataTable table)
{
    ClientDataSet rows;
    rows.setData(std::move(table));
    std::vector<Kind> kinds;
    if (rows.fieldCount() < 2)
        return kinds;
    for (int row = 0; row < rows.recordCount(); ++row)
        kinds.push_back({rows.value(row, 0).toInt(), rows.value(row, 1).toString()});
    return kinds;
}

void Refill(QGroupBox* box, QButtonGroup* group, const std::vector<Kind>& kinds)
{
    // buttons() returns a copy, so removing while iterating is fine. Each button leaves the group
    // before it is deleted, so the group never holds a deleted button.
    for (QAbstractButton* button : group->buttons()) {
        group->removeButton(button);
        delete button;
    }
    // The static_cast relies on RadioGroup having given every box a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(box->layout());
    for (const Kind& kind : kinds) {
        auto* button = new QRadioButton(kind.name, box);
        // Named by the box and the kind's code: the kinds are the server's.
        button->setObjectName(box->objectName() + QStringLiteral("_%1").arg(kind.id));
        layout->addWidget(button);
        // The group id is the kind's id, so checkedId() later gives the server's code directly.
        group->addButton(button, kind.id);
        // Shown with the box whenever that is: a button made while the box
        // is hidden would otherwise stay out of sight and of the Tab order.
        button->show();
    }
}

QGroupBox* RadioGroup(const QString& name, const QString& title, QButtonGroup** group, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(0);
    *group = new QButtonGroup(box);
    (*group)->setExclusive(true);
    return box;
}

} // namespace

OrderPanel::OrderPanel(Session& session, ClientDataSet& sepet, QWidget* window, QWidget* parent)
    : QWidget(parent), m_session(session), m_sepet(sepet), m_window(window)
{
    setObjectName(QStringLiteral("orderPanel"));
    setFixedHeight(131);
    // kargo holds the companies of the current cargo kind; onCargoCompanyChanged and onSendClicked
    // look companies up in it by ADI.
    kargo = new ClientDataSet(this);
    kargo->setObjectName(QStringLiteral("kargo"));

    deliveryBox = RadioGroup(QStringLiteral("deliveryBox"), QStringLiteral("Teslim Durumu"), &m_deliveryKinds, this);
    cargoBox = RadioGroup(QStringLiteral("cargoBox"), QStringLiteral("Kargo Türleri"), &m_cargoKinds, this);
    // Only the cargo kinds react to a click; the delivery kind is read only when the order is
    // sent.
    connect(m_cargoKinds, &QButtonGroup::buttonClicked, this, &OrderPanel::onCargoKindClicked);

    auto* cargo = new QGroupBox(QStringLiteral("Kargo"), this);
    cargoCompanyBox = new QComboBox(cargo);
    cargoCompanyBox->setObjectName(QStringLiteral("cargoCompanyBox"));
    cargoCompanyBox->setEditable(false);
    cargoCompanyBox->setMinimumWidth(210);
    cargoWarning = new QLabel(cargo);
    cargoWarning->setObjectName(QStringLiteral("cargoWarning"));
    cargoWarning->setFixedSize(210, 59);
    cargoWarning->setWordWrap(true);
    cargoWarning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* cargoColumn = new QVBoxLayout(cargo);
    cargoColumn->setContentsMargins(6, 2, 6, 2);
    cargoColumn->addWidget(cargoCompanyBox);
    cargoColumn->addWidget(cargoWarning);
    // While loadCargoCompanies refills the box it blocks this signal, so here it fires only for
    // the dealer's own choice.
    connect(cargoCompanyBox, &QComboBox::currentIndexChanged, this, &OrderPanel::onCargoCompanyChanged);

    auto* message = new QGroupBox(QStringLiteral("Mesaj"), this);
    messageEdit = new QPlainTextEdit(message);
    messageEdit->setObjectName(QStringLiteral("messageEdit"));
    messageEdit->setTabChangesFocus(true); // Tab goes on to the next control
    m_totals = new BasketTotalsBlock(message);
    auto* messageRow = new QHBoxLayout(message);
    messageRow->setContentsMargins(6, 2, 6, 2);
    messageRow->addWidget(messageEdit, 1);
    messageRow->addWidget(m_totals);

    sendButton = new QPushButton(QStringLiteral("Gönder"), this);
    sendButton->setObjectName(QStringLiteral("sendButton"));
    exportButton = new QPushButton(QStringLiteral("Excel Kaydet"), this);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {sendButton, exportButton}) {
        button->setMinimumSize(130, 40);
        buttons->addWidget(button);
    }
    connect(sendButton, &QPushButton::clicked, this, &OrderPanel::onSendClicked);
    connect(exportButton, &QPushButton::clicked, this, &OrderPanel::exportRequested);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 4);
    row->addWidget(deliveryBox);
    row->addWidget(cargoBox);
    row->addWidget(cargo);
    row->addWidget(message, 1);
    row->addLayout(buttons);
}

void OrderPanel::loadDeliveryAndCargoKinds()
{
    // Two calls one after the other on one clone, beside the basket's load.
    m_kindsLoading = true;
    m_cargoChosenWhileLoading.reset();
    // Both lists come from one call on a clone: TeslimVer first, then KargoVer, returned as a
    // pair.
    CallServerAsync(CallTarget::CloneOf(m_session), {},
                    [](ServerMethodsClient& proxy) {
                        DataTable deliveries = proxy.TeslimVer();
                        return std::make_pair(std::move(deliveries), proxy.KargoVer());
                    },
                    this, [this](CallResult<std::pair<DataTable, DataTable>> kinds) {
                        // This is cleared before any early return, so onCargoKindClicked stops
                        // recording choices as soon as an answer arrives.
                        m_kindsLoading = false;
                        if (!kinds) {
                            emit kindsLoaded();
                            return; // the lists keep what they had
                        }
                        auto& [deliveries, cargoKinds] = *kinds;
                        Refill(deliveryBox, m_deliveryKinds, KindsOf(std::move(deliveries)));
                        const QList<QAbstractButton*> delivery = m_deliveryKinds->buttons();
                        // The second delivery kind is checked when there are two or more,
                        // otherwise the only one; with three kinds, index 1 is checked.
                        if (!delivery.isEmpty())
                            delivery.at(delivery.size() > 1 ? 1 : 0)->setChecked(true);
                        // Refilling deletes every cargo button, including one the dealer checked
                        // during the load, which is why that id was recorded.
                        Refill(cargoBox, m_cargoKinds, KindsOf(std::move(cargoKinds)));
                        // A kind the dealer chose while the lists were on their way stays chosen.
                        if (m_cargoChosenWhileLoading) {
                            if (QAbstractButton* chosen = m_cargoKinds->button(*m_cargoChosenWhileLoading))
                                chosen->setChecked(true);
                            m_cargoChosenWhileLoading.reset();
                        }
                        // The kind buttons were just made, so the Tab order is set again after
                        // both refills.
                        orderTabs();
                        emit kindsLoaded();
                    });
}

// The kinds' buttons are made after the rest of the window: Tab would reach
// them last. The panel's controls go in the order they stand, left to right,
// after whatever comes before the panel.
void OrderPanel::orderTabs()
{
    QList<QWidget*> chain;
    for (QAbstractButton* button : m_deliveryKinds->buttons())
        chain << button;
    for (QAbstractButton* button : m_cargoKinds->buttons())
        chain << button;
    chain << cargoCompanyBox << messageEdit << sendButton << exportButton;
    // This walks back from cargoCompanyBox past the panel's own controls to reach the widget
    // before the panel. Stopping at cargoCompanyBox ends the walk if the whole chain consists of
    // the panel's controls.
    QWidget* before = cargoCompanyBox->previousInFocusChain();
    while (chain.contains(before) && before != cargoCompanyBox)
        before = before->previousInFocusChain();
    QWidget::setTabOrder(before, chain.first());
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void OrderPanel::onCargoKindClicked()
{
    // While loading, the id is kept because the coming Refill will replace the buttons and lose
    // the check.
    if (m_kindsLoading && m_cargoKinds->checkedButton())
        m_cargoChosenWhileLoading = m_cargoKinds->checkedId();
    // The old warning belonged to a company of the previous kind.
    cargoWarning->clear();
    if (m_cargoKinds->checkedButton())
        loadCargoCompanies(m_cargoKinds->checkedId());
}

void OrderPanel::loadCargoCompanies(int kind)
{
    // The companies of the kind that was clicked last win: an answer for a
    // kind clicked before is dropped.
    const int asked = ++m_companiesAsked;
    // The mark is held by the reply handler's capture, so it lasts until that handler is
    // destroyed.
    auto mark = std::make_shared<busymark::Mark>(cargoCompanyBox);
    CallServerAsync(CallTarget::CloneOf(m_session), {},
                    [kind](ServerMethodsClient& proxy) { return proxy.KargolarVer(kind); }, this,
                    [this, asked, mark](CallResult<DataTable> companies) {
                        if (!companies || asked != m_companiesAsked)
                            return;
                        kargo->setData(std::move(*companies));
                        // Without the blocker, clear, addItem and setCurrentIndex would each run
                        // onCargoCompanyChanged during the refill.
                        const QSignalBlocker quiet(cargoCompanyBox);
                        cargoCompanyBox->clear();
                        // The blank item sits at index 0, and onSendClicked treats index 0 or -1
                        // as no company chosen.
                        cargoCompanyBox->addItem(QStringLiteral(" "));
                        const int name = kargo->fieldIndex(QStringLiteral("ADI"));
                        for (int row = 0; name >= 0 && row < kargo->recordCount(); ++row)
                            cargoCompanyBox->addItem(kargo->value(row, name).toString());
                        cargoCompanyBox->setCurrentIndex(-1);
                        emit companiesLoaded();
                    });
}

void OrderPanel::onCargoCompanyChanged()
{
    const QString chosen = cargoCompanyBox->currentText();
    // Before any companies have arrived, kargo is inactive, so the note is cleared. The blank item
    // or a name not in kargo also clears it.
    if (kargo->isActive() && kargo->locate(QStringLiteral("ADI"), chosen)) {
        const Field* note = kargo->findField(QStringLiteral("UYARI"));
        cargoWarning->setText(note ? note->asString() : QString());
    } else {
        cargoWarning->clear();
    }
}

void OrderPanel::onSendClicked()
{
    auto warn = [](const QString& text) { ShowMessageDialog(text, MsgDlgType::Warning, mbOK, mbOK); };
    // The checks run in the form's order, and the first one that fails warns the dealer and stops
    // the send.
    if (!AnyRowSelected(m_sepet)) {
        warn(QStringLiteral("Gönderilecek Parça Yok "));
        return;
    }
    if (!m_deliveryKinds->checkedButton()) {
        warn(QStringLiteral("Lütfen Teslim Durumu Seçiniz !"));
        return;
    }
    if (!m_cargoKinds->checkedButton()) {
        warn(QStringLiteral("Lütfen Kargo Türünü Seçiniz !"));
        return;
    }
    // An index of 0 is the blank item and -1 means nothing is selected; focus goes to the box so
    // the dealer can choose.
    if (cargoCompanyBox->currentIndex() <= 0) {
        warn(QStringLiteral("Lütfen Kargo  Seçiniz !"));
        cargoCompanyBox->setFocus();
        return;
    }
    // The company's SIRANO is read from the row found here; a name that is not found ends the send
    // without a message.
    if (!kargo->locate(QStringLiteral("ADI"), cargoCompanyBox->currentText()))
        return;
    // The choices are delivery id, cargo kind id, company SIRANO and the message, in that order.
    const OrderChoices choices{m_deliveryKinds->checkedId(), m_cargoKinds->checkedId(),
                               qint32(kargo->fieldByName(QStringLiteral("SIRANO")).asInteger()),
                               messageEdit->toPlainText()};
    confirmAndSend(SelectedLinesOf(m_sepet), ComputeBasketTotals(m_sepet), choices, false);
}

void OrderPanel::confirmAndSend(const std::vector<ConfirmedLine>& lines, const MoneyTotals& totals,
                                const OrderChoices& choices, bool basketChanged)
{
    // This is also reached from finishSend with the current basket after the server reported a
    // change.
    if (lines.empty()) {
        // Somebody else sent or took out every selected line meanwhile.
        ShowMessageDialog(QStringLiteral("Gönderilecek Parça Yok "), MsgDlgType::Warning, mbOK, mbOK);
        return;
    }
    const TSonucBilgisi& loginRecord = m_session.loginRecord();
    // The dialog lives on the stack, and exec blocks until "Evet" or "Hayır", with m_window as its
    // parent.
    OrderConfirmationDialog confirmation(m_window);
    confirmation.setSummary(OrderSummaryText({loginRecord.ADI(), loginRecord.CariAdi(), m_deliveryKinds->checkedButton()->text(),
                                              m_cargoKinds->checkedButton()->text(),
                                              FormatFloat(QString::fromLatin1(kMoneyFormat), totals.genel()),
                                              int(lines.size()), cargoCompanyBox->currentText(), choices.message}));
    if (basketChanged)
        confirmation.showBasketChanged();
    if (confirmation.exec() != QDialog::Accepted)
        return;
    // One key for this confirmation: a send repeated after a lost answer
    // makes no second order.
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The disabled button keeps a second send from starting while this one runs.
    setSending(true);
    // The lines, choices and key are copied into the task, so the background send uses exactly
    // what was confirmed whatever the dealer edits meanwhile.
    Async([target = CallTarget::CloneOf(m_session), lines, choices, key] {
        return SendConfirmedOrder(target, lines, choices, key);
    })->Await([this, choices](OrderSendResult result) {
        setSending(false);
        finishSend(result, choices);
    }, this);
}

void OrderPanel::finishSend(const OrderSendResult& result, const OrderChoices& choices)
{
    using Outcome = OrderSendResult::Outcome;
    // On Saved the message box is cleared. On Refused the server's own text comes first, then the
    // general error. On Unknown the dealer is warned and the basket is refreshed.
    switch (result.outcome) {
    case Outcome::Saved:
        ShowMessageDialog(QStringLiteral("Siparişiniz Gönderildi !"), MsgDlgType::Information, mbOK, mbOK);
        emit basketChanged();
        messageEdit->clear();
        break;
    case Outcome::Refused:
        if (!result.failure.isEmpty())
            ShowMessageDialog(result.failure, MsgDlgType::Error, mbOK, mbOK);
        ShowMessageDialog(QStringLiteral("Sipariş Göndermede Hata"), MsgDlgType::Error, mbOK, mbOK);
        break;
    case Outcome::Changed: {
        // Shown as it is now, and asked about again.
        emit basketChanged();
        ClientDataSet now;
        now.setData(*result.basket);
        // This is emitted before the new confirmation because confirmAndSend blocks in exec. The
        // return then skips the second emit below.
        emit orderSendFinished(result.outcome);
        confirmAndSend(SelectedLinesOf(now), ComputeBasketTotals(now), choices, true);
        return;
    }
    case Outcome::Unknown:
        ShowMessageDialog(kOrderMayHaveArrived, MsgDlgType::Warning, mbOK, mbOK);
        emit basketChanged();
        break;
    }
    emit orderSendFinished(result.outcome);
}

void OrderPanel::setSending(bool sending)
{
    sendButton->setEnabled(!sending);
    // The label tells the dealer a send is running while the button is disabled.
    sendButton->setText(sending ? QStringLiteral("Gönderiliyor...") : QStringLiteral("Gönder"));
}
