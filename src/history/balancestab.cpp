/*
 * Hosts the balances window inside a tab page. shown() builds a fresh window for the login
 * record's customer with the Tab opener, adds it to the page's layout and loads the balances;
 * hidden() deletes the window.
 */
#include "history/balancestab.h"

#include "history/orderbalanceswindow.h"
#include "server/session.h"

#include <QVBoxLayout>

BalancesTab::BalancesTab(const ScreenContext& context, const TabInfo& info, QObject* parent)
    : TabScreen(context, info, parent)
{
    auto* layout = new QVBoxLayout(page());
    // The layout has no margins, so the embedded window fills the whole page.
    layout->setContentsMargins(0, 0, 0, 0);
}

BalancesTab::~BalancesTab() = default;

void BalancesTab::shown()
{
    delete m_balances;
    m_balances = new OrderBalancesWindow(session(), session().loginRecord(), BalancesOpener::Tab, page());
    page()->layout()->addWidget(m_balances);
    m_balances->show();
    m_balances->loadBalances();
}

void BalancesTab::hidden()
{
    delete m_balances;
}
