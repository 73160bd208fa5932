#include "platform/dsclient/httpsession.h"

#include "platform/dsclient/servercallerror.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <mutex>

namespace dsclient {

namespace {

using Kind = ServerCallError::Kind;

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    CURL* easy = nullptr;
    std::string body;
    std::string pragma;
    bool started = false;
    bool tooLarge = false;
    int requestsStarted = 0;
};

// Room for `needed` bytes and the padding: the announced length at once, a
// streamed body in doublings that never pass the limit (no copy of a large
// body is left behind by a growth it did not need).
void MakeRoom(std::string& body, size_t needed)
{
    const size_t most = HttpSession::kMaxBodySize + HttpSession::kBodyPadding;
    if (needed + HttpSession::kBodyPadding <= body.capacity())
        return;
    body.reserve(std::min(most, std::max(needed + HttpSession::kBodyPadding, body.capacity() * 2)));
}

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (!transfer->started) {
        transfer->started = true;
        curl_off_t announced = -1;
        if (curl_easy_getinfo(transfer->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
            announced >= 0) {
            if (curl_off_t(HttpSession::kMaxBodySize) < announced) {
                transfer->tooLarge = true;
                return 0; // makes libcurl stop with a write error
            }
            MakeRoom(transfer->body, size_t(announced));
        }
    }
    if (transfer->body.size() + bytes > HttpSession::kMaxBodySize) {
        transfer->tooLarge = true;
        return 0;
    }
    MakeRoom(transfer->body, transfer->body.size() + bytes);
    transfer->body.append(data, bytes);
    return bytes;
}

// Keeps the Pragma header of the answer (the server's session).
size_t ReadHeader(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    std::string_view line(data, bytes);
    constexpr std::string_view kName = "pragma:";
    if (line.size() > kName.size() &&
        std::equal(kName.begin(), kName.end(), line.begin(), [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); })) {
        line.remove_prefix(kName.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
            line.remove_suffix(1);
        transfer->pragma = std::string(line);
    }
    return bytes;
}

// Called right before a request goes out on a new or reused connection. libcurl
// silently repeats a request whose reused connection died without an answer;
// the server may have acted on it already, so the second start is refused.
int BeforeRequest(void* user, char*, char*, int, int)
{
    auto* transfer = static_cast<Transfer*>(user);
    return ++transfer->requestsStarted == 1 ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}

Kind KindOf(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return Kind::ConnectionRefused;
    case CURLE_OPERATION_TIMEDOUT:
        return Kind::Timeout;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return Kind::BadAnswer;
    default:
        return Kind::ConnectionDropped;
    }
}

} // namespace

struct HttpSession::Handles {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // The usual headers and the extra one last asked for, kept until it changes.
    curl_slist* withExtra = nullptr;
    std::string extra;

    ~Handles()
    {
        if (multi && easy)
            curl_multi_remove_handle(multi, easy);
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
        curl_slist_free_all(headers);
        curl_slist_free_all(withExtra);
    }

    curl_slist* headersWith(const std::string& line)
    {
        if (line.empty())
            return headers;
        if (!withExtra || extra != line) {
            curl_slist_free_all(withExtra);
            withExtra = nullptr;
            for (const curl_slist* h = headers; h; h = h->next)
                withExtra = curl_slist_append(withExtra, h->data);
            withExtra = curl_slist_append(withExtra, line.c_str());
            if (!withExtra)
                throw std::bad_alloc();
            extra = line;
        }
        return withExtra;
    }
};

HttpSession::HttpSession() : m_handles(std::make_unique<Handles>())
{
    InitCurlOnce();
    m_handles->multi = curl_multi_init();
    m_handles->easy = curl_easy_init();
    m_handles->headers = curl_slist_append(m_handles->headers, "Content-Type: application/json");
    m_handles->headers = curl_slist_append(m_handles->headers, "Accept: application/json");
    // No "Expect: 100-continue" round trip for bigger bodies.
    m_handles->headers = curl_slist_append(m_handles->headers, "Expect:");
    if (!m_handles->multi || !m_handles->easy || !m_handles->headers)
        throw std::bad_alloc();
}

HttpSession::~HttpSession() = default;

void HttpSession::cancel()
{
    m_cancelled = true;
    curl_multi_wakeup(m_handles->multi);
}

HttpSession::Answer HttpSession::post(const std::string& url, const QByteArray& jsonBody, int connectTimeoutMs,
                                      int totalTimeoutMs, const std::string& extraHeader)
{
    if (m_cancelled)
        throw ServerCallError(Kind::Cancelled, QStringLiteral("the session was cancelled"));

    CURL* easy = m_handles->easy;
    Transfer transfer;
    transfer.easy = easy;
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_reset(easy);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROXY, "");  // never through a proxy from the environment
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TCP_NODELAY, 1L);
    curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, m_handles->headersWith(extraHeader));
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, jsonBody.constData());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(jsonBody.size()));
    // Answers come uncompressed: compressing a large table costs the server far
    // more time than sending it (brotli took over a minute for a 37 MB packet),
    // and decoding runs at memory speed.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, nullptr);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(connectTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(totalTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &ReadHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &BeforeRequest);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);

    curl_multi_add_handle(m_handles->multi, easy);
    int running = 1;
    CURLcode result = CURLE_OK;
    bool cancelledNow = false;
    // Bounded by the time-outs set above; a cancel wakes the poll at once.
    while (running) {
        if (curl_multi_perform(m_handles->multi, &running) != CURLM_OK) {
            result = CURLE_RECV_ERROR;
            break;
        }
        if (m_cancelled) {
            cancelledNow = true;
            break;
        }
        if (running)
            curl_multi_poll(m_handles->multi, nullptr, 0, 1000, nullptr);
    }
    int pending = 0;
    while (CURLMsg* message = curl_multi_info_read(m_handles->multi, &pending)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
            result = message->data.result;
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(m_handles->multi, easy);

    if (cancelledNow)
        throw ServerCallError(Kind::Cancelled, QStringLiteral("the transfer was cancelled"));
    if (transfer.tooLarge)
        throw ServerCallError(Kind::BadAnswer, QStringLiteral("the answer is larger than %1 bytes")
                                                   .arg(qulonglong(kMaxBodySize)));
    if (result != CURLE_OK) {
        QString text = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(result));
        if (result == CURLE_ABORTED_BY_CALLBACK && transfer.requestsStarted > 1)
            text = QStringLiteral("the connection closed after the request was sent; "
                                  "the request is not repeated");
        throw ServerCallError(KindOf(result), QStringLiteral("%1 (%2)").arg(text, QString::fromStdString(url)));
    }

    Answer answer;
    answer.status = status;
    answer.bodySize = transfer.body.size();
    answer.paddedBody = std::move(transfer.body);
    answer.paddedBody.append(kBodyPadding, '\0');
    answer.pragma = std::move(transfer.pragma);
    return answer;
}

} // namespace dsclient
