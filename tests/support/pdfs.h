#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QPdfWriter>

#include <string>

// A one-page PDF document with one line of text.
inline QByteArray OneLinePdf(const QString& text)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.drawText(QPointF(100, 100), text);
    painter.end();
    return pdf;
}

// A document call's answer: the announced size, then the stream in base64.
inline std::string PdfAnswer(const QByteArray& pdf, qint64 announced)
{
    return "{\"result\":[" + std::to_string(announced) + ",\"" + pdf.toBase64().toStdString() + "\"]}";
}
