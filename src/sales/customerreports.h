#pragma once

#include <QDate>
#include <QString>

#include <optional>

class QWidget;
class Session;

// A PDF report of a customer that the server draws: its code, the customer
// (0 for all customers), the salesperson's text and the dates.
struct PdfReportRequest {
    int raporno = 0;
    int carino = 0;
    QString saticiadi;
    QDate tarih1;
    QDate tarih2;
};

// The dates of a report from the date dialog ("Tarih Seç"): one date (given
// twice) or two; none when the dialog was closed without "Seç".
std::optional<std::pair<QDate, QDate>> AskReportDates(QWidget* parent, bool singleDate);

// "rapor" + (code + customer) + ".pdf": requests whose sums are equal share a file.
QString PdfReportFileName(int raporno, int carino);

// FetchPdfReport: the report saved in the Documents folder under its file
// name (an earlier one replaced) and opened with the system's viewer; on the
// main connection opened plainly. Returns the saved path; empty when the
// server sent no document or the transfer fell short.
QString FetchPdfReport(Session& session, const PdfReportRequest& request);
