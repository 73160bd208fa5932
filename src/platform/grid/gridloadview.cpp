/*
 * Hands a load's detach and reattach on to the grid, and does nothing once the QPointer has gone
 * null with the grid.
 */
#include "platform/grid/gridloadview.h"

#include "platform/grid/datagrid.h"

DataGridLoadView::DataGridLoadView(DataGrid* grid) : m_grid(grid) {}

void DataGridLoadView::detach()
{
    if (m_grid)
        m_grid->detach();
}

void DataGridLoadView::reattach()
{
    if (m_grid)
        m_grid->reattach();
}
