#include "history/balancechangedialog.h"

#include "platform/format/formatfloat.h"
#include "platform/widgets/wholenumberbox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kLeast = 1;
constexpr int kMost = 1000;

const std::pair<const char*, const char*> kRows[] = {
    {"Barkod:", "barkod"},          {"Açıklama:", "aciklama"},      {"Finish Kod:", "finishkod"},
    {"Marka:", "marka"},            {"Model:", "model"},            {"Alınan sipariş:", "alinan"},
    {"Teslim Edilen:", "teslim"},   {"Elimizde:", "elimizde"},      {"Eski bakiye:", "eskibakiye"},
};

} // namespace

BalanceChangeDialog::BalanceChangeDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("bakiyedegistir"));
    setWindowTitle(QStringLiteral("Bakiye Değiştir"));
    setWindowFlags(Qt::Dialog | Qt::Tool);

    auto* form = new QFormLayout;
    for (const auto& [caption, name] : kRows) {
        auto* value = new QLabel(this);
        value->setObjectName(QString::fromLatin1(name));
        form->addRow(QString::fromUtf8(caption), value);
    }
    yenibakiye = new WholeNumberBox(this);
    yenibakiye->setObjectName(QStringLiteral("yenibakiye"));
    yenibakiye->setRange(kLeast, kMost);
    yenibakiye->setValue(kLeast);
    yenibakiye->installEventFilter(this);
    form->addRow(QStringLiteral("Yeni bakiye:"), yenibakiye);

    Degistir = new QPushButton(QStringLiteral("Değiştir"), this);
    Degistir->setObjectName(QStringLiteral("Degistir"));
    Vazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    Vazgec->setObjectName(QStringLiteral("Vazgec"));
    for (QPushButton* button : {Degistir, Vazgec})
        button->setAutoDefault(false);
    connect(Degistir, &QPushButton::clicked, this, [this] {
        yenibakiye->setValue(std::clamp(yenibakiye->value(), kLeast, kMost));
        accept();
    });
    connect(Vazgec, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Degistir);
    buttons->addWidget(Vazgec);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(buttons);
    yenibakiye->setFocus();
}

QLabel* BalanceChangeDialog::valueLabel(const char* name) const
{
    return findChild<QLabel*>(QString::fromLatin1(name));
}

void BalanceChangeDialog::showLine(const BalanceLine& line, int musteriTipi)
{
    valueLabel("barkod")->setText(line.barkod);
    valueLabel("aciklama")->setText(line.aciklama);
    valueLabel("finishkod")->setText(line.finishkod);
    valueLabel("marka")->setText(line.marka);
    valueLabel("model")->setText(line.model);
    valueLabel("alinan")->setText(FormatGeneral(line.miktar));
    valueLabel("teslim")->setText(FormatGeneral(line.teslimEdilen));
    valueLabel("elimizde")->setText(line.eldeki);
    valueLabel("elimizde")->setVisible(musteriTipi != 0);
    valueLabel("eskibakiye")->setText(FormatGeneral(line.kalan));
}

int BalanceChangeDialog::newBalance() const
{
    return yenibakiye->value();
}

bool BalanceChangeDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == yenibakiye && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter takes what was typed, when it is a balance at all.
            if (yenibakiye->value() > 0)
                accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
