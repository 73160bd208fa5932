/*
 * Forwards each server notification to the main window and answers true right away.
 */
#include "app/notificationcallback.h"

#include "app/mainwindow.h"

NotificationCallback::NotificationCallback(const QString& name, MainWindow* form) : NamedCallback(name), m_form(form) {}

QJsonValue NotificationCallback::Execute(const QJsonValue&)
{
    m_form->notificationReceived();
    return QJsonValue(true);
}
