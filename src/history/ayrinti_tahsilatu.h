#pragma once

#include "frame/gridwindow.h"

class QPushButton;

// A collection or payment behind a statement row, "Evrak Ayrıntı": its rows
// and, for a card payment through the virtual POS, "PDF Al", which saves
// the payment receipt in the Documents folder and opens it.
class Tayrinti_tahsilat : public GridWindow {
    Q_OBJECT
public:
    Tayrinti_tahsilat(Session& session, QWidget* parent = nullptr);

    // The rows and the receipt's sequence number; false (reported) when the
    // server could not be reached.
    bool LoadCollection(int idno);
    // The money format on the floating-point fields.
    void EnIyile();
    // "PDF Al": the receipt as "sanalposodeme<sirano>.pdf", opened when saved.
    void belgeyazClick();

    int sirano() const { return m_sirano; }
    QPushButton* belgeyaz = nullptr;

private:
    int m_sirano = 0;
};

void ShowCollectionDetail(Session& session, QWidget* parent, int idno);
