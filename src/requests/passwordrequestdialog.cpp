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
    : QDialog(parent), con(CallTarget::CloneOf(session)), Bilgim(std::make_unique<TSonucBilgisi>())
{
    setObjectName(QStringLiteral("kullanicikayit"));
    Bilgim->Kopyala(session.sbilgi());
    resize(705, 514);

    lblid = new QLabel(this);
    lblid->setObjectName(QStringLiteral("lblid"));
    firmaadi = Box(QStringLiteral("firmaadi"), this);
    adres1 = Box(QStringLiteral("adres1"), this);
    adres2 = Box(QStringLiteral("adres2"), this);
    ilce = Box(QStringLiteral("ilce"), this);
    sehir = Box(QStringLiteral("sehir"), this);
    telefon = Box(QStringLiteral("telefon"), this);
    fax = Box(QStringLiteral("fax"), this);
    vd = Box(QStringLiteral("vd"), this);
    vn = Box(QStringLiteral("vn"), this);
    yetkili = Box(QStringLiteral("yetkili"), this);
    kullaniciadi = Box(QStringLiteral("kullaniciadi"), this);
    sifre = Box(QStringLiteral("sifre"), this); // the password is typed in plain text here
    mail = Box(QStringLiteral("mail"), this);
    kargoambar = Box(QStringLiteral("kargoambar"), this);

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
    form->addWidget(lblid, row++, 0, 1, 3);
    form->addWidget(Heading(QStringLiteral("Firma Bilgileri"), this), row++, 0, 1, 3);
    addRow("Firma Adı:", firmaadi);
    addRow("Adres:", adres1);
    addRow("Adres2:", adres2);
    addRow("İlçe/Şehir:", ilce, sehir);
    addRow("Telefon/Fax:", telefon, fax);
    addRow("Vergi Dairesi / No:", vd, vn);
    addRow("Yetkili:", yetkili);
    form->addWidget(Heading(QStringLiteral("Kullanıcı Bilgileri"), this), row++, 0, 1, 3);
    addRow("Kullanıcı Adı:", kullaniciadi);
    addRow("Şifre:", sifre);
    addRow("Mail:", mail);
    addRow("Kargo Ambar:", kargoambar);

    const RequestButtons buttons = MakeRequestButtons(this);
    sendButton = buttons.send;
    closeButton = buttons.close;
    connect(sendButton, &QPushButton::clicked, this, &PasswordRequestDialog::onSendClicked);
    connect(closeButton, &QPushButton::clicked, this, &PasswordRequestDialog::onCloseClicked);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addStretch(1);
    column->addWidget(buttons.strip);

    _idsi = GetMachineId();
    lblid->setText(QStringLiteral("Bilgisayar ID: ") + GetMachineId());
    kullaniciadi->setText(Bilgim->ADI());
    firmaadi->setText(Bilgim->CariAdi());
    m_calls = new CallsUnderWay(this);
    LoadCustomerDetails();
    setWindowTitle(kSubject);
    CentreOverOwner(this, parent);
}

PasswordRequestDialog::~PasswordRequestDialog() = default;

void PasswordRequestDialog::LoadCustomerDetails()
{
    // "Gönder" waits for it: the window's connection serves one call at a time.
    m_calls->startFrom(sendButton, con, {},
                       [](ServerMethodsClient& proxy) { return proxy.MobilCariBilgisiGetir(0, GetMachineId()); },
                       [this](const CallResult<std::optional<TMobilCariBilgisi>>& found) {
                           // No customer for this machine: the boxes stay empty.
                           if (!found || !*found)
                               return;
                           const TMobilCariBilgisi& record = **found;
                           const std::pair<QLineEdit*, QString> boxes[] = {
                               {adres1, record.ADRES1()},       {adres2, record.ADRES2()}, {ilce, record.ILCE()},
                               {sehir, record.SEHIR()},         {telefon, record.TEL1()},  {fax, record.FAX1()},
                               {vd, record.VERGIDAIRESI()},     {vn, record.VERGINO()},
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

bool PasswordRequestDialog::ValidateRequestForm()
{
    const std::pair<QLineEdit*, const char*> required[] = {
        {firmaadi, "Firma Adı boş olamaz !"},  {adres1, "Adres boş olamaz !"},
        {ilce, "İlçe Adı boş olamaz !"},       {sehir, "Şehir Adı boş olamaz !"},
        {telefon, "Telefon  boş olamaz !"},    {yetkili, "Yetkili  boş olamaz !"},
        {kullaniciadi, "Kullanıcı  boş olamaz !"}, {sifre, "Şifre  boş olamaz !"},
        {mail, "Mail  boş olamaz !"},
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

void PasswordRequestDialog::SendPasswordChangeRequest()
{
    // The boxes as they are, spaces included.
    const QStringList v{firmaadi->text(), adres1->text(),  adres2->text(),       ilce->text(),
                        sehir->text(),    telefon->text(), fax->text(),          vd->text(),
                        vn->text(),       yetkili->text(), kullaniciadi->text(), sifre->text(),
                        mail->text(),     kargoambar->text()};
    m_calls->startFrom(sendButton, con, {},
                       [v](ServerMethodsClient& proxy) {
                           proxy.MailGonserCari(GetMachineId(), kSubject, v[0], v[1], v[2], v[3], v[4], v[5], v[6],
                                                v[7], v[8], v[9], v[10], v[11], v[12], v[13]);
                       },
                       [](const CallResult<void>& sent) {
                           if (sent)
                               ShowMessageDialog(QStringLiteral("İsteğiniz Gönderildi!"), MsgDlgType::Information,
                                                 mbOK, mbOK);
                       });
}

void PasswordRequestDialog::onSendClicked()
{
    if (ValidateRequestForm())
        SendPasswordChangeRequest();
}

void PasswordRequestDialog::onCloseClicked()
{
    reject();
}
