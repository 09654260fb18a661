// zempra-simgen: the simulated generator served on a TCP port, and on request over VXI-11.
#include "platform/visa/tcp.h"
#include "platform/visa/vxi11/rpc.h"
#include "simulator/server.h"

#include <rpc/pmap_clnt.h>

#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::atomic<bool> gStop{false};

// Stores to an atomic and nothing else, because a signal handler may do very little: removing the
// registration and the last message are left to main, after run() has returned.
void onSignal(int) { gStop = true; }

int usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--model RQ7310|RQ7320] [--host ADDRESS] [--port N]\n"
                 "          [--vxi11 [--portmapper-port N]] [--alter-store-point N]\n"
                 "  --host               IPv4 address to listen on (127.0.0.1)\n"
                 "  --port               raw socket port (5025)\n"
                 "  --vxi11              also serve VXI-11 (TCPIP0::host::INSTR); without\n"
                 "                       --portmapper-port the core channel is registered with the\n"
                 "                       running rpcbind, or a port mapper is served on port 111\n"
                 "  --portmapper-port    serve a port mapper on this port instead (0: a free one);\n"
                 "                       clients find it through ZEMPRA_PORTMAPPER_PORT\n"
                 "  --alter-store-point  test aid: every store upload keeps this point altered\n"
                 "One VXI-11 server per host: a second one refuses to start while the first holds\n"
                 "the port mapper's registration.\n"
                 "As the instruments of the family: values take the unit suffixes of their replies\n"
                 "(HZ KHZ MHZ, V MV, S MS US NS; another one is refused); commands joined by ';' run\n"
                 "in turn and their replies come in one message, joined by ';'; a command or query\n"
                 "not understood gives no reply and queues an error, read with SYST:ERR?\n"
                 "(-113,\"Undefined header\"; 0,\"No error\" when none; *CLS empties the queue).\n",
                 program);
    return 2;
}

// The whole string must be a decimal number from lo to hi: "12x" stops at 'x' and is refused. The
// empty string needs its own test, since strtol leaves `end` on the terminating zero there as
// well. A number too big for a long is clamped to its limit, which lies outside the port range.
// *out is written only on success, so a default survives a refusal.
bool number(const std::string& v, long lo, long hi, long* out) {
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    if (v.empty() || *end || n < lo || n > hi) return false;
    *out = n;
    return true;
}

// The core channel's port as the port mapper on 127.0.0.1:`port` gives it (GETPORT over TCP);
// false when no port mapper answers.
bool askPortmap(uint16_t port, uint32_t* core) {
    using namespace visa::vxi11;
    int fd = visa::connectTcp("127.0.0.1", port, 1000);
    if (fd < 0) return false;
    std::vector<uint8_t> call;
    {
        Xdr x(&call, kHeaderRoom + 16);
        PortmapMapping m{kCoreProgram, kCoreVersion, kIpProtoTcp, 0};
        encodeCall(x, CallHeader{0x5A4D, kPortmapProgram, kPortmapVersion, kPortmapGetPort});
        code(x, m);
        x.finishRecord();
    }
    bool answered = false;
    if (::send(fd, call.data(), call.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(call.size())) {
        RecordReader reader(4096);
        uint8_t buf[512];
        // One deadline for the whole reply, not for each read: a peer that trickles bytes cannot
        // stretch the wait beyond it.
        auto deadline = visa::deadlineAfter(1000);
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, visa::msLeft(deadline)) <= 0) break;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            size_t used = 0;
            // TCP may cut the reply anywhere. The reader keeps what it has between turns, and the
            // loop goes on until the record is whole; `used` is not needed, as only the first
            // record counts.
            const RecordReader::Result got = reader.take(buf, size_t(n), &used);
            if (got == RecordReader::kWhole) {
                const std::vector<uint8_t>& record = reader.record();
                Xdr r(record.data(), record.size());
                uint32_t xid = 0;
                bool success = false;
                // Read left to right: the port stands in the reply only after a successful header,
                // so it is decoded last. True with *core 0 means that a port mapper runs but knows
                // no such server, which main treats otherwise than no answer at all.
                answered = decodeReply(r, &xid, &success) && success && code(r, *core);
                break;
            }
            if (got == RecordReader::kTooLarge) break;
        }
    }
    ::close(fd);
    return answered;
}

// The process listening on TCP `port` of this host (0: none found, or not ours to see) and its name.
int listener(uint16_t port, std::string* name) {
    // Two steps: the kernel's socket table gives the inode of the listening socket, then the
    // process is the one with an open descriptor linking to that inode.
    std::ifstream tcp("/proc/net/tcp");
    std::string line, inode;
    std::getline(tcp, line);
    while (std::getline(tcp, line)) {
        std::istringstream f(line);
        std::string sl, local, remote, state, skip;
        f >> sl >> local >> remote >> state;
        // State 0A is LISTEN. The local address is hexadecimal with the port as its last four
        // digits: "0100007F:13A1" ends in 13A1, which is 5025.
        if (state != "0A" || local.size() < 5 ||
            std::strtoul(local.substr(local.size() - 4).c_str(), nullptr, 16) != port)
            continue;
        // Queues, timer, retransmits, uid and timeout stand between the remote end's state and the
        // inode.
        for (int i = 0; i < 5; ++i) f >> skip;
        f >> inode;
        break;
    }
    if (inode.empty()) return 0;
    const std::string target = "socket:[" + inode + "]";
    DIR* proc = ::opendir("/proc");
    if (!proc) return 0;
    int found = 0;
    while (dirent* e = ::readdir(proc)) {
        // atoi gives 0 for names that are not numbers, such as "self", which leaves the process
        // directories.
        int pid = std::atoi(e->d_name);
        if (pid <= 0) continue;
        std::string fdDir = "/proc/" + std::string(e->d_name) + "/fd";
        DIR* fds = ::opendir(fdDir.c_str());
        // Another user's descriptors cannot be listed without privilege. Such a process is passed
        // over, so 0 can also come back for a port that is served.
        if (!fds) continue;
        while (dirent* d = ::readdir(fds)) {
            char link[64] = "";
            ssize_t n = ::readlink((fdDir + "/" + d->d_name).c_str(), link, sizeof link - 1);
            if (n > 0 && target.compare(0, std::string::npos, link, static_cast<size_t>(n)) == 0) {
                found = pid;
                break;
            }
        }
        ::closedir(fds);
        if (found) break;
    }
    ::closedir(proc);
    if (found) std::getline(std::ifstream("/proc/" + std::to_string(found) + "/comm"), *name);
    return found;
}

// Whether something serves TCP `port` on this host.
bool alive(uint16_t port) {
    std::string name;
    // The socket table is asked first, which costs the other server no connection; the connection
    // attempt settles it when the owner cannot be seen.
    if (listener(port, &name)) return true;
    int fd = visa::connectTcp("127.0.0.1", port, 500);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

}   // namespace

// Options first, then the raw socket, the core channel and its port mapping, in that order, since
// a mapping can only name a port already bound. Returns 2 for a bad command line, 1 when something
// cannot be served, 0 after --help or a normal stop.
int main(int argc, char** argv) {
    sim::Model model = sim::Model::RQ7320;
    // -1 stands for an option not given, as 0 is a value of its own: any free port for the port
    // mapper, the first point for the altered store.
    long port = 5025, portmap = -1, altered = -1;
    bool vxi11 = false;
    std::string host = "127.0.0.1";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool valued =
            a == "--model" || a == "--port" || a == "--host" || a == "--portmapper-port" || a == "--alter-store-point";
        // An option whose value is missing at the end of the line falls through to the last branch
        // and gets the usage text.
        if (valued && i + 1 < argc) {
            std::string v = argv[++i];
            bool ok = true;
            if (a == "--model")
                ok = sim::parseModel(v, &model);
            else if (a == "--host")
                host = v;
            else if (a == "--port")
                ok = number(v, 0, 65535, &port);
            else if (a == "--portmapper-port")
                ok = number(v, 0, 65535, &portmap);
            else
                ok = number(v, 0, sim::kPoints - 1, &altered);
            if (!ok) return usage(argv[0]);
        } else if (a == "--vxi11") {
            vxi11 = true;
        } else if (a == "--help" || a == "-h") {
            usage(argv[0]);
            return 0;
        } else {
            return usage(argv[0]);
        }
    }
    if (portmap >= 0 && !vxi11) return usage(argv[0]);
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    sim::Server server(model);
    if (altered >= 0) server.instrument().alterStores(static_cast<int>(altered));
    std::string error;
    if (!server.listen(host, static_cast<uint16_t>(port), &error)) {
        std::fprintf(stderr, "zempra-simgen: cannot listen on %s:%ld: %s\n", host.c_str(), port, error.c_str());
        return 1;
    }
    std::printf("zempra-simgen: %s on TCPIP0::%s::%u::SOCKET\n", sim::modelName(model), host.c_str(), server.port());
    bool registered = false;
    if (vxi11) {
        if (!server.listenVxi11(host, &error)) {
            std::fprintf(stderr, "zempra-simgen: cannot serve VXI-11 on %s: %s\n", host.c_str(), error.c_str());
            return 1;
        }
        using visa::vxi11::kCoreProgram;
        using visa::vxi11::kCoreVersion;
        if (portmap >= 0) {
            if (!server.listenPortmap(host, static_cast<uint16_t>(portmap), &error)) {
                std::fprintf(stderr, "zempra-simgen: cannot serve the port mapper on %s:%ld: %s\n", host.c_str(),
                             portmap, error.c_str());
                return 1;
            }
        } else {
            // One VXI-11 instrument per host: another server's registration is never taken over.
            uint32_t holder = 0;
            // The two results tell three cases apart: no port mapper (false), one without this
            // program (true, 0), one naming a port (true, that port).
            const bool mapper = askPortmap(visa::vxi11::kPortmapPort, &holder);
            // A registration naming this server's own port is a leftover, as that port is now
            // bound here. alive() comes last because it may open a connection.
            if (mapper && holder != 0 && holder != server.vxi11Port() && alive(static_cast<uint16_t>(holder))) {
                std::string name;
                const int pid = listener(static_cast<uint16_t>(holder), &name);
                std::string who =
                    pid ? " (process " + std::to_string(pid) + (name.empty() ? "" : ", " + name) + ")" : "";
                std::fprintf(stderr,
                             "zempra-simgen: another VXI-11 server holds this host's registration: its core "
                             "channel is on port %u%s. One instrument answers per address: stop it, or "
                             "serve this one with --portmapper-port N\n",
                             holder, who.c_str());
                return 1;
            }
            if (!mapper && !server.listenPortmap(host, visa::vxi11::kPortmapPort, &error)) {
                std::fprintf(stderr,
                             "zempra-simgen: no port mapper runs on this host and port 111 cannot be served "
                             "(%s): run as root, start rpcbind, or use --portmapper-port N\n",
                             error.c_str());
                return 1;
            }
            if (mapper) {   // rpcbind: a stale registration (its server gone) is replaced
                // pmap_set does not replace an existing mapping, so the old one goes first. The
                // result is not looked at: if the removal is refused, pmap_set fails and the
                // message below explains it.
                if (holder != 0) pmap_unset(kCoreProgram, kCoreVersion);
                registered = pmap_set(kCoreProgram, kCoreVersion, IPPROTO_TCP, server.vxi11Port());
                if (!registered && holder != 0) {
                    std::fprintf(stderr,
                                 "zempra-simgen: the port mapper (rpcbind) keeps the registration of a VXI-11 "
                                 "server that is gone (port %u); only its owner or root may replace it. Run as "
                                 "root, remove it (rpcinfo -d 395183 1, as root), or use --portmapper-port N\n",
                                 holder);
                    return 1;
                }
                if (!registered) {
                    std::fprintf(stderr, ::geteuid() != 0
                                             ? "zempra-simgen: the port mapper (rpcbind) refuses the registration: "
                                               "registering needs root. Run as root, or use --portmapper-port N and "
                                               "set ZEMPRA_PORTMAPPER_PORT for the clients\n"
                                             : "zempra-simgen: the port mapper on port 111 refuses the registration: "
                                               "use --portmapper-port N\n");
                    return 1;
                }
            }
        }
        // Non-zero only when this process serves the port mapper; otherwise rpcbind holds the
        // registration.
        if (server.portmapPort())
            std::printf("zempra-simgen: VXI-11 on TCPIP0::%s::INSTR (core channel port %u, port mapper port %u%s)\n",
                        host.c_str(), server.vxi11Port(), server.portmapPort(),
                        server.portmapPort() == visa::vxi11::kPortmapPort ? "" : ": set ZEMPRA_PORTMAPPER_PORT");
        else
            std::printf("zempra-simgen: VXI-11 on TCPIP0::%s::INSTR (core channel port %u, registered with rpcbind)\n",
                        host.c_str(), server.vxi11Port());
    }
    // Output to a pipe or file is buffered, and run() does not return before the stop: a script
    // waiting for these lines would otherwise not see them.
    std::fflush(stdout);
    server.run(&gStop);
    // Removed only while it is still this server's.
    uint32_t now = 0;
    // Asked again because the mapping may have changed hands during the run; removing it blindly
    // could cut off another server.
    if (registered && askPortmap(visa::vxi11::kPortmapPort, &now) && now == server.vxi11Port())
        pmap_unset(visa::vxi11::kCoreProgram, visa::vxi11::kCoreVersion);
    std::printf("zempra-simgen: stopped\n");
    return 0;
}
