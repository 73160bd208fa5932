#include "sales/daterangedialog.h"

#include "platform/widgets/windowplacement.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

double OleDayNumber(QDate date)
{
    return double(QDate(1899, 12, 30).daysTo(date));
}

QDateEdit* NewDatePicker(const QString& name, QWidget* parent)
{
    auto* picker = new QDateEdit(QDate::currentDate(), parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return picker;
}

DateRangeDialog::DateRangeDialog(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("tarihsec"));
    setWindowTitle(QStringLiteral("Tarih Seç"));
    auto* grid = new QGridLayout(this);
    // Both rows carry the same caption.
    auto* label1 = new QLabel(QStringLiteral("Tarih 1:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Tarih 1:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    firstDate = NewDatePicker(QStringLiteral("firstDate"), this);
    lastDate = NewDatePicker(QStringLiteral("lastDate"), this);
    chooseButton = new QPushButton(QStringLiteral("Seç"), this);
    chooseButton->setObjectName(QStringLiteral("chooseButton"));
    chooseButton->setDefault(true);
    connect(chooseButton, &QPushButton::clicked, this, &DateRangeDialog::onChooseClicked);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(firstDate, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(lastDate, 1, 1);
    grid->addWidget(chooseButton, 2, 1, Qt::AlignRight);
    firstDate->setFocus();
    CentreOverOwner(this, parent);
}

void DateRangeDialog::setSingleDate(bool single)
{
    Label2->setVisible(!single);
    lastDate->setVisible(!single);
    adjustSize();
}

QDate DateRangeDialog::tarih1() const
{
    return firstDate->date();
}

QDate DateRangeDialog::tarih2() const
{
    return lastDate->date();
}

void DateRangeDialog::onChooseClicked()
{
    accept();
}
