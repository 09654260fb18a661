// zempra-simgen: the simulated generator served on a TCP port, and on request over VXI-11.
#include "platform/visa/vxi11/rpc.h"
#include "simulator/server.h"

#include <rpc/pmap_clnt.h>

#include <netinet/in.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::atomic<bool> gStop{false};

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
                 "  --alter-store-point  test aid: every store upload keeps this point altered\n",
                 program);
    return 2;
}

bool number(const std::string& v, long lo, long hi, long* out) {
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    if (v.empty() || *end || n < lo || n > hi) return false;
    *out = n;
    return true;
}

}   // namespace

int main(int argc, char** argv) {
    sim::Model model = sim::Model::RQ7320;
    long port = 5025, portmap = -1, altered = -1;
    bool vxi11 = false;
    std::string host = "127.0.0.1";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool valued =
            a == "--model" || a == "--port" || a == "--host" || a == "--portmapper-port" || a == "--alter-store-point";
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
        } else if (!server.listenPortmap(host, visa::vxi11::kPortmapPort, &error)) {
            // Port 111 taken (rpcbind runs) or not ours to take: register with the running one.
            pmap_unset(kCoreProgram, kCoreVersion);
            registered = pmap_set(kCoreProgram, kCoreVersion, IPPROTO_TCP, server.vxi11Port());
            if (!registered) {
                std::fprintf(stderr,
                             "zempra-simgen: no port mapper to register with and none can be served on port "
                             "111 (%s): use --portmapper-port N\n",
                             error.c_str());
                return 1;
            }
        }
        if (server.portmapPort())
            std::printf("zempra-simgen: VXI-11 on TCPIP0::%s::INSTR (core channel port %u, port mapper port %u%s)\n",
                        host.c_str(), server.vxi11Port(), server.portmapPort(),
                        server.portmapPort() == visa::vxi11::kPortmapPort ? "" : ": set ZEMPRA_PORTMAPPER_PORT");
        else
            std::printf("zempra-simgen: VXI-11 on TCPIP0::%s::INSTR (core channel port %u, registered with rpcbind)\n",
                        host.c_str(), server.vxi11Port());
    }
    std::fflush(stdout);
    server.run(&gStop);
    if (registered) pmap_unset(visa::vxi11::kCoreProgram, visa::vxi11::kCoreVersion);
    std::printf("zempra-simgen: stopped\n");
    return 0;
}
