#pragma once

#include <QString>

#include <functional>

// How the server-access layer tells the user that a call failed. The layer
// shows no windows itself: the program installs a notifier that shows an
// error box; without one (the command-line tool) the text goes to standard
// error. May be called from any thread; the notifier decides where it shows.
namespace failurenotice {

using Notifier = std::function<void(const QString& text)>;

void SetNotifier(Notifier notifier);
void Show(const QString& text);

} // namespace failurenotice
