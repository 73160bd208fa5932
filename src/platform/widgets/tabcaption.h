#pragma once

#include <QString>

// A tab caption written as count, "=", name ("12=Sepet") is shown as the name
// with the count as a badge; a caption without "=" is shown as it is.
struct TSonuc {
    qint32 sayi = 0;  // the count; 0 without "=" or when the part before it is no whole number
    QString baslik;   // the title: at most 100 characters after the first "=", else the whole caption
};

inline constexpr int kTabTitleMaxLength = 100;

TSonuc ParseTabCaption(const QString& caption);
