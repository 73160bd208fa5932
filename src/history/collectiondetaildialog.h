#pragma once

#include "frame/gridwindow.h"

class QPushButton;

// A collection or payment behind a statement row, "Evrak Ayrıntı": its rows
// and, for a card payment through the virtual POS, "PDF Al", which saves
// the payment receipt in the Documents folder and opens it.
class CollectionDetailDialog : public GridWindow {
    Q_OBJECT
public:
    CollectionDetailDialog(Session& session, QWidget* parent = nullptr);

    // The rows and the receipt's sequence number as the server sent them;
    // "PDF Al" shows for a card payment (a number above 0).
    void showCollection(DataTable rows, int sirano);
    // The money format on the floating-point fields.
    void fitColumns();
    // "PDF Al": the receipt as "sanalposodeme<sirano>.pdf", opened when saved.
    void onPdfClicked();

    int sirano() const { return m_sirano; }
    QPushButton* pdfButton = nullptr;

private:
    int m_sirano = 0;
};

// The rows of collection `idno` fetched off the main thread while `starter`
// is marked busy, then its window shown modally over the starter's window;
// it opens also without them (the failure reported).
void ShowCollectionDetail(Session& session, QWidget* starter, int idno);
