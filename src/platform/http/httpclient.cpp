#include "platform/http/httpclient.h"

#include "platform/http/trust.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <mutex>
#include <string_view>

namespace http {

namespace {

using Kind = Error::Kind;

// Idle connections older than this are not reused: a server that closes
// idle connections (the reference server after a minute) would otherwise
// close one just as a request goes out on it.
constexpr long kMaxIdleSeconds = 50;
// Idle connections the pool keeps.
constexpr long kPoolSize = 16;

// Counts the connections opened by every client of the process, added from CURLINFO_NUM_CONNECTS
// after each perform.
std::atomic<qint64>& OpenedConnections()
{
    static std::atomic<qint64> opened{0};
    return opened;
}

// std::call_once runs curl_global_init exactly once, even when pools and clients are built on
// several threads at the same time.
void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The callbacks reach this record through their user pointers. It lives on perform's stack, so it
// exists only while perform runs.
struct Transfer {
    const Request* request = nullptr;
    CURL* easy = nullptr;
    std::string body;
    std::string pragma;
    bool started = false;
    bool tooLarge = false;
    bool stoppedByCaller = false;
    bool stalled = false;
    // Raised by BeforeRequest for each start; more than the redirects followed plus one means
    // libcurl tried to send the same request again.
    int requestsStarted = 0;
    // Bytes moved so far and when that last changed, once connected.
    curl_off_t moved = -1;
    std::chrono::steady_clock::time_point lastMove;
};

// Room for `needed` bytes and the padding: the announced length at once, a
// streamed body in doublings that never pass the limit.
void MakeRoom(Transfer& t, size_t needed)
{
    // The padding is reserved with the body, so appending it in perform needs no further room. For
    // a limit of 1000, padding 16, empty capacity and 100 bytes needed: reserve min(1016, 116) =
    // 116; at 200 needed, max(216, 232) = 232.
    const size_t padding = t.request->bodyPadding;
    const size_t most = t.request->maxBodySize + padding;
    if (needed + padding <= t.body.capacity())
        return;
    t.body.reserve(std::min(most, std::max(needed + padding, t.body.capacity() * 2)));
}

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    // With a sink the caller takes every chunk and nothing is kept, so maxBodySize does not apply;
    // a false return becomes 0 here, libcurl ends with a write error, and perform reports
    // Cancelled through stoppedByCaller.
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (t->request->sink) {
        if (!t->request->sink(data, bytes)) {
            t->stoppedByCaller = true;
            return 0;
        }
        return bytes;
    }
    // Only on the first chunk: an announced Content-Length above the limit fails before any byte
    // is kept, and one within it is reserved in a single piece. Without an announced length (-1)
    // the body grows by doublings.
    if (!t->started) {
        t->started = true;
        curl_off_t announced = -1;
        if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK && announced >= 0) {
            if (curl_off_t(t->request->maxBodySize) < announced) {
                t->tooLarge = true;
                return 0; // makes libcurl stop with a write error
            }
            MakeRoom(*t, size_t(announced));
        }
    }
    // Checked on every chunk as well, since a body of unknown length can still pass the limit.
    // With a limit of 1000, 990 bytes held and a chunk of 20, 1010 exceeds it and the transfer
    // stops.
    if (t->body.size() + bytes > t->request->maxBodySize) {
        t->tooLarge = true;
        return 0;
    }
    MakeRoom(*t, t->body.size() + bytes);
    t->body.append(data, bytes);
    return bytes;
}

// Keeps the Pragma header of the answer (the server's session).
size_t ReadHeader(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    std::string_view line(data, bytes);
    constexpr std::string_view kName = "pragma:";
    if (line.size() > kName.size() &&
        std::equal(kName.begin(), kName.end(), line.begin(),
                   [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); })) {
        line.remove_prefix(kName.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
            line.remove_suffix(1);
        t->pragma = std::string(line);
    }
    return bytes;
}

// Called at least once a second while the transfer runs.
int Progress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t uploaded)
{
    auto* t = static_cast<Transfer*>(user);
    // A false return from the caller's progress function makes this return 1, and libcurl ends
    // with CURLE_ABORTED_BY_CALLBACK, which perform reports as Cancelled.
    if (t->request->progress && !t->request->progress(qint64(now), qint64(total))) {
        t->stoppedByCaller = true;
        return 1;
    }
    if (t->request->stallTimeoutMs > 0) {
        // Until the connection stands (its handshake done) the connect time-out applies.
        curl_off_t ready = 0;
        // The pre-transfer time stays 0 until the connection is ready, so no stall is counted
        // during connecting.
        curl_easy_getinfo(t->easy, CURLINFO_PRETRANSFER_TIME_T, &ready);
        if (ready <= 0)
            return 0;
        const auto clock = std::chrono::steady_clock::now();
        // Download and upload bytes count together. moved starts at -1, so the first call after
        // connecting always starts the clock. With stallTimeoutMs 5000 and the sum stuck at 4096
        // for over 5 s, stalled is set and the transfer ends.
        if (now + uploaded != t->moved) {
            t->moved = now + uploaded;
            t->lastMove = clock;
        } else if (clock - t->lastMove > std::chrono::milliseconds(t->request->stallTimeoutMs)) {
            t->stalled = true;
            return 1;
        }
    }
    return 0;
}

// Called right before a request goes out on a new or reused connection. libcurl
// silently repeats a request whose reused connection died without an answer;
// the server may have acted on it already, so the second start is refused. A
// redirect is a new request of its own.
int BeforeRequest(void* user, char*, char*, int, int)
{
    auto* t = static_cast<Transfer*>(user);
    ++t->requestsStarted;
    long redirects = 0;
    curl_easy_getinfo(t->easy, CURLINFO_REDIRECT_COUNT, &redirects);
    // Without redirects the first start passes (1 <= 1) and a silent repeat on a dead reused
    // connection fails (2 > 1). After one redirect is followed, redirects is 1, so its start, the
    // second, still passes.
    return t->requestsStarted <= redirects + 1 ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}

// Called for each new TLS context; the context is handed to AddTrustedAuthorities before the
// handshake.
CURLcode SetUpTls(CURL*, void* sslContext, void*)
{
    AddTrustedAuthorities(sslContext);
    return CURLE_OK;
}

// sent tells whether a request went out, so a time-out or a broken transfer before that becomes
// NotConnected and after it TimedOut or Dropped; the caller can tell a failure before the server
// got anything from one after.
Kind KindOf(CURLcode code, bool sent)
{
    switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return Kind::NotConnected;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return Kind::Certificate;
    case CURLE_OPERATION_TIMEDOUT:
        return sent ? Kind::TimedOut : Kind::NotConnected;
    case CURLE_SSL_CONNECT_ERROR:
        // A peer that does not speak TLS, or a handshake that broke.
        return sent ? Kind::Dropped : Kind::NotConnected;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_TOO_MANY_REDIRECTS:
        return Kind::BadAnswer;
    case CURLE_HTTP_RETURNED_ERROR:
        return Kind::HttpStatus;
    default:
        return sent ? Kind::Dropped : Kind::NotConnected;
    }
}

} // namespace

// The share handle and its locks: connections, TLS sessions, host lookups.
struct Pool::Share {
    // One mutex for each kind of data libcurl may lock; the modulo keeps any kind inside the
    // array. Shared and exclusive access both take the same mutex.
    static constexpr size_t kLocks = CURL_LOCK_DATA_LAST;
    CURLSH* handle = nullptr;
    std::array<std::mutex, kLocks> locks;

    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user)
    {
        static_cast<Share*>(user)->locks[size_t(data) % kLocks].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* user)
    {
        static_cast<Share*>(user)->locks[size_t(data) % kLocks].unlock();
    }
};

// The lock callbacks receive d.get() as their user data, so the Share sits behind a unique_ptr at
// an address that does not move. A failed curl_share_init is reported as std::bad_alloc.
Pool::Pool() : d(std::make_unique<Share>())
{
    InitCurlOnce();
    d->handle = curl_share_init();
    if (!d->handle)
        throw std::bad_alloc();
    curl_share_setopt(d->handle, CURLSHOPT_LOCKFUNC, &Share::lock);
    curl_share_setopt(d->handle, CURLSHOPT_UNLOCKFUNC, &Share::unlock);
    curl_share_setopt(d->handle, CURLSHOPT_USERDATA, d.get());
    curl_share_setopt(d->handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(d->handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(d->handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
}

Pool::~Pool()
{
    // Every client of the pool is gone: this closes its idle connections.
    curl_share_cleanup(d->handle);
}

std::shared_ptr<Pool> ProcessPool()
{
    // Never destroyed: clients on other threads may still end while static objects go.
    static auto* pool = new std::shared_ptr<Pool>(std::make_shared<Pool>());
    // Each call returns a copy of one shared_ptr, so every caller gets the same Pool.
    return *pool;
}

struct Client::Handles {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;

    ~Handles()
    {
        // The easy handle leaves the multi handle before either is cleaned up.
        if (multi && easy)
            curl_multi_remove_handle(multi, easy);
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
    }
};

// The Client holds its Pool by shared_ptr, so the share handle outlives every easy handle attached
// to it. The multi handle keeps at most kPoolSize idle connections.
Client::Client(std::shared_ptr<Pool> pool) : m_pool(std::move(pool)), m_handles(std::make_unique<Handles>())
{
    InitCurlOnce();
    m_handles->multi = curl_multi_init();
    m_handles->easy = curl_easy_init();
    if (!m_handles->multi || !m_handles->easy)
        throw std::bad_alloc();
    curl_multi_setopt(m_handles->multi, CURLMOPT_MAXCONNECTS, kPoolSize);
}

Client::~Client() = default;

// The wakeup ends a curl_multi_poll at once, so perform sees the flag within one turn of its loop;
// once the flag is set, perform throws Cancelled before starting.
void Client::cancel()
{
    m_cancelled = true;
    curl_multi_wakeup(m_handles->multi);
}

Answer Client::perform(const Request& request)
{
    if (m_cancelled)
        throw Error(Kind::Cancelled, false, 0, "the client was cancelled");

    CURL* easy = m_handles->easy;
    Transfer transfer;
    transfer.request = &request;
    transfer.easy = easy;
    char errorText[CURL_ERROR_SIZE] = {};

    curl_slist* headers = nullptr;
    // The guard holds a reference to headers, so it frees the final list after every append, on
    // every exit, throws included.
    struct HeaderList {
        curl_slist*& list;
        ~HeaderList() { curl_slist_free_all(list); }
    } freeHeaders{headers};
    if (request.method == Request::Method::Post) {
        headers = curl_slist_append(headers, "Content-Type: application/json");
        headers = curl_slist_append(headers, "Accept: application/json");
        // No "Expect: 100-continue" round trip for bigger bodies.
        headers = curl_slist_append(headers, "Expect:");
    }
    for (const std::string& line : request.headers)
        headers = curl_slist_append(headers, line.c_str());

    // Reset clears the options of the previous request on this reused handle, so nothing set for
    // one request carries over to the next.
    curl_easy_reset(easy);
    curl_easy_setopt(easy, CURLOPT_SHARE, m_pool->d->handle);
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // The same list applies to redirects, so a redirect cannot move to a scheme the first URL was
    // not allowed.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, request.protocols.c_str());
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, request.protocols.c_str());
    if (request.maxRedirects > 0) {
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, request.maxRedirects);
    }
    curl_easy_setopt(easy, CURLOPT_PROXY, ""); // never through a proxy from the environment
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TCP_NODELAY, 1L);
    curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXAGE_CONN, kMaxIdleSeconds);
    // Peers are verified: certificate chain and host name.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    // The authorities come from one shared store (SetUpTls), not from a
    // bundle file read again for every new connection.
    curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &SetUpTls);
    if (headers)
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    if (request.method == Request::Method::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl reads the body from request.body without copying it, so it must stay unchanged
        // until perform returns.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    // A null value turns off decoding of compressed answers; otherwise the given encodings are
    // announced and decoded.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING,
                     request.acceptEncoding.empty() ? nullptr : request.acceptEncoding.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(request.totalTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, request.failOnErrorStatus ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &ReadHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &BeforeRequest);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, &transfer);
    // The progress callback is set only when a caller callback or a stall time-out needs it.
    if (request.progress || request.stallTimeoutMs > 0) {
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Progress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    }
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);

    curl_multi_add_handle(m_handles->multi, easy);
    int running = 1;
    CURLcode result = CURLE_OK;
    bool cancelledNow = false;
    // Bounded by the time-outs set above; a cancel wakes the poll at once.
    while (running) {
        // A failure of the multi handle as a whole is reported as a receive error.
        if (curl_multi_perform(m_handles->multi, &running) != CURLM_OK) {
            result = CURLE_RECV_ERROR;
            break;
        }
        if (m_cancelled) {
            cancelledNow = true;
            break;
        }
        // The poll waits at most a second for activity, so the loop also turns when nothing
        // happens.
        if (running)
            curl_multi_poll(m_handles->multi, nullptr, 0, 1000, nullptr);
    }
    int pending = 0;
    // Every pending message is read, so none is left for the next perform; only the DONE message
    // of this easy handle sets the result.
    while (CURLMsg* message = curl_multi_info_read(m_handles->multi, &pending)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
            result = message->data.result;
    }
    long status = 0;
    // The status stays 0 when no answer arrived.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    long connects = 0;
    if (curl_easy_getinfo(easy, CURLINFO_NUM_CONNECTS, &connects) == CURLE_OK && connects > 0)
        OpenedConnections() += connects;
    const char* finalUrl = nullptr;
    // finalUrl belongs to the easy handle and is copied into the Answer before the next reset.
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &finalUrl);
    curl_multi_remove_handle(m_handles->multi, easy);

    // Set when any request went out, so the error tells whether the server may have received it.
    const bool sent = transfer.requestsStarted > 0;
    // The callbacks' flags are checked before libcurl's result, since each of these ends also
    // leaves an abort or write error that KindOf would name wrongly.
    if (cancelledNow || transfer.stoppedByCaller)
        throw Error(Kind::Cancelled, sent, status, "the transfer was cancelled");
    if (transfer.stalled)
        throw Error(Kind::Stalled, sent, status,
                    "nothing arrived for " + std::to_string(request.stallTimeoutMs) + " ms (" + request.url + ")");
    if (transfer.tooLarge)
        throw Error(Kind::TooLarge, sent, status,
                    "the answer is larger than " + std::to_string(request.maxBodySize) + " bytes");
    if (result != CURLE_OK) {
        std::string text = errorText[0] ? errorText : curl_easy_strerror(result);
        Kind kind = KindOf(result, sent);
        // An abort after more than one start comes from BeforeRequest refusing a repeat, not from
        // a caller.
        if (result == CURLE_ABORTED_BY_CALLBACK && transfer.requestsStarted > 1) {
            kind = Kind::Dropped;
            text = "the connection closed after the request was sent; the request is not repeated";
        }
        throw Error(kind, sent, status, text + " (" + request.url + ")");
    }

    Answer answer;
    answer.status = status;
    answer.bodySize = transfer.body.size();
    answer.body = std::move(transfer.body);
    // bodySize was taken before the zero bytes are added: a 100-byte body with padding 16 gives
    // body.size() 116 and bodySize 100.
    if (request.bodyPadding)
        answer.body.append(request.bodyPadding, '\0');
    answer.pragma = std::move(transfer.pragma);
    if (finalUrl)
        answer.finalUrl = finalUrl;
    return answer;
}

std::string ProtocolsFor(const std::string& url)
{
    return url.rfind("http://", 0) == 0 ? "http,https" : "https";
}

qint64 ConnectionsOpened()
{
    // A running total since the process started, across all clients and pools.
    return OpenedConnections().load();
}

} // namespace http
