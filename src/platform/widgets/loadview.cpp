#include "platform/widgets/loadview.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace {

// setModel() gives the view a fresh selection model each time and leaves the
// old one alive; drop it when the view made it, so repeated loads do not pile
// them up.
void SetModelKeepingNoStaleSelection(QAbstractItemView* view, QAbstractItemModel* model)
{
    QItemSelectionModel* old = view->selectionModel();
    view->setModel(model);
    if (old && old != view->selectionModel() && old->parent() == view)
        delete old;
}

} // namespace

ItemViewLoadView::ItemViewLoadView(QAbstractItemView* view) : m_view(view) {}

void ItemViewLoadView::detach()
{
    if (!m_view)
        return;
    m_model = m_view->model();
    m_view->setUpdatesEnabled(false);
    if (m_model)
        SetModelKeepingNoStaleSelection(m_view, nullptr);
}

void ItemViewLoadView::reattach()
{
    if (!m_view)
        return;
    if (m_model)
        SetModelKeepingNoStaleSelection(m_view, m_model);
    m_view->setUpdatesEnabled(true);
}
