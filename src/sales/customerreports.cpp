/*
 * Helpers for the server-drawn customer PDF reports: AskReportDates gets the dates,
 * PdfReportFileName names the file and FetchPdfReport hands the server call to FetchDocument.
 */
#include "sales/customerreports.h"

#include "frame/documentfiles.h"
#include "sales/daterangedialog.h"
#include "server/servermethodsclient.h"
#include "server/servercall.h"
#include "server/session.h"

std::optional<std::pair<QDate, QDate>> AskReportDates(QWidget* parent, bool singleDate)
{
    DateRangeDialog dialog(parent);
    dialog.setSingleDate(singleDate);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // In single-date mode the hidden second picker is ignored and the first date fills both ends.
    return std::pair{dialog.fromDate(), singleDate ? dialog.fromDate() : dialog.toDate()};
}

QString PdfReportFileName(int raporno, int carino)
{
    // For example, code 3 with customer 100 gives rapor103.pdf.
    return QStringLiteral("rapor%1.pdf").arg(raporno + carino);
}

bool FetchPdfReport(Session& session, QWidget* starter, const PdfReportRequest& request,
                    std::function<void(const QString& saved)> saved)
{
    // Read on the calling thread and captured by value with the request, so the fetch lambda holds
    // no reference to the session.
    const qint32 sirano = session.loginRecord().Sirano();
    return FetchDocument(starter, CallTarget::CloneOf(session), PdfReportFileName(request.raporno, request.carino),
                         [request, sirano](ServerMethodsClient& proxy, qint64& size) {
                             // The code goes twice: as the report and as its part.
                             return proxy.RaporGetir(request.raporno, request.raporno, sirano, request.carino,
                                                     request.saticiadi, OleDayNumber(request.tarih1),
                                                     OleDayNumber(request.tarih2), size);
                         },
                         std::move(saved));
}
