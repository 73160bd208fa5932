#pragma once

#include "platform/dsclient/namedcallback.h"

class MainWindow;

// The server's notification that the home content changed. Runs on the
// channel's own thread: it only queues the reload for the main window and
// answers true at once. The window owns the channel, so it outlives every
// call of Execute.
class NotificationCallback : public dsclient::NamedCallback {
public:
    NotificationCallback(const QString& name, MainWindow* form);

    QJsonValue Execute(const QJsonValue& arg) override;

private:
    MainWindow* m_form;
};
