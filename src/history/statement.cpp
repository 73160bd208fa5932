/*
 * Fills an account statement's running balance and its side letter in place, and maps a statement
 * row's type name to the kind of document it opens.
 */
#include "history/statement.h"

#include "platform/dataset/clientdataset.h"

void ComputeRunningBalance(ClientDataSet& ekstre)
{
    const int borc = ekstre.fieldIndex(QStringLiteral("BORC"));
    const int alacak = ekstre.fieldIndex(QStringLiteral("ALACAK"));
    // If the dataset is inactive or any of BORC, ALACAK, BAKIYE or D is missing, nothing is
    // changed.
    if (!ekstre.isActive() || borc < 0 || alacak < 0 || !ekstre.findField(QStringLiteral("BAKIYE"))
        || !ekstre.findField(QStringLiteral("D")))
        return;
    // Held for the whole loop and released when it goes out of scope.
    ControlsDisabled quiet(ekstre);
    double balance = 0;
    for (int row = 0; row < ekstre.recordCount(); ++row) {
        ekstre.moveTo(row);
        ekstre.edit();
        // Example: rows of (100, 0), (0, 30) and (0, 70) give balances 100 "B", 70 "B" and 0 " ".
        balance += ekstre.value(row, borc).toDouble() - ekstre.value(row, alacak).toDouble();
        ekstre.setFieldValue(QStringLiteral("BAKIYE"), balance);
        QString side = QStringLiteral(" ");
        if (balance > 0)
            side = QStringLiteral("B");
        else if (balance < 0)
            side = QStringLiteral("A");
        ekstre.setFieldValue(QStringLiteral("D"), side);
        ekstre.post();
    }
    // The cursor is moved back to the first row after the last write.
    ekstre.first();
}

StatementDocument StatementDocumentKind(const QString& turAdi)
{
    // These two names must match exactly, while "Fatura" matches anywhere in the name.
    if (turAdi == QLatin1String("Tediye") || turAdi == QLatin1String("Tahsilat"))
        return StatementDocument::Collection;
    if (turAdi.contains(QLatin1String("Fatura")))
        return StatementDocument::Invoice;
    return StatementDocument::None;
}
