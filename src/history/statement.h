#pragma once

#include <QString>

class ClientDataSet;

// The running balance of an account statement: BORC − ALACAK added up row by
// row in the order received, written into BAKIYE, and in D the side: "B" for
// a debit balance (the customer owes), "A" for a credit, " " for exactly 0.
void ComputeRunningBalance(ClientDataSet& ekstre);

// The document behind a statement row, by its type name.
enum class StatementDocument { None = 0, Collection = 1, Invoice = 2 };

// "Tahsilat" and "Tediye" (exactly) are collections and payments; a name that
// contains "Fatura" is an invoice; anything else has no document.
StatementDocument StatementDocumentKind(const QString& turAdi);
