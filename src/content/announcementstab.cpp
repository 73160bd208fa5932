/*
 * The announcements tab. Each time the tab is shown, a load fetches the announcements. Its worker
 * builds one table row per entry and decodes each entry's picture into a shared Received object,
 * at the same index as the row. On success beforeRestore moves those pictures into m_pictures,
 * which the custom-drawn picture column reads by row index through picture(). followUp lists the
 * titles whose pictures could not be read.
 */
#include "content/announcementstab.h"

#include "content/hexstream.h"
#include "content/searchtext.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datatable.h"
#include "platform/picture/picture.h"
#include "platform/widgets/messagedialog.h"
#include "server/customerrecords.h"
#include "server/servermethodsclient.h"

#include <QPainter>
#include <QTableView>

// Shared by the fetch lambda, which runs on the load's worker, and the main-thread hooks. Holding
// it by shared pointer keeps it alive for as long as the lambda's copy exists.
struct AnnouncementsTab::Received {
    std::vector<QImage> pictures;
    QStringList unreadable; // titles of announcements whose picture could not be read
};

namespace {

constexpr int kRowHeight = 405;
constexpr int kPictureWidth = 605;

const QString kTitleField = QStringLiteral("BASLIK");
const QString kSearchField = QStringLiteral("ARAMA");

ColumnTable AnnouncementColumns(std::function<QImage(int row)> pictureOf)
{
    ColumnSpec picture;
    picture.caption = QStringLiteral("Duyuru");
    picture.display = DisplayKind::CustomDrawn;
    picture.visibility = ColumnVisibility::ShownNotOffered;
    // Scales the picture to fit the cell, keeping its aspect ratio, and centres it. For example,
    // an 800×400 image in a 605×405 cell becomes 605×302.5, placed 51.25 pixels down.
    picture.paint = [pictureOf](QPainter& painter, const GridCell& cell) {
        const QImage image = pictureOf(cell.row);
        if (image.isNull())
            return;
        const QSizeF size = QSizeF(image.size()).scaled(QSizeF(cell.rect.size()), Qt::KeepAspectRatio);
        const QRectF target(cell.rect.x() + (cell.rect.width() - size.width()) / 2,
                            cell.rect.y() + (cell.rect.height() - size.height()) / 2, size.width(), size.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
    };
    ColumnSpec title;
    title.field = kTitleField;
    title.visibility = ColumnVisibility::HiddenNotOffered;
    // The search column copies the title column's hidden settings; only its field differs.
    ColumnSpec search = title;
    search.field = kSearchField;
    return {picture, title, search};
}

// One row per entry, in the server's order; the pictures beside the rows.
DataTable AnnouncementRows(const TAcilisEkranlariki& ekranlar, std::vector<QImage>& pictures, QStringList& unreadable)
{
    DataTable table;
    table.addField(kTitleField, FieldType::WideString);
    table.addField(kSearchField, FieldType::WideString);
    // Only the pictures are reset here; the caller clears the list of unreadable titles.
    pictures.clear();
    for (const TAcilisEkran& entry : ekranlar.Ekranlar()) {
        table.column(0).appendValue(entry.Baslik());
        table.column(1).appendValue(entry.Arama());
        QImage image;
        // An entry without picture text simply has no picture and is not reported. Bad hex, or
        // bytes that decode to nothing, end up as a null image and the entry's title is reported.
        if (!entry.Resim().isEmpty()) {
            try {
                image = picture::Decode(HexToStream(entry.Resim()));
            } catch (const HexStreamError&) {
            }
            if (image.isNull())
                unreadable << entry.Baslik();
        }
        // A picture, even a null one, is pushed for every entry, so the picture at index i always
        // belongs to table row i.
        pictures.push_back(image);
    }
    return table;
}

} // namespace

AnnouncementsTab::AnnouncementsTab(const ScreenContext& context, const TabInfo& info, QObject* parent)
    : GridTabScreen(context, info, parent), m_received(std::make_shared<Received>())
{
    GridOptions options;
    options.showHeader = false;
    options.indicatorWidth = 0;
    options.rowHeight = kRowHeight;
    options.sorting = false;
    options.headerFilters = false;
    options.columnCustomization = false;
    options.focusRectangle = false;
    setUpGrid(QStringLiteral("announcementsGrid"), QStringLiteral("duyuru"),
              AnnouncementColumns([this](int row) { return picture(row); }), options);
    grid()->view()->setObjectName(QStringLiteral("announcementsGridView"));
    grid()->view()->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    grid()->setColumnWidth(0, kPictureWidth);
    connect(grid(), &DataGrid::rowDoubleClicked, this, &AnnouncementsTab::onGridDoubleClicked);

    GridLoad load;
    load.countCaption = false; // the badges give this tab its count
    load.fetch = [received = m_received](ServerMethodsClient& proxy, const TSonucBilgisi&) {
        // A missing answer is treated as an empty list of announcements.
        const std::optional<TAcilisEkranlariki> ekranlar = proxy.AcilisEkranlarVer2();
        received->unreadable.clear();
        return AnnouncementRows(ekranlar ? *ekranlar : TAcilisEkranlariki(), received->pictures,
                                received->unreadable);
    };
    load.beforeRestore = [this](bool hata) {
        // After a failed load the previous pictures stay. After a successful one they replace the
        // old set, and the worker's vector is left moved-from.
        if (!hata)
            m_pictures = std::move(m_received->pictures);
    };
    load.followUp = [this](bool hata) {
        // The picture column's width is set again after every load.
        grid()->setColumnWidth(0, kPictureWidth);
        // The warning appears only after a successful load, and only if some picture could not be
        // read.
        if (!hata && !m_received->unreadable.isEmpty())
            ShowMessageDialog(QStringLiteral("Şu duyuruların resmi okunamadı: ") + m_received->unreadable.join(", "),
                              MsgDlgType::Warning, mbOK, mbOK);
    };
    setLoad(std::move(load));
}

QImage AnnouncementsTab::picture(int row) const
{
    // Rows outside the stored pictures, negative ones included, give a null image, and the paint
    // lambda then draws nothing.
    return row >= 0 && size_t(row) < m_pictures.size() ? m_pictures[size_t(row)] : QImage();
}

void AnnouncementsTab::shown()
{
    // Every showing of the tab loads the list again from the server.
    startLoad();
}

void AnnouncementsTab::onGridDoubleClicked()
{
    // With no focused row there is no search text, and the double click does nothing.
    const std::optional<QVariant> arama = focusedValue(kSearchField);
    if (!arama)
        return;
    FollowSearchText(context(), arama->toString());
}
