#pragma once

namespace appserver {

class ServerState;

namespace http {
class Server;
}

// The small web pages the client opens (address echo, item pictures, payment
// page, request form, set-up download), the callback channel and the
// loopback-only notification endpoints.
void InstallWebPages(http::Server& server, ServerState& state);

} // namespace appserver
