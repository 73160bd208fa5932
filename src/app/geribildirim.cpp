/*
 * Answers the server's notification by queuing a home-content reload on the form, returning true.
 */
#include "app/geribildirim.h"

#include "app/tform1.h"

TGeriBildirim::TGeriBildirim(const QString& name, TForm1* form) : NamedCallback(name), m_form(form) {}

QJsonValue TGeriBildirim::Execute(const QJsonValue&)
{
    m_form->GeriBildirimAlQue();
    return QJsonValue(true);
}
