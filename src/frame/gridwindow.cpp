/*
 * Builds a dialog that shows one dataset in a grid above a bottom button bar, and lets subclasses
 * place more widgets around the grid. The constructor creates the dataset, the grid and the two
 * bar buttons, and stacks them in a vertical layout whose last item is the button bar. setUpGrid
 * must then bind the grid to the dataset and its columns, and register the grid's saved layout.
 * Widgets added later go into that stack or into the bar. On the first show, orderTabs rebuilds
 * the Tab order from where the parts stand on screen.
 */
#include "frame/gridwindow.h"

#include "frame/gridlayouts.h"
#include "platform/dataset/clientdataset.h"
#include "platform/grid/gridexport.h"
#include "platform/widgets/namedmenu.h"
#include "server/session.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

// In a QDialog an auto-default button becomes the default one while it has the focus and takes
// Enter; turning that off keeps Enter from clicking bar buttons.
QPushButton* NewWindowButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setMinimumSize(130, 36);
    return button;
}

GridWindow::GridWindow(Session& session, const QString& objectName, const QString& caption, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    m_dataSet = new ClientDataSet(this);
    m_grid = new DataGrid(this);

    m_closeButton = NewWindowButton(QStringLiteral("closeButton"), QStringLiteral("Kapat"), this);
    m_exportButton = NewWindowButton(QStringLiteral("exportButton"), QStringLiteral("Excel Kaydet"), this);
    connect(m_closeButton, &QPushButton::clicked, this, &GridWindow::onCloseClicked);
    connect(m_exportButton, &QPushButton::clicked, this, &GridWindow::onExportClicked);

    // The leading stretch pushes the buttons to the right; addToButtonBar inserts at index 0,
    // before the stretch, so widgets added later sit at the bar's far left.
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch(1);
    m_buttons->addWidget(m_closeButton);
    m_buttons->addWidget(m_exportButton);
    // m_column becomes the dialog's layout, holding the grid and then the bar; addBelowGrid relies
    // on the bar staying its last item.
    m_column = new QVBoxLayout(this);
    m_column->addWidget(m_grid, 1);
    m_column->addLayout(m_buttons);
}

GridWindow::~GridWindow() = default;

void GridWindow::setUpGrid(const QString& gridName, const QString& dataSetName, const ColumnTable& columns,
                           const GridOptions& options, std::vector<FooterSummary> footer)
{
    m_grid->setObjectName(gridName);
    m_dataSet->setObjectName(dataSetName);
    m_grid->configure(m_dataSet, columns, options, std::move(footer));
    // The layout key joins the window and grid names with a slash, as in
    // "ordersWindow/ordersGrid"; the user name is handed over as a function that reads it from the
    // session's login record each time it is called.
    RememberGridLayout(m_grid, objectName() + u'/' + gridName, [this] { return m_session.loginRecord().ADI(); });
}

NamedMenu* GridWindow::createContextMenu(const QString& name)
{
    auto* menu = new NamedMenu(name, m_grid);
    menu->attachAsContextMenu(m_grid->view());
    return menu;
}

void GridWindow::addAboveGrid(QWidget* widget)
{
    // Inserting at the grid's own index pushes the grid down, so repeated calls stack widgets
    // above the grid, top to bottom, in call order.
    m_column->insertWidget(m_column->indexOf(m_grid), widget);
}

void GridWindow::addBelowGrid(QWidget* widget)
{
    // count() - 1 is the bar's index, so the widget lands just above the bar; with nothing added
    // yet the grid is item 0 and the bar item 1, so it goes in at 1.
    m_column->insertWidget(m_column->count() - 1, widget);
}

void GridWindow::addToButtonBar(QWidget* widget)
{
    m_buttons->insertWidget(0, widget);
}

QPushButton* GridWindow::addButton(const QString& name, const QString& caption)
{
    QPushButton* button = NewWindowButton(name, caption, this);
    addToButtonBar(button);
    return button;
}

void GridWindow::sizeToScreen(int widthLess, int heightLess)
{
    // The parent's screen is used so the window opens on the monitor its owner is on; without a
    // parent the primary screen is used.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // The floors of 400 × 300 keep the window usable when the deductions exceed the screen; a 1920
    // × 1080 screen with widthLess 200 and heightLess 150 gives 1720 × 930.
    resize(qMax(area.width() - widthLess, 400), qMax(area.height() - heightLess, 300));
    const QRect over = parentWidget() ? parentWidget()->window()->geometry() : area;
    // move takes the top-left corner, so the target centre less the dialog's own half size centres
    // it over its owner's top-level window.
    move(over.center() - rect().center());
}

void GridWindow::showEvent(QShowEvent* event)
{
    // The flag makes the reordering happen on the first show only, after the subclass constructors
    // have added their parts; later shows keep that order.
    if (!m_tabsOrdered) {
        m_tabsOrdered = true;
        orderTabs();
    }
    QDialog::showEvent(event);
}

// Tab goes through the window in the order its parts stand: what is above
// the grid, the grid, what is below it, then the bottom bar from left to
// right. The screens add their parts after the grid and the bar were made,
// so the order they were made in would put the grid and "Kapat" first.
void GridWindow::orderTabs()
{
    // place gives a widget its (row of m_column, item of the bar) pair: a widget inside a row's
    // widget gets item 0, one inside the bar gets its bar index, which grows left to right, and
    // anything else sorts after every row.
    auto place = [this](QWidget* w) -> std::pair<int, int> {
        for (int i = 0; i < m_column->count(); ++i) {
            QLayoutItem* item = m_column->itemAt(i);
            if (QWidget* part = item->widget(); part && (part == w || part->isAncestorOf(w)))
                return {i, 0};
            if (item->layout() != m_buttons)
                continue;
            for (int j = 0; j < m_buttons->count(); ++j) {
                QWidget* part = m_buttons->itemAt(j)->widget();
                if (part && (part == w || part->isAncestorOf(w)))
                    return {i, j};
            }
        }
        return {m_column->count(), 0};
    };
    QList<QWidget*> chain;
    // Walks the current focus chain once round, keeping only this dialog's descendants that accept
    // Tab focus.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        // The inner box of a spin or date box is reached through its owner.
        const bool inner = w->focusProxy() && w->focusProxy()->isAncestorOf(w);
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !inner)
            chain << w;
    }
    // stable_sort keeps the existing chain order among widgets with the same place, such as
    // several fields inside one container above the grid.
    std::stable_sort(chain.begin(), chain.end(), [&](QWidget* a, QWidget* b) { return place(a) < place(b); });
    // Linking each neighbouring pair writes the sorted order into Qt's Tab chain.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void GridWindow::onCloseClicked()
{
    close();
}

void GridWindow::onExportClicked()
{
    SaveGridAsSpreadsheet(*m_grid, this);
}

