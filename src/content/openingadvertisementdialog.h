#pragma once

#include "server/servercall.h"

#include <QDialog>
#include <QString>

#include <memory>

class BusyPicture;
class QLabel;
class QPushButton;
class QSlider;
class Session;
class GifPicture;
class TabLoad;
struct AdvertisementPage;

// The opening advertisements, one page at a time: titleLabel, picture and the
// counterLabel "page / count". The arrows and the two picture buttons page; any
// other key closes; a click on the picture closes with OK when the page has a
// search text (the caller follows it), otherwise with Cancel. Pages load in
// the background on the window's own connection, one at a time: while a page
// loads the paging buttons are disabled and the arrow keys do nothing.
class OpeningAdvertisementDialog : public QDialog {
    Q_OBJECT
public:
    // Ac: the window with its own clone of the main connection, showing page 1.
    OpeningAdvertisementDialog(Session& session, QWidget* parent = nullptr);
    ~OpeningAdvertisementDialog() override;

    // The count the server reported on the last page load (0 before).
    int adet() const { return m_adet; }
    // The current page, from 1.
    int page() const { return m_page; }
    // The search text of the page last loaded.
    const QString& searchText() const { return m_searchText; }
    bool isLoading() const;

    void showPage(int i);
    void onPreviousClicked();    // previous page
    void onNextClicked();    // next page
    void onCloseClicked(); // "Kapat"
    void onPictureClicked();

signals:
    // A page load has ended (shown, or reported when it failed).
    void pageLoaded();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showPage(const AdvertisementPage& page);
    void showCounter();

    CallTarget m_connection; // the window's own clone of the main connection
    int m_adet = 0;
    int m_page = 1;
    QString m_searchText;
    std::shared_ptr<AdvertisementPage> m_loaded;
    std::shared_ptr<CallFailure> m_failure; // of the last load

    QLabel* titleLabel = nullptr;
    GifPicture* picture = nullptr;
    QSlider* m_zoom = nullptr;
    QWidget* m_paging = nullptr;
    QPushButton* previousButton = nullptr;
    QPushButton* nextButton = nullptr;
    BusyPicture* busyPicture = nullptr;
    QLabel* counterLabel = nullptr;
    QPushButton* closeButton = nullptr;
    TabLoad* m_load = nullptr;
};
