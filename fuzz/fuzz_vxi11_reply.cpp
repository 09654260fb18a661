// libFuzzer target: the VXI-11 client's reply stream. The input is all the instrument sends
// (record marks, fragments, reply headers, xids, results), then it stops sending; the client opens
// a link, writes, reads, reads to a term character and clears over it. Calls are numbered from 1:
// create_link's reply has xid 1.
#include "platform/visa/visa.h"
#include "platform/visa/vxi11/net.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return 0;
    int room = 1 << 20;
    ::setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
    size_t sent = 0;
    while (sent < size) {
        ssize_t n = ::send(fds[1], data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += size_t(n);
    }
    ::shutdown(fds[1], SHUT_WR);   // the client reads the input, then the end of the stream
    {
        std::unique_ptr<visa::Connection> c;
        auto rpc = std::make_unique<visa::vxi11::RpcChannel>(fds[0]);
        if (visa::vxi11::openLink(std::move(rpc), "inst0", visa::deadlineAfter(1000), &c) == VI_SUCCESS) {
            static const uint8_t query[] = "*IDN?\n";
            static uint8_t buffer[512];
            size_t done = 0;
            c->write(query, sizeof query - 1, &done, 1000);
            if (done > sizeof query - 1) std::abort();
            for (size_t count : {size_t(7), sizeof buffer}) {
                c->read(buffer, count, &done, 1000);
                if (done > count) std::abort();
            }
            c->readToTerm(buffer, sizeof buffer, &done, 1000, '\n');
            if (done > sizeof buffer) std::abort();
            c->clear();
        }
    }
    ::close(fds[1]);
    return 0;
}
