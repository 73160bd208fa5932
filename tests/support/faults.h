#pragma once

// The ways a call to the server fails, each played by the scripted server on
// one method (or, for the connection faults, by where the session points).
// Every screen's failure path is tested against all of them.

#include "platform/dsclient/dsconnection.h"
#include "support/recordingserver.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

enum class Fault {
    ErrorAnswer,  // the server answers {"error": text}
    Slow,         // no answer before the response time-out
    Truncated,    // the answer breaks off halfway
    Garbage,      // a page that is no answer of the protocol
    Dropped,      // the request was read, then the connection closed unanswered
    Refused,      // nobody listens
    Silent,       // connections are taken but nothing is ever answered
};

inline const char* FaultName(Fault f)
{
    switch (f) {
    case Fault::ErrorAnswer: return "ErrorAnswer";
    case Fault::Slow: return "Slow";
    case Fault::Truncated: return "Truncated";
    case Fault::Garbage: return "Garbage";
    case Fault::Dropped: return "Dropped";
    case Fault::Refused: return "Refused";
    case Fault::Silent: return "Silent";
    }
    return "?";
}

inline const std::vector<Fault>& AllFaults()
{
    static const std::vector<Fault> all{Fault::ErrorAnswer, Fault::Slow,    Fault::Truncated, Fault::Garbage,
                                        Fault::Dropped,     Fault::Refused, Fault::Silent};
    return all;
}

// Names the cases of a suite instantiated over AllFaults().
struct FaultTestName {
    template <class Info>
    std::string operator()(const Info& info) const
    {
        return FaultName(info.param);
    }
};

// Runs the parameterised suite `Suite` once for every fault.
#define INSTANTIATE_FOR_EVERY_FAULT(Suite)                                                                     \
    INSTANTIATE_TEST_SUITE_P(Faults, Suite, ::testing::ValuesIn(testsupport::AllFaults()),                     \
                             testsupport::FaultTestName())

// What the user is told of a call that failed by the transport: a slow
// answer in words of its own, everything else as the connection message.
inline QString ConnectionMessage(Fault f)
{
    return f == Fault::Slow ? QStringLiteral("Sunucudan bir süredir yanıt gelmiyor; bağlantınız çok yavaş ya da "
                                             "kesilmiş olabilir. Lütfen tekrar deneyiniz.")
                            : QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");
}

// The faults after which the server may have received (and acted on) the call.
inline bool MayHaveArrived(Fault f)
{
    return f != Fault::Refused && f != Fault::Silent;
}

// Plays one fault. The call `method` of `server` fails from now on; for the
// connection faults `connection` is pointed at a port that refuses or stays
// silent. Time-outs are made short so that a slow or silent server fails
// quickly; the slow answer itself never comes while the test runs. The
// silent peer lives as long as the player.
class FaultPlayer {
public:
    FaultPlayer(RecordingServer& server, dsclient::DSConnection& connection) : m_server(server), m_connection(connection)
    {
    }

    void play(Fault f, const std::string& method)
    {
        m_connection.setConnectTimeoutMs(1000);
        m_connection.setResponseTimeoutMs(1000);
        using E = ScriptedAnswer::Ending;
        switch (f) {
        case Fault::ErrorAnswer: m_server.setDefault(method, ScriptedAnswer::Error("Sunucu hatası")); break;
        case Fault::Slow: m_server.setDefault(method, ScriptedAnswer::Delayed(R"({"result":[]})", 600000)); break;
        case Fault::Truncated: m_server.setDefault(method, ScriptedAnswer::Closing(E::CloseMidAnswer)); break;
        case Fault::Garbage:
            m_server.setDefault(method, ScriptedAnswer::Json("<html><body>Bakımdayız</body></html>"));
            break;
        case Fault::Dropped: m_server.setDefault(method, ScriptedAnswer::Closing(E::CloseWithoutAnswer)); break;
        case Fault::Refused: pointAt(UnusedPort()); break;
        case Fault::Silent:
            // Nothing needs answering there: each of the reconnect's tries
            // gives up soon.
            m_connection.setConnectTimeoutMs(300);
            m_connection.setResponseTimeoutMs(300);
            m_silent = std::make_unique<SilentPeer>();
            pointAt(m_silent->port());
            break;
        }
    }

private:
    void pointAt(int port)
    {
        m_connection.close();
        m_connection.setPort(QString::number(port));
    }

    RecordingServer& m_server;
    dsclient::DSConnection& m_connection;
    std::unique_ptr<SilentPeer> m_silent;
};

} // namespace testsupport
