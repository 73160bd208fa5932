/*
 * Holds the date helpers of the report screens and the small "Tarih Seç" tool window that asks for
 * one or two dates; callers set setSingleDate before exec and read fromDate and toDate after an
 * Accepted exec.
 */
#include "sales/daterangedialog.h"

#include "platform/widgets/windowplacement.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

double OleDayNumber(QDate date)
{
    // Counts days from 30 December 1899: 31 December 1899 gives 1, 1 January 1900 gives 2, earlier
    // dates go negative, and an invalid date gives 0 because daysTo does.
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
    setObjectName(QStringLiteral("dateRangeDialog"));
    setWindowTitle(QStringLiteral("Tarih Seç"));
    auto* grid = new QGridLayout(this);
    // Both rows carry the same caption.
    auto* firstDateCaption = new QLabel(QStringLiteral("Tarih 1:"), this);
    firstDateCaption->setObjectName(QStringLiteral("firstDateCaption"));
    lastDateCaption = new QLabel(QStringLiteral("Tarih 1:"), this);
    lastDateCaption->setObjectName(QStringLiteral("lastDateCaption"));
    firstDate = NewDatePicker(QStringLiteral("firstDate"), this);
    lastDate = NewDatePicker(QStringLiteral("lastDate"), this);
    chooseButton = new QPushButton(QStringLiteral("Seç"), this);
    chooseButton->setObjectName(QStringLiteral("chooseButton"));
    // Default button, so Enter in a picker accepts the dialog.
    chooseButton->setDefault(true);
    connect(chooseButton, &QPushButton::clicked, this, &DateRangeDialog::onChooseClicked);
    grid->addWidget(firstDateCaption, 0, 0);
    grid->addWidget(firstDate, 0, 1);
    grid->addWidget(lastDateCaption, 1, 0);
    grid->addWidget(lastDate, 1, 1);
    grid->addWidget(chooseButton, 2, 1, Qt::AlignRight);
    // The first date takes the keyboard when the dialog opens.
    firstDate->setFocus();
    CentreOverOwner(this, parent);
}

void DateRangeDialog::setSingleDate(bool single)
{
    lastDateCaption->setVisible(!single);
    lastDate->setVisible(!single);
    // Shrinks the window to the rows still visible.
    adjustSize();
}

QDate DateRangeDialog::fromDate() const
{
    return firstDate->date();
}

QDate DateRangeDialog::toDate() const
{
    return lastDate->date();
}

void DateRangeDialog::onChooseClicked()
{
    accept();
}
