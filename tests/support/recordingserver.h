#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace testsupport {

// One request as the server received it.
struct RecordedRequest {
    std::string httpMethod;  // "POST", "GET"
    std::string path;        // "/datasnap/rest/TServerMethods1/EchoString"
    std::string key;         // "TServerMethods1/EchoString": class and method after ".../rest/";
                             // the path of any other page ("/resimgoster.ashx")
    std::string body;
    std::string pragma;      // the Pragma header; empty when none was sent
    int connectionId = 0;    // the client's port: one value per TCP connection
};

// What the server does with one request.
struct ScriptedAnswer {
    enum class Ending {
        Complete,            // the whole answer
        CloseMidAnswer,      // headers and half the body, then the connection closes
        CloseWithoutAnswer,  // the request is read, then the connection closes unanswered
        Endless,             // a chunked body that never ends (until the client gives up)
        Huge,                // announces 2 GB of body and starts sending it
    };
    int status = 200;
    std::string body = R"({"result":[]})";
    std::string contentType = "application/json";
    std::string pragma; // a Pragma header of the answer, when not empty
    int delayMs = 0;  // wait before answering (cut short when the server stops)
    Ending ending = Ending::Complete;
    // Passed on to the server forwardTo() names, whose answer is the answer;
    // with CloseWithoutAnswer the server has acted on it and the answer is lost.
    bool forward = false;

    static ScriptedAnswer Json(std::string body, int status = 200);
    static ScriptedAnswer Error(const std::string& text);  // {"error": text}, status 500
    static ScriptedAnswer Html();
    static ScriptedAnswer Delayed(std::string body, int delayMs);
    static ScriptedAnswer Closing(Ending ending, std::string body = R"({"result":["x"]})");
    // Passed on to the real server, which acts on it, and its answer lost on the way back.
    static ScriptedAnswer ForwardedButLost();
};

// An HTTPS server on 127.0.0.1 (the test run's certificate, which the test
// process trusts; plain HTTP when asked) with a port chosen by the system,
// running on its own thread. It records every request and answers by script: per key a queue
// of answers used once each, then the key's default. TServerMethods1/EchoString
// echoes its parameters unless scripted, so connections open against it.
class RecordingServer {
public:
    enum class Transport { Tls, Plain };
    explicit RecordingServer(int port = 0, Transport transport = Transport::Tls);
    ~RecordingServer();
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    int port() const { return m_port; }

    // A key without '/' means a TServerMethods1 method; "/page" any other page.
    void enqueue(const std::string& key, ScriptedAnswer answer);
    void setDefault(const std::string& key, ScriptedAnswer answer);
    // A request finding no queued answer for key waits up to holdMs for one to be
    // enqueued (a long poll), then takes the default.
    void setHold(const std::string& key, int holdMs);
    // Ends the hold of key: the requests it holds take their answer now.
    void release(const std::string& key);
    // How many requests for key are being held at this moment.
    std::size_t held(const std::string& key) const;
    // A request with nothing scripted for it goes on to the reference server
    // (HTTPS) on this port, and comes back with its answer: the recording
    // server stands between a client and a real server.
    void forwardTo(int upstreamPort);

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requests(const std::string& key) const;
    // Waits (bounded) until at least count requests for key have come in.
    bool waitForRequests(const std::string& key, std::size_t count,
                         std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

private:
    ScriptedAnswer answerFor(const RecordedRequest& request);
    static std::string normaliseKey(const std::string& key);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_stopping = false;
    std::vector<RecordedRequest> m_requests;
    std::map<std::string, std::deque<ScriptedAnswer>> m_queued;
    std::map<std::string, ScriptedAnswer> m_defaults;
    std::map<std::string, int> m_holds;
    std::map<std::string, std::size_t> m_held;
    int m_upstreamPort = 0;
};

// A port on 127.0.0.1 where nobody listens (taken from the system, then freed).
int UnusedPort();

// Listens on 127.0.0.1 but never accepts or answers: connects succeed, answers never come.
class SilentPeer {
public:
    SilentPeer();
    ~SilentPeer();
    SilentPeer(const SilentPeer&) = delete;
    SilentPeer& operator=(const SilentPeer&) = delete;
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

} // namespace testsupport
