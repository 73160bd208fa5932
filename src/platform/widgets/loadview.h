#pragma once

#include <QPointer>

class QAbstractItemModel;
class QAbstractItemView;

// The view of a screen that is cut from its data while a worker refills it, so
// that the fill costs no repainting and the view never reads half-filled data.
class LoadView {
public:
    virtual ~LoadView() = default;
    virtual void detach() = 0;
    virtual void reattach() = 0;
};

// A QAbstractItemView over a model: detached means no model and no updates.
// A view without a model only has its updates suspended.
class ItemViewLoadView : public LoadView {
public:
    explicit ItemViewLoadView(QAbstractItemView* view);

    void detach() override;
    void reattach() override;

private:
    QPointer<QAbstractItemView> m_view;
    QPointer<QAbstractItemModel> m_model;
};
