#pragma once

// Lets the server-access layer report its failures (the connection message,
// a server's own error text) in the program's error box. Called once when
// the program starts, before any server call.
void ShowFailuresInMessageBoxes();
