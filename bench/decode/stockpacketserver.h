/*
 * Builds a stock table of the requested row count, encodes it once into a result envelope and
 * serves those bytes from a background thread on a loopback port until destruction.
 * PlainTransferAndParse needs a curl handle that already writes through CollectBody into the same
 * body string it is given; otherwise the parser sees an empty body.
 */
#pragma once

// What the stock-search benchmarks share: a loopback server answering every
// StokAraGetir with one generated stock packet, and the baseline every client
// is measured against (receive the bytes, parse them, visit every value).
#include "stocktable.h"

#include "platform/dsclient/tablecodec.h"

#include <curl/curl.h>
#include <httplib.h>
#include <simdjson.h>

#include <string>
#include <thread>

class StockPacketServer {
public:
    explicit StockPacketServer(int rows)
    {
        m_answer = "{\"result\":[" + dsclient::encodeTable(makeStockTable(rows)) + "]}";
        m_server.Post("/datasnap/rest/TServerMethods1/StokAraGetir",
                     [this](const httplib::Request&, httplib::Response& res) {
                         res.set_content(m_answer, "application/json");
                     });
        // EchoString lets connections open.
        m_server.Post("/datasnap/rest/TServerMethods1/EchoString",
                     [](const httplib::Request&, httplib::Response& res) {
                         res.set_content("{\"result\":[\"ping\"]}", "application/json");
                     });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Waiting here means a client created right after construction never connects before the
        // server listens.
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~StockPacketServer()
    {
        // stop() must come first: listen_after_bind only returns once the server stops, so join
        // would otherwise block forever.
        m_server.stop();
        m_thread.join();
    }
    int port() const { return m_port; }
    std::size_t answerSize() const { return m_answer.size(); }

private:
    std::string m_answer;
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

inline size_t CollectBody(char* data, size_t size, size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    // Returning the full byte count tells curl everything was taken; any other count makes curl
    // abort the transfer.
    return size * count;
}

inline size_t PlainTransferAndParse(CURL* curl, simdjson::dom::parser& parser, std::string& body)
{
    body.clear();
    curl_easy_perform(curl);
    simdjson::dom::element root = parser.parse(body);
    size_t touched = 0;
    // Integers add their value, doubles add their truncated value (12.75 adds 12), strings add
    // their length ("ABC" adds 3), and every other type adds 1.
    for (simdjson::dom::element table : root["result"].get_array()) {
        for (auto field : table.get_object()) {
            for (simdjson::dom::element v : field.value.get_array()) {
                switch (v.type()) {
                case simdjson::dom::element_type::INT64: touched += size_t(int64_t(v)); break;
                case simdjson::dom::element_type::DOUBLE: touched += size_t(double(v)); break;
                case simdjson::dom::element_type::STRING: touched += std::string_view(v).size(); break;
                default: ++touched; break;
                }
            }
        }
    }
    return touched;
}
