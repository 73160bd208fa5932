#pragma once

#include "frame/screencontext.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

// A tab's names: the object name of its page and the caption the tab shows
// until the screen writes a count into it; and the picture that turns while
// the screen loads (it lives in the search bar; none for screens that do not
// load in the background).
struct TabInfo {
    QString objectName;
    QString layoutCaption;
    QWidget* busyPicture = nullptr;
};

// One tab of the main window, the base of every tab screen: its page, its
// caption with the "N=Name" count convention, its activation, the handler
// that runs whenever the tab is shown, and its busy picture. A screen adds
// its own controls to page() and overrides shown().
class TabScreen : public QObject {
    Q_OBJECT
public:
    TabScreen(const ScreenContext& context, const TabInfo& info, QObject* parent = nullptr);
    ~TabScreen() override;

    QWidget* page() const { return m_page; }
    const QString& layoutCaption() const { return m_layoutCaption; }
    Session& session() const { return m_context.session; }
    const ScreenContext& context() const { return m_context; }

    // Puts the page into the context's tab control under the layout caption;
    // from then on shown() runs every time the page becomes the current tab.
    void addToTabs();

    bool isActive() const;
    // Makes this the current tab (which runs shown() when it was not).
    void activate();

    QString caption() const;
    void setCaption(const QString& caption);
    // "count=Name", the form the tab draws as the name with a count badge.
    void setCountCaption(int count);
    // The name written after the count; the layout caption unless set.
    const QString& countName() const { return m_countName; }
    void setCountName(const QString& name) { m_countName = name; }

    QWidget* busyPicture() const { return m_busyPicture; }

    // The rules of the kind of user (MusteriTipi) for this screen; none here.
    virtual void applyUserType(int musteriTipi);

protected:
    // The tab became the current one: the screen's "...Show" handler.
    virtual void shown() {}
    // Another tab became the current one after this one: "...Hide".
    virtual void hidden() {}

    // The main window, as the parent of the screen's dialogs.
    QWidget* window() const { return m_context.window; }
    // Selects the search box's text and gives it the focus, while it is enabled.
    void focusSearchBox() const;

private:
    ScreenContext m_context;
    QPointer<QWidget> m_page;
    QString m_layoutCaption;
    QString m_countName;
    QPointer<QWidget> m_busyPicture;
    bool m_current = false;
};
