#pragma once

#include "frame/gridwindow.h"

class QLabel;

// The invoice behind a statement row, "Evrak Ayrıntısı": its lines, the
// document's data (date, kind, salesperson, number, payment term) and its
// totals as the server computed them.
class InvoiceDetailDialog : public GridWindow {
    Q_OBJECT
public:
    InvoiceDetailDialog(Session& session, QWidget* parent = nullptr);

    // The document's lines and totals as the server sent them, then fitColumns.
    void showInvoice(DataTable lines, DataTable totals);
    // Columns fitted to their content, then showInvoiceInfo.
    void fitColumns();
    void showInvoiceInfo();

    ClientDataSet* fatura() const { return dataSet(); }
    ClientDataSet* footer() const { return m_footer; }

private:
    ClientDataSet* m_footer = nullptr;
};

// "Hareket İncele" on an invoice: the lines and totals of document `idno`
// fetched off the main thread while `starter` is marked busy, then its window
// shown modally; it does not open when they cannot be had (reported).
void ShowInvoiceDetail(Session& session, QWidget* starter, int idno);
