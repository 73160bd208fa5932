#pragma once

#include "platform/grid/columnspec.h"
#include "platform/grid/datagrid.h"

#include <QDialog>

#include <functional>

class ClientDataSet;
class NamedMenu;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class Session;

// A push button of the windows' button bars: named, 130 × 36 at the least,
// never taking Enter for itself.
QPushButton* NewWindowButton(const QString& name, const QString& caption, QWidget* parent);

// A secondary window showing one dataset in one grid, the base of the
// document and list windows: the grid and its dataset, what goes below the
// grid, a bottom bar with "Kapat" (closeButton) and "Excel Kaydet" (exportButton) and
// a size taken from the screen.
class GridWindow : public QDialog {
    Q_OBJECT
public:
    GridWindow(Session& session, const QString& objectName, const QString& caption, QWidget* parent = nullptr);
    ~GridWindow() override;

    Session& session() const { return m_session; }
    DataGrid* grid() const { return m_grid; }
    ClientDataSet* dataSet() const { return m_dataSet; }
    QPushButton* closeButton() const { return m_closeButton; }

    void onCloseClicked(); // "Kapat"
    void onExportClicked(); // "Excel Kaydet"

protected:
    void setUpGrid(const QString& gridName, const QString& dataSetName, const ColumnTable& columns,
                   const GridOptions& options = {}, std::vector<FooterSummary> footer = {});
    NamedMenu* createContextMenu(const QString& name);
    // Widgets above the grid, between the grid and the bottom bar, and at the bar's left.
    void addAboveGrid(QWidget* widget);
    void addBelowGrid(QWidget* widget);
    void addToButtonBar(QWidget* widget);
    // A new button at the bar's left (NewWindowButton).
    QPushButton* addButton(const QString& name, const QString& caption);
    // Width = the screen's width less `widthLess`, height likewise, centred
    // over the window's owner (or the screen).
    void sizeToScreen(int widthLess, int heightLess);

    void showEvent(QShowEvent* event) override;

private:
    void orderTabs();

    Session& m_session;
    bool m_tabsOrdered = false;
    DataGrid* m_grid = nullptr;
    ClientDataSet* m_dataSet = nullptr;
    QVBoxLayout* m_column = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_exportButton = nullptr;
};
