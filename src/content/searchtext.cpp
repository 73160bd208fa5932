#include "content/searchtext.h"

#include "frame/screencontext.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTabWidget>

namespace {

const QString kCampaignTag = QStringLiteral("#KAMPANYA#");
const QString kNewTag = QStringLiteral("#YENİ#");

void ActivatePage(QTabWidget* tabs, const QString& pageName)
{
    if (!tabs)
        return;
    QWidget* page = tabs->findChild<QWidget*>(pageName);
    const int index = page ? tabs->indexOf(page) : -1;
    if (index >= 0 && tabs->isTabVisible(index))
        tabs->setCurrentIndex(index);
}

} // namespace

SearchTextTarget TargetOfSearchText(const QString& arama)
{
    if (arama.trimmed().isEmpty())
        return SearchTextTarget::Nothing;
    if (arama == kCampaignTag)
        return SearchTextTarget::CampaignTab;
    if (arama == kNewTag)
        return SearchTextTarget::NewProductsTab;
    return SearchTextTarget::StockSearch;
}

void FollowSearchText(const ScreenContext& context, const QString& arama)
{
    switch (TargetOfSearchText(arama)) {
    case SearchTextTarget::Nothing:
        return;
    case SearchTextTarget::CampaignTab:
        ActivatePage(context.tabs, QStringLiteral("skampanyali"));
        return;
    case SearchTextTarget::NewProductsTab:
        ActivatePage(context.tabs, QStringLiteral("syeniler"));
        return;
    case SearchTextTarget::StockSearch:
        if (context.araedit)
            context.araedit->setText(arama);
        if (context.SpeedButton2)
            context.SpeedButton2->click();
        return;
    }
}
