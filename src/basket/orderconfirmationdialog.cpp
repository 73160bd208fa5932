/*
 * Builds the order confirmation. OrderSummaryText joins the OrderSummary fields into labelled
 * lines. OrderConfirmationDialog shows that text in a bold fixed-pitch label above the question,
 * with "Evet" accepting and "Hayır" rejecting. setSummary keeps the text exactly as given for
 * summary() and shows it with plain newlines. showBasketChanged reveals the hidden red notice and
 * changes the title when the dealer is asked again.
 */
#include "basket/orderconfirmationdialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QString OrderSummaryText(const OrderSummary& s)
{
    // Each caption is nine characters followed by ": ", so "Cari" is padded with five spaces.
    // "Kargo" appears twice: first for the cargo kind, then for the cargo company.
    const QString lines[] = {
        QStringLiteral("Kullanıcı: ") + s.kullanici,  QStringLiteral("Cari     : ") + s.cari,
        QStringLiteral("Teslim   : ") + s.teslim,     QStringLiteral("Kargo    : ") + s.kargoTuru,
        QStringLiteral("Tutar    : ") + s.tutar,      QStringLiteral("Kalem    : ") + QString::number(s.kalem),
        QStringLiteral("Kargo    : ") + s.kargoFirma,
        QStringLiteral("Açıklama : ") + s.aciklama,
    };
    // The lines are joined with "\r\n" so that summary() returns that form, and setSummary turns
    // it into "\n" only for display.
    return QStringList(std::begin(lines), std::end(lines)).join(QStringLiteral("\r\n"));
}

OrderConfirmationDialog::OrderConfirmationDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("orderConfirmationDialog"));
    setWindowTitle(QStringLiteral("Sipariş Onay"));
    setWindowFlags(Qt::Dialog | Qt::Tool);
    resize(527, 334);

    basketChangedNotice = new QLabel(QStringLiteral("Sepetiniz değişti! Aşağıda sepetinizin şimdiki hali var; "
                                                   "siparişi buna göre onaylayınız."),
                                     this);
    basketChangedNotice->setObjectName(QStringLiteral("basketChangedNotice"));
    basketChangedNotice->setStyleSheet(QStringLiteral("color:#b00020; font-weight:bold;"));
    basketChangedNotice->setWordWrap(true);
    // The notice stays hidden until showBasketChanged, so a first confirmation never shows it.
    basketChangedNotice->hide();

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    summaryLabel = new QLabel(frame);
    summaryLabel->setObjectName(QStringLiteral("summary"));
    QFont fixed;
    // Several families raise the chance of finding a monospaced font, and the TypeWriter hint with
    // fixed pitch keeps the colons aligned if none of them is installed.
    fixed.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                       QStringLiteral("DejaVu Sans Mono")});
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    fixed.setPixelSize(16);
    fixed.setBold(true);
    summaryLabel->setFont(fixed);
    // Plain text keeps names or messages that contain markup characters from being read as rich
    // text.
    summaryLabel->setTextFormat(Qt::PlainText);
    summaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* inFrame = new QVBoxLayout(frame);
    inFrame->addWidget(summaryLabel);

    auto* question = new QLabel(QStringLiteral("Yukarıda bilgileri verilen siparişi onaylıyor musunuz ?"), this);
    question->setObjectName(QStringLiteral("question"));
    QFont bold = font();
    bold.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    bold.setPixelSize(20);
    bold.setBold(true);
    question->setFont(bold);
    question->setAlignment(Qt::AlignCenter);
    question->setWordWrap(true);

    yesButton = new QPushButton(QStringLiteral("Evet"), this);
    yesButton->setObjectName(QStringLiteral("yesButton"));
    noButton = new QPushButton(QStringLiteral("Hayır"), this);
    noButton->setObjectName(QStringLiteral("noButton"));
    for (QPushButton* button : {yesButton, noButton})
        button->setMinimumSize(120, 36);
    connect(yesButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(noButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(yesButton);
    buttons->addStretch(1);
    buttons->addWidget(noButton);
    auto* column = new QVBoxLayout(this);
    column->addWidget(basketChangedNotice);
    column->addWidget(frame, 1);
    column->addWidget(question);
    column->addLayout(buttons);
}

void OrderConfirmationDialog::showBasketChanged()
{
    basketChangedNotice->show();
    setWindowTitle(QStringLiteral("Sipariş Onay - Sepetiniz değişti"));
}

void OrderConfirmationDialog::setSummary(const QString& text)
{
    m_summary = text;
    QString shown = text;
    // replace works in place, so it is applied to the copy; m_summary keeps the "\r\n" text for
    // summary().
    summaryLabel->setText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
