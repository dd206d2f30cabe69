/*
 * Gives OpenSSL a custom BIO whose reads and writes go straight to recv and send on a socket.
 * Temporary failures become retry flags, by which OpenSSL tells "try again later" from a broken
 * connection.
 */
#include <sip/platform/transport/TlsSocketBio.h>

#include <openssl/bio.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdint>

namespace sip::transport {

namespace {
int descriptor(BIO* bio)
{
    // The data pointer holds the descriptor number itself, not an address, so there is nothing to
    // free.
    return static_cast<int>(reinterpret_cast<std::intptr_t>(BIO_get_data(bio)));
}

bool transient(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR || error == EINPROGRESS;
}

int writeBytes(BIO* bio, char const* bytes, int size)
{
    // Flags left from an earlier call would make a real failure look like a retry.
    BIO_clear_retry_flags(bio);
    ssize_t const sent =
        ::send(descriptor(bio), bytes, static_cast<std::size_t>(size), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent < 0 && transient(errno))
        BIO_set_retry_write(bio);
    return static_cast<int>(sent);
}

int readBytes(BIO* bio, char* buffer, int size)
{
    BIO_clear_retry_flags(bio);
    ssize_t const got = ::recv(descriptor(bio), buffer, static_cast<std::size_t>(size), MSG_DONTWAIT);
    if (got < 0 && transient(errno))
        BIO_set_retry_read(bio);
    // A result of 0, the peer's orderly close, goes up without a retry flag.
    return static_cast<int>(got);
}

long control(BIO* /*bio*/, int command, long /*number*/, void* /*pointer*/)
{
    // OpenSSL flushes the BIO during the handshake and takes 0 as failure, although nothing is
    // buffered here.
    return command == BIO_CTRL_FLUSH ? 1 : 0;
}

int create(BIO* bio)
{
    // OpenSSL refuses reads and writes on a BIO that is not marked as initialised.
    BIO_set_init(bio, 1);
    return 1;
}

BIO_METHOD const* method()
{
    // Built once, on first use, and shared by every BIO made here, so just one type index is
    // taken.
    static BIO_METHOD* const socketMethod = [] {
        BIO_METHOD* made = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "sip socket");
        BIO_meth_set_write(made, writeBytes);
        BIO_meth_set_read(made, readBytes);
        BIO_meth_set_ctrl(made, control);
        BIO_meth_set_create(made, create);
        return made;
    }();
    return socketMethod;
}
} // namespace

bio_st* newSocketBio(int fd)
{
    BIO* bio = BIO_new(method());
    if (bio)
        BIO_set_data(bio, reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)));
    return bio;
}

} // namespace sip::transport
