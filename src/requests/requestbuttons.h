#pragma once

class QPushButton;
class QWidget;

// The bottom strip of the request windows: "Gönder" (sendButton) at the left and
// "Kapat" (closeButton) at the right, each 131 pixels wide, in a strip 41 high.
struct RequestButtons {
    QWidget* strip = nullptr;
    QPushButton* send = nullptr;
    QPushButton* close = nullptr;
};

RequestButtons MakeRequestButtons(QWidget* window);
