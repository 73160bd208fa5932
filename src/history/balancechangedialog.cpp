/*
 * Asks for a new whole-number balance for one order line and shows the line's details as read-only
 * labels. The labels are built from a table of captions and object names and found again by name
 * in showLine. The new value lives in a box limited to 1..1000. Both the change button and Enter
 * in the box accept the dialog, and the caller reads newBalance after exec returns.
 */
#include "history/balancechangedialog.h"

#include "history/changebuttons.h"
#include "platform/format/formatfloat.h"
#include "platform/widgets/wholenumberbox.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kLeast = 1;
constexpr int kMost = 1000;

// The second member of each pair is the label's object name, which valueLabel looks up; showLine
// uses the same names.
const std::pair<const char*, const char*> kRows[] = {
    {"Barkod:", "barkod"},          {"Açıklama:", "aciklama"},      {"Finish Kod:", "finishkod"},
    {"Marka:", "marka"},            {"Model:", "model"},            {"Alınan sipariş:", "alinan"},
    {"Teslim Edilen:", "teslim"},   {"Elimizde:", "elimizde"},      {"Eski bakiye:", "eskibakiye"},
};

} // namespace

BalanceChangeDialog::BalanceChangeDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("balanceChangeDialog"));
    setWindowTitle(QStringLiteral("Bakiye Değiştir"));
    setWindowFlags(Qt::Dialog | Qt::Tool);

    auto* form = new QFormLayout;
    for (const auto& [caption, name] : kRows) {
        auto* value = new QLabel(this);
        value->setObjectName(QString::fromLatin1(name));
        form->addRow(QString::fromUtf8(caption), value);
    }
    newBalanceBox = new WholeNumberBox(this);
    newBalanceBox->setObjectName(QStringLiteral("newBalanceBox"));
    newBalanceBox->setRange(kLeast, kMost);
    newBalanceBox->setValue(kLeast);
    newBalanceBox->installEventFilter(this);
    form->addRow(QStringLiteral("Yeni bakiye:"), newBalanceBox);

    const ChangeButtons buttons = MakeChangeButtons(this);
    changeButton = buttons.change;
    cancelButton = buttons.cancel;
    // The buttons are not auto-default, so Enter does not press them; the box's event filter
    // handles Enter instead.
    for (QPushButton* button : {changeButton, cancelButton})
        button->setAutoDefault(false);
    connect(changeButton, &QPushButton::clicked, this, [this] {
        // The value is clamped once more before accepting, so anything above 1000 becomes 1000 and
        // anything below 1 becomes 1.
        newBalanceBox->setValue(std::clamp(newBalanceBox->value(), kLeast, kMost));
        accept();
    });
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(buttons.row);
    newBalanceBox->setFocus();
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
    // Only a customer of kind 0 has the stock-in-hand value hidden.
    valueLabel("elimizde")->setVisible(musteriTipi != 0);
    valueLabel("eskibakiye")->setText(FormatGeneral(line.kalan));
}

int BalanceChangeDialog::newBalance() const
{
    return newBalanceBox->value();
}

bool BalanceChangeDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == newBalanceBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter takes what was typed, when it is a balance at all.
            if (newBalanceBox->value() > 0)
                accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
