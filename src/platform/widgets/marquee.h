#pragma once

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QWidget>

// A line of items running from right to left across the control, over and
// over, moved by a timer (never a busy loop). A text item is rich text: its
// markup is drawn, not shown. An owner-drawn item shows the picture its owner
// supplies through drawItem. Items are drawn once into pictures and only moved
// afterwards, so a long text costs nothing per step.
class Marquee : public QWidget {
    Q_OBJECT
public:
    enum class ItemStyle { Html, OwnerDrawn };

    explicit Marquee(QWidget* parent = nullptr);
    ~Marquee() override;

    void addItem(const QString& text, ItemStyle style = ItemStyle::Html);
    void clear();
    int itemCount() const { return int(m_items.size()); }
    QString itemText(int index) const { return m_items.at(index).text; }
    ItemStyle itemStyle(int index) const { return m_items.at(index).style; }

    // Pixels between two items.
    void setItemSpacing(int pixels);
    int itemSpacing() const { return m_spacing; }

    // Scrolling runs on the program's animation clock.
    void start();
    void stop();
    bool isActive() const { return isRunning(); }
    bool isRunning() const;

    // How far the line has run since it last entered from the right edge.
    int offset() const { return m_offset; }
    // The items are drawn again on the next step (an owner-drawn picture changed).
    void invalidateItems();

    QSize sizeHint() const override;

signals:
    // An owner-drawn item needs its picture: the handler replaces `bitmap`.
    void drawItem(int index, QPixmap* bitmap);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Item {
        QString text;
        ItemStyle style;
        QPixmap picture;
    };

    void step();
    void tick(qint64 now);
    void renderItems();
    int lineWidth() const;

    QList<Item> m_items;
    // Pictures of the text items removed last, kept for the same texts
    // coming again (a reload of the same line draws nothing anew).
    QHash<QString, QPixmap> m_drawnTexts;
    qint64 m_lastStep = 0;
    int m_spacing = 5;
    int m_offset = 0;
    bool m_rendered = false;
};
