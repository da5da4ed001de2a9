// Preloaded into every test process and its children: a connection or a name
// look-up that would leave loopback is refused, as on a machine without a
// network, and written to the file named by VELMORA_NETGUARD_LOG: a name
// refused at the look-up ("name ...") never reaches a connection; an address
// ("address ...") means code tried to connect past the look-up.

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool isLoopback(const sockaddr* address)
{
    if (address->sa_family == AF_INET) {
        // The unspecified address means this machine too.
        const uint32_t v4 = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
        return (v4 >> 24) == 127 || v4 == INADDR_ANY;
    }
    if (address->sa_family == AF_INET6) {
        const in6_addr& v6 = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        return IN6_IS_ADDR_LOOPBACK(&v6) || IN6_IS_ADDR_UNSPECIFIED(&v6)
            || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
    }
    return true; // local sockets and the rest never leave the machine
}

bool isLoopbackName(const char* node)
{
    const std::string name(node);
    const std::string suffix = ".localhost";
    if (name == "localhost" || (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0))
        return true;
    // The machine's own name is answered from its hosts file.
    char own[256] = {};
    if (gethostname(own, sizeof own - 1) == 0 && name == own)
        return true;
    in_addr v4{};
    in6_addr v6{};
    // A numeric address needs no look-up; connect() judges where it leads.
    return inet_pton(AF_INET, node, &v4) == 1 || inet_pton(AF_INET6, node, &v6) == 1;
}

std::string describe(const sockaddr* address)
{
    char text[INET6_ADDRSTRLEN] = "?";
    if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    else if (address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    return text;
}

void writeAll(int fd, const std::string& text)
{
    [[maybe_unused]] const ssize_t written = write(fd, text.data(), text.size());
}

void note(const std::string& what)
{
    writeAll(STDERR_FILENO, "netguard: refused " + what + "\n");
    const char* log = std::getenv("VELMORA_NETGUARD_LOG");
    if (!log || !*log)
        return;
    const int fd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    writeAll(fd, what + "\n");
    close(fd);
}

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int connect(int fd, const sockaddr* address, socklen_t length)
{
    static const auto real = next<int (*)(int, const sockaddr*, socklen_t)>("connect");
    if (address && !isLoopback(address)) {
        note("address " + describe(address));
        errno = ENETUNREACH;
        return -1;
    }
    return real(fd, address, length);
}

ssize_t sendto(int fd, const void* data, size_t size, int flags, const sockaddr* address, socklen_t length)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t, int, const sockaddr*, socklen_t)>("sendto");
    if (address && !isLoopback(address)) {
        note("address " + describe(address));
        errno = ENETUNREACH;
        return -1;
    }
    return real(fd, data, size, flags, address, length);
}

int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result)
{
    static const auto real = next<int (*)(const char*, const char*, const addrinfo*, addrinfo**)>("getaddrinfo");
    if (node && !isLoopbackName(node)) {
        note(std::string("name ") + node);
        return EAI_NONAME;
    }
    return real(node, service, hints, result);
}

// Lets a test tell that the guard is in its process.
int velmora_netguard_active()
{
    return 1;
}

} // extern "C"
