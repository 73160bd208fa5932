#pragma once

#include <QDate>
#include <QString>

#include <functional>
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

// FetchPdfReport: the report, fetched off the main thread while `starter` is
// marked busy, saved in the Documents folder under its file name (an earlier
// one replaced) and opened with the system's viewer; `saved` then gets the
// path, empty when the server sent no document or the transfer fell short.
// False when `starter` was still busy and nothing was asked.
bool FetchPdfReport(Session& session, QWidget* starter, const PdfReportRequest& request,
                    std::function<void(const QString& saved)> saved = {});
