#pragma once

// Defaults of the connection time-outs. The platform layer knows no deployment
// values: callers that have their own (from the deployment settings) set them on
// the connection; everything else starts from these.
namespace dsclient {

// Connecting, the TLS handshake included, must be done within this.
inline constexpr int kDefaultConnectTimeoutMs = 10000;
// A call fails after this long without a byte of its answer arriving; a big
// table on a slow link keeps going as long as bytes come.
inline constexpr int kDefaultResponseTimeoutMs = 30000;

} // namespace dsclient
