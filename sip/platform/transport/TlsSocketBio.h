#pragma once

struct bio_st;

namespace sip::transport {

/// An OpenSSL BIO over a non-blocking socket that writes with MSG_NOSIGNAL, so that a peer that
/// went away never raises SIGPIPE in the process. It does not own the descriptor.
bio_st* newSocketBio(int fd);

} // namespace sip::transport
