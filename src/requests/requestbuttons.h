#pragma once

class QPushButton;
class QWidget;

// The bottom strip of the request windows: "Gönder" (Button2) at the left and
// "Kapat" (Button1) at the right, each 131 pixels wide, in a strip 41 high.
struct RequestButtons {
    QWidget* strip = nullptr;
    QPushButton* send = nullptr;
    QPushButton* close = nullptr;
};

RequestButtons MakeRequestButtons(QWidget* window);
