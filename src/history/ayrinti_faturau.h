#pragma once

#include "frame/gridwindow.h"

class QLabel;

// The invoice behind a statement row, "Evrak Ayrıntısı": its lines, the
// document's data (date, kind, salesperson, number, payment term) and its
// totals as the server computed them.
class Tayrinti_fatura : public GridWindow {
    Q_OBJECT
public:
    Tayrinti_fatura(Session& session, QWidget* parent = nullptr);

    bool LoadInvoiceLines(int idno);
    bool LoadInvoiceTotals(int idno);
    // Columns fitted to their content, then ShowInvoiceInfo.
    void EnIyile();
    void ShowInvoiceInfo();

    ClientDataSet* fatura() const { return dataSet(); }
    ClientDataSet* alt() const { return m_alt; }

private:
    ClientDataSet* m_alt = nullptr;
};

// "Hareket İncele" on an invoice: the window of document `idno`, shown
// modally; it does not open when the lines or the totals cannot be had.
void ShowInvoiceDetail(Session& session, QWidget* parent, int idno);
