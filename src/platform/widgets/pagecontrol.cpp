#include "platform/widgets/pagecontrol.h"

#include "platform/widgets/wrappingtabbar.h"

#include <QResizeEvent>
#include <QShortcut>

PageControl::PageControl(QWidget* parent) : QTabWidget(parent)
{
    auto* bar = new WrappingTabBar(this);
    // A stop of the Tab chain: named for a screen reader and for the tests.
    bar->setObjectName(QStringLiteral("tabBar"));
    bar->setAccessibleName(QStringLiteral("Sekmeler"));
    setTabBar(bar);
    // From anywhere in the window, also where a grid would take Ctrl+Tab
    // for its own cells.
    const std::pair<QKeySequence, int> steps[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
    };
    for (const auto& [keys, direction] : steps) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, direction = direction] { step(direction); });
    }
}

void PageControl::step(int direction)
{
    const int n = count();
    for (int i = 1; i < n; ++i) {
        const int index = ((currentIndex() + direction * i) % n + n) % n;
        if (!isTabVisible(index) || !isTabEnabled(index))
            continue;
        setCurrentIndex(index);
        // The focus goes to the page's first control, not back to the old page's.
        QWidget* page = widget(index);
        for (QWidget* w = page->nextInFocusChain(); w != page && page->isAncestorOf(w); w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(page) && w->isEnabled()) {
                w->setFocus(Qt::TabFocusReason);
                return;
            }
        }
        page->setFocus(Qt::TabFocusReason);
        return;
    }
}

WrappingTabBar* PageControl::wrappingTabBar() const
{
    return static_cast<WrappingTabBar*>(tabBar());
}

void PageControl::resizeEvent(QResizeEvent* event)
{
    // The number of tab rows follows the width: the bar asks for its height anew.
    tabBar()->updateGeometry();
    QTabWidget::resizeEvent(event);
}

QString AccessibleTabName(const QString& caption)
{
    // "N=Name" shows as the name with a badge of N: read as "Name, N kalem".
    const qsizetype equals = caption.indexOf(QLatin1Char('='));
    bool isCount = false;
    const int count = equals > 0 ? caption.left(equals).toInt(&isCount) : 0;
    if (!isCount)
        return caption;
    const QString name = caption.mid(equals + 1);
    return count > 0 ? QStringLiteral("%1, %2 kalem").arg(name).arg(count) : name;
}

void SetTabCaption(QTabWidget* tabs, int index, const QString& caption)
{
    if (!tabs || index < 0 || index >= tabs->count() || tabs->tabText(index) == caption)
        return;
    tabs->tabBar()->setAccessibleTabName(index, AccessibleTabName(caption));
    if (qobject_cast<PageControl*>(tabs))
        tabs->tabBar()->setTabText(index, caption);
    else
        tabs->setTabText(index, caption);
}
