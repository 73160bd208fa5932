/*
 * Builds the shared bottom strip of the request windows: both buttons and the strip are children
 * of `window`, with the send button at the left and the close button pushed to the right by a
 * stretch. No signal is connected here, so the caller wires the clicks and places `strip` in its
 * own layout.
 */
#include "requests/requestbuttons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

constexpr int kButtonWidth = 131;
constexpr int kStripHeight = 41;

QPushButton* StripButton(const char* name, const QString& caption, QWidget* window)
{
    auto* button = new QPushButton(caption, window);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedWidth(kButtonWidth);
    return button;
}

} // namespace

RequestButtons MakeRequestButtons(QWidget* window)
{
    RequestButtons buttons;
    buttons.send = StripButton("sendButton", QStringLiteral("Gönder"), window);
    buttons.close = StripButton("closeButton", QStringLiteral("Kapat"), window);
    buttons.strip = new QWidget(window);
    buttons.strip->setFixedHeight(kStripHeight);
    auto* row = new QHBoxLayout(buttons.strip);
    row->addWidget(buttons.send);
    row->addStretch(1);
    row->addWidget(buttons.close);
    return buttons;
}
