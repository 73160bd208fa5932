#pragma once

#include <QStringList>
#include <QTextStream>

// velkora-call [--server URL] [--ca FILE] [--user NAME --machine ID] METHOD [ARG ...]
// Each ARG is one input parameter as JSON, in catalogue order (a record as its
// JSON object form, a stream as base64 text). With --user the tool first logs
// in as that user on the machine it is registered to with the password
// read from `in`, keeps the session for the call, and takes the argument
// @login for the login record the server answered. Prints {"result":[...]}
// as the client decoded it and returns 0; a server error (a wrong password
// included) goes to standard error with 1; a server that cannot be reached
// or verified gives 2; wrong usage gives 3.
int RunCallTool(const QStringList& arguments, QTextStream& in, QTextStream& out, QTextStream& err);
