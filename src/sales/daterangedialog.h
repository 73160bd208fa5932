#pragma once

#include <QDate>
#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;

// A date as the server takes it: whole days since 30 December 1899.
double OleDayNumber(QDate date);

// "Tarih Seç": one or two dates for a report, both today at first; "Seç"
// ends it with OK.
class DateRangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit DateRangeDialog(QWidget* parent = nullptr);

    // A one-date report hides the second row.
    void setSingleDate(bool single);

    QDate fromDate() const;
    QDate toDate() const;

    void onChooseClicked(); // "Seç"

    QDateEdit* firstDate = nullptr;
    QDateEdit* lastDate = nullptr;
    QLabel* lastDateCaption = nullptr;
    QPushButton* chooseButton = nullptr;
};

// A date picker of the program: day, month and year, a calendar to drop down.
QDateEdit* NewDatePicker(const QString& name, QWidget* parent);
