#pragma once

#include "frame/tabscreen.h"

#include <QPointer>

class OrderBalancesWindow;

// The "Bakiyeler" tab: the balances window of the customer served now,
// embedded, made anew and fetched every time the tab is shown and freed when
// another tab is chosen.
class BalancesTab : public TabScreen {
    Q_OBJECT
public:
    BalancesTab(const ScreenContext& context, const TabInfo& info, QObject* parent = nullptr);
    ~BalancesTab() override;

    OrderBalancesWindow* balances() const { return m_balances; }

protected:
    void shown() override;
    void hidden() override;

private:
    QPointer<OrderBalancesWindow> m_balances;
};
