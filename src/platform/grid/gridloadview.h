#pragma once

#include "platform/widgets/loadview.h"

#include <QPointer>

class DataGrid;

// A grid as the view of a tab load: cut from its dataset and frozen while the
// worker refills the dataset, attached again (footer recomputed) afterwards.
class DataGridLoadView : public LoadView {
public:
    explicit DataGridLoadView(DataGrid* grid);

    void detach() override;
    void reattach() override;

private:
    QPointer<DataGrid> m_grid;
};
