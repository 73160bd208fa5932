#pragma once

#include "frame/gridtabscreen.h"

// The "Cari Ekstre" tab: the account statement with its running balance,
// fetched each time the tab is shown; a row opens the invoice or the
// collection behind it.
class StatementTab : public GridTabScreen {
    Q_OBJECT
public:
    StatementTab(const ScreenContext& context, const TabInfo& info, QObject* parent = nullptr);

    // "Hareket İncele" and the double click.
    void onShowDocumentTriggered();
    void onGridDoubleClicked();

protected:
    void shown() override { startLoad(); }
};
