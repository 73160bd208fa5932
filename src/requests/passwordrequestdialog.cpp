/*
 * A form for asking the distributor to change a password: machine id, company data and user data
 * in editable boxes. The constructor builds the grid, fills the user and company names from the
 * login record and calls loadCustomerDetails, which fetches this machine's customer record through
 * CallsUnderWay on the window's cloned connection. "Gönder" runs validateRequestForm, then
 * sendPasswordChangeRequest, which copies every box and posts one MailGonserCari call through the
 * same CallsUnderWay. Results come back on the GUI thread; only a successful send shows a message.
 */
#include "requests/passwordrequestdialog.h"

#include "frame/callsunderway.h"
#include "login/machineinfo.h"
#include "platform/widgets/windowplacement.h"
#include "requests/requestbuttons.h"
#include "server/customerrecords.h"
#include "server/servermethodsclient.h"
#include "server/session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Used both as the window title and as the mail subject.
const QString kSubject = QStringLiteral("Şifre Değiştirme İsteği");

QLineEdit* Box(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

QLabel* Heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

PasswordRequestDialog::PasswordRequestDialog(Session& session, QWidget* parent)
    : QDialog(parent), m_connection(CallTarget::CloneOf(session)), m_user(std::make_unique<TSonucBilgisi>())
{
    setObjectName(QStringLiteral("passwordRequestDialog"));
    m_user->copyFrom(session.loginRecord());
    resize(705, 514);

    machineIdLabel = new QLabel(this);
    machineIdLabel->setObjectName(QStringLiteral("machineIdLabel"));
    companyBox = Box(QStringLiteral("companyBox"), this);
    address1Box = Box(QStringLiteral("address1Box"), this);
    address2Box = Box(QStringLiteral("address2Box"), this);
    districtBox = Box(QStringLiteral("districtBox"), this);
    cityBox = Box(QStringLiteral("cityBox"), this);
    phoneBox = Box(QStringLiteral("phoneBox"), this);
    faxBox = Box(QStringLiteral("faxBox"), this);
    taxOfficeBox = Box(QStringLiteral("taxOfficeBox"), this);
    taxNumberBox = Box(QStringLiteral("taxNumberBox"), this);
    contactBox = Box(QStringLiteral("contactBox"), this);
    userNameBox = Box(QStringLiteral("userNameBox"), this);
    passwordBox = Box(QStringLiteral("passwordBox"), this); // the password is typed in plain text here
    mailBox = Box(QStringLiteral("mailBox"), this);
    cargoDepotBox = Box(QStringLiteral("cargoDepotBox"), this);

    auto* form = new QGridLayout;
    int row = 0;
    // A caption names its box for screen readers; a caption of two boxes
    // ("İlçe/Şehir:") gives each its own part.
    auto addRow = [&](const char* caption, QLineEdit* first, QLineEdit* second = nullptr) {
        const QString text = QString::fromUtf8(caption);
        form->addWidget(new QLabel(text, this), row, 0, Qt::AlignRight);
        form->addWidget(first, row, 1, 1, second ? 1 : 2);
        const QStringList parts = QString(text).remove(QLatin1Char(':')).split(QLatin1Char('/'));
        first->setAccessibleName(parts.first().trimmed());
        if (second) {
            second->setAccessibleName(parts.value(1, parts.first()).trimmed());
            form->addWidget(second, row, 2);
        }
        ++row;
    };
    // The machine id and the headings span all three columns.
    form->addWidget(machineIdLabel, row++, 0, 1, 3);
    form->addWidget(Heading(QStringLiteral("Firma Bilgileri"), this), row++, 0, 1, 3);
    addRow("Firma Adı:", companyBox);
    addRow("Adres:", address1Box);
    addRow("Adres2:", address2Box);
    addRow("İlçe/Şehir:", districtBox, cityBox);
    addRow("Telefon/Fax:", phoneBox, faxBox);
    addRow("Vergi Dairesi / No:", taxOfficeBox, taxNumberBox);
    addRow("Yetkili:", contactBox);
    form->addWidget(Heading(QStringLiteral("Kullanıcı Bilgileri"), this), row++, 0, 1, 3);
    addRow("Kullanıcı Adı:", userNameBox);
    addRow("Şifre:", passwordBox);
    addRow("Mail:", mailBox);
    addRow("Kargo Ambar:", cargoDepotBox);

    const RequestButtons buttons = MakeRequestButtons(this);
    sendButton = buttons.send;
    closeButton = buttons.close;
    connect(sendButton, &QPushButton::clicked, this, &PasswordRequestDialog::onSendClicked);
    connect(closeButton, &QPushButton::clicked, this, &PasswordRequestDialog::onCloseClicked);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addStretch(1);
    column->addWidget(buttons.strip);

    m_machineId = GetMachineId();
    machineIdLabel->setText(QStringLiteral("Bilgisayar ID: ") + GetMachineId());
    // The user and company names come from the login record; the server lookup never fills
    // companyBox.
    userNameBox->setText(m_user->ADI());
    companyBox->setText(m_user->CariAdi());
    // Must exist before loadCustomerDetails, which queues its call on it.
    m_calls = new CallsUnderWay(this);
    loadCustomerDetails();
    setWindowTitle(kSubject);
    CentreOverOwner(this, parent);
}

PasswordRequestDialog::~PasswordRequestDialog() = default;

void PasswordRequestDialog::loadCustomerDetails()
{
    // "Gönder" waits for it: the window's connection serves one call at a time.
    m_calls->startFrom(sendButton, m_connection, {},
                       [](ServerMethodsClient& proxy) { return proxy.MobilCariBilgisiGetir(0, GetMachineId()); },
                       [this](const CallResult<std::optional<TMobilCariBilgisi>>& found) {
                           // No customer for this machine: the boxes stay empty.
                           if (!found || !*found)
                               return;
                           // Only these eight boxes take values from the server record.
                           const TMobilCariBilgisi& record = **found;
                           const std::pair<QLineEdit*, QString> boxes[] = {
                               {address1Box, record.ADRES1()},       {address2Box, record.ADRES2()}, {districtBox, record.ILCE()},
                               {cityBox, record.SEHIR()},         {phoneBox, record.TEL1()},  {faxBox, record.FAX1()},
                               {taxOfficeBox, record.VERGIDAIRESI()},     {taxNumberBox, record.VERGINO()},
                           };
                           // What the person typed meanwhile stays.
                           for (const auto& [box, text] : boxes)
                               if (box->text().isEmpty())
                                   box->setText(text);
                       });
}

bool PasswordRequestDialog::isBusy() const
{
    return m_calls->isBusy();
}

bool PasswordRequestDialog::validateRequestForm()
{
    // Checked in this order, after trimming. The address 2, fax, tax and cargo boxes are optional.
    const std::pair<QLineEdit*, const char*> required[] = {
        {companyBox, "Firma Adı boş olamaz !"},  {address1Box, "Adres boş olamaz !"},
        {districtBox, "İlçe Adı boş olamaz !"},       {cityBox, "Şehir Adı boş olamaz !"},
        {phoneBox, "Telefon  boş olamaz !"},    {contactBox, "Yetkili  boş olamaz !"},
        {userNameBox, "Kullanıcı  boş olamaz !"}, {passwordBox, "Şifre  boş olamaz !"},
        {mailBox, "Mail  boş olamaz !"},
    };
    for (const auto& [box, message] : required) {
        if (!box->text().trimmed().isEmpty())
            continue;
        box->selectAll();
        box->setFocus();
        ShowMessageDialog(QString::fromUtf8(message), MsgDlgType::Warning, mbOK, mbOK);
        return false;
    }
    return true;
}

void PasswordRequestDialog::sendPasswordChangeRequest()
{
    // The boxes as they are, spaces included.
    const QStringList v{companyBox->text(), address1Box->text(),  address2Box->text(),       districtBox->text(),
                        cityBox->text(),    phoneBox->text(), faxBox->text(),          taxOfficeBox->text(),
                        taxNumberBox->text(),       contactBox->text(), userNameBox->text(), passwordBox->text(),
                        mailBox->text(),     cargoDepotBox->text()};
    m_calls->startFrom(sendButton, m_connection, {},
                       [v](ServerMethodsClient& proxy) {
                           // The machine id is read again on the worker thread, not taken from
                           // m_machineId.
                           proxy.MailGonserCari(GetMachineId(), kSubject, v[0], v[1], v[2], v[3], v[4], v[5], v[6],
                                                v[7], v[8], v[9], v[10], v[11], v[12], v[13]);
                       },
                       [](const CallResult<void>& sent) {
                           // Only a successful call shows a message here.
                           if (sent)
                               ShowMessageDialog(QStringLiteral("İsteğiniz Gönderildi!"), MsgDlgType::Information,
                                                 mbOK, mbOK);
                       });
}

void PasswordRequestDialog::onSendClicked()
{
    if (validateRequestForm())
        sendPasswordChangeRequest();
}

void PasswordRequestDialog::onCloseClicked()
{
    reject();
}
