#pragma once

#include "frame/gridtabscreen.h"

#include <QImage>

#include <memory>
#include <vector>

// The "Duyurular" tab: the distributor's announcements, one large picture a
// row, each with a hidden title and search text. The list is built anew from
// the server every time the tab is shown; a double click follows the search
// text (campaign tab, new-products tab or a stock search).
class AnnouncementsTab : public GridTabScreen {
    Q_OBJECT
public:
    AnnouncementsTab(const ScreenContext& context, const TabInfo& info, QObject* parent = nullptr);

    void onGridDoubleClicked();
    // The picture of a row of the list; null for a row without one.
    QImage picture(int row) const;

protected:
    void shown() override;

private:
    struct Received;

    std::vector<QImage> m_pictures;
    // The pictures of the running load, decoded on its worker.
    std::shared_ptr<Received> m_received;
};
