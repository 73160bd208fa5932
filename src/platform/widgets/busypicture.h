#pragma once

#include <QWidget>

// The turning picture shown while a background load runs. Hidden until
// start(); stop() hides it again. Drawn with QPainter so it stays crisp at
// any device pixel ratio.
class BusyPicture : public QWidget {
    Q_OBJECT
public:
    explicit BusyPicture(QWidget* parent = nullptr);
    ~BusyPicture() override;

    void start();
    void stop();
    bool isRunning() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void advance();

    qint64 m_lastStep = 0; // on the program's animation clock
    int m_step = 0;
};
