#include "app/mainwindow.h"
#include "basket/baskettab.h"
#include "catalogue/stocklisttab.h"
#include "content/homecontent.h"

#include "sales/customerchoicedialog.h"
#include "server/records.h"

#include <QLineEdit>
#include <QTabWidget>

void MainWindow::onChangeCustomerClicked()
{
    changeCustomer();
}

// The salesperson works for another customer from now on. The window writes
// only the customer's number, code and name into the login record; whatever
// way it was closed, the header follows the record and the stock list is
// where the work goes on.
void MainWindow::changeCustomer()
{
    {
        CustomerChoiceDialog window(m_session, this);
        window.showBasketCount();
        window.showStateCounts();
        window.exec();
    }
    m_home->loadContactLine();
    tabScreen<BasketTab>()->customerChanged();
    tabScreen<StockListTab>()->customerChanged();
}
