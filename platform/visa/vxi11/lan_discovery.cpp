// LAN instruments announced by DNS-SD, through the Avahi daemon: _vxi-11._tcp and _lxi._tcp as
// TCPIP0::address::INSTR, _scpi-raw._tcp as TCPIP0::address::port::SOCKET. Without a daemon
// (or a system bus) the client cannot be made and nothing is listed.
#include "platform/visa/vxi11/lan_discovery.h"
#include "platform/visa/backend.h"
#include "platform/visa/logging.h"
#include "platform/visa/visa.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/address.h>
#include <avahi-common/error.h>
#include <avahi-common/simple-watch.h>

#include <chrono>
#include <cstring>

namespace visa {

namespace {

using Clock = std::chrono::steady_clock;

// Browsing ends when every type has reported all it knows for now, or after this.
constexpr int kBrowseMs = 1500;
// Longest wait of one poll iteration. The deadline is looked at between iterations, so a quiet
// network can overrun it by about one slice: 1550 ms instead of 1500.
constexpr int kSliceMs = 50;

const char* const kTypes[] = {"_vxi-11._tcp", "_lxi._tcp", "_scpi-raw._tcp"};

// State shared by find() and the Avahi callbacks, which receive it as their data pointer. The
// callbacks run on the thread that iterates the poll, so the counters need no lock. The search is
// complete when both counters are down to 0.
struct Browse {
    AvahiClient* client = nullptr;
    int browsing = 0;    // browsers not finished
    int resolving = 0;   // resolvers not finished
    std::vector<Backend::Found> found;
};

}   // namespace

std::string resourceFromAnswer(const char* type, const AvahiAddress* address, uint16_t port) {
    if (!address || (address->proto != AVAHI_PROTO_INET && address->proto != AVAHI_PROTO_INET6)) return "";
    char text[AVAHI_ADDRESS_STR_MAX] = "";
    if (!avahi_address_snprint(text, sizeof text, address) || !text[0]) return "";
    // An IPv6 address contains colons, which would be confused with the "::" separators if it were
    // not bracketed.
    const std::string host = address->proto == AVAHI_PROTO_INET6 ? "[" + std::string(text) + "]" : text;
    // Only a raw socket needs the announced port: 5025 gives "TCPIP0::host::5025::SOCKET". For the
    // other types, and for a null type, the port is dropped.
    if (type && std::strcmp(type, "_scpi-raw._tcp") == 0)
        return port ? "TCPIP0::" + host + "::" + std::to_string(port) + "::SOCKET" : "";
    return "TCPIP0::" + host + "::INSTR";
}

namespace {

// Ends one resolver, whether it found the service or failed. Freeing it here matters for the
// count: a resolver left alive could report again and lower resolving twice.
void onResolved(AvahiServiceResolver* r, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event, const char* name,
                const char* type, const char*, const char*, const AvahiAddress* address, uint16_t port,
                AvahiStringList*, AvahiLookupResultFlags, void* data) {
    auto* b = static_cast<Browse*>(data);
    if (event == AVAHI_RESOLVER_FOUND) {
        const std::string resource = resourceFromAnswer(type, address, port);
        if (!resource.empty()) b->found.push_back({resource, 0});
        qCDebug(lcVisa, "LAN: %s (%s): %s", name ? name : "", type ? type : "", resource.c_str());
    }
    --b->resolving;
    avahi_service_resolver_free(r);
}

void onBrowsed(AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol, AvahiBrowserEvent event,
               const char* name, const char* type, const char* domain, AvahiLookupResultFlags, void* data) {
    auto* b = static_cast<Browse*>(data);
    switch (event) {
    // A resolver counts only if it could be made; otherwise no callback would ever lower the
    // count, and find() would wait until its deadline.
    case AVAHI_BROWSER_NEW:
        // IPv4 addresses: what resource names and the socket backends take most simply.
        if (avahi_service_resolver_new(b->client, interface, protocol, name, type, domain, AVAHI_PROTO_INET,
                                       AvahiLookupFlags(0), onResolved, b))
            ++b->resolving;
        break;
    // The services already known are reported before this event, so their resolvers are counted
    // before browsing drops, and the loop in find() does not stop between the two stages.
    case AVAHI_BROWSER_ALL_FOR_NOW:
    case AVAHI_BROWSER_FAILURE: --b->browsing; break;
    default: break;
    }
}

// Contributes names to the search only: it claims no resource and refuses to open one.
class LanBackend : public Backend {
public:
    const char* name() const override { return "lan"; }
    const char* costlyFind() const override { return "TCPIP"; }
    bool handles(const std::string&) const override { return false; }   // opened by socket and vxi11
    Status open(const std::string&, uint32_t, std::unique_ptr<Connection>*) override { return VI_ERROR_RSRC_NFOUND; }

    std::vector<Found> find() override {
        AvahiSimplePoll* poll = avahi_simple_poll_new();
        if (!poll) return {};
        Browse b;
        int error = 0;
        // With no flags set, the call fails at once when the daemon is absent, instead of waiting
        // for it to appear.
        b.client = avahi_client_new(avahi_simple_poll_get(poll), AvahiClientFlags(0), nullptr, nullptr, &error);
        if (!b.client) {
            qCDebug(lcVisa, "LAN discovery: no Avahi daemon (%s)", avahi_strerror(error));
            avahi_simple_poll_free(poll);
            return {};
        }
        std::vector<AvahiServiceBrowser*> browsers;
        for (const char* type : kTypes) {
            // Unspecified interface and protocol browse all of them; the null domain means the
            // default one.
            AvahiServiceBrowser* sb = avahi_service_browser_new(b.client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, type,
                                                                nullptr, AvahiLookupFlags(0), onBrowsed, &b);
            if (sb) {
                browsers.push_back(sb);
                ++b.browsing;
            }
        }
        auto deadline = Clock::now() + std::chrono::milliseconds(kBrowseMs);
        // If no browser could be made, both counters are 0 and the loop is skipped. A nonzero
        // result from the iteration means that the poll quit or failed, so there is nothing more
        // to wait for.
        while ((b.browsing > 0 || b.resolving > 0) && Clock::now() < deadline)
            if (avahi_simple_poll_iterate(poll, kSliceMs) != 0) break;
        // The order matters: browsers belong to the client, and the client uses the poll. Once the
        // client is gone, no callback can reach b, which lives on this stack frame.
        for (AvahiServiceBrowser* sb : browsers) avahi_service_browser_free(sb);
        avahi_client_free(b.client);   // frees the resolvers still running
        avahi_simple_poll_free(poll);
        // What was resolved before the deadline is returned even if other answers were still
        // pending.
        return b.found;
    }
};

}   // namespace

std::shared_ptr<Backend> makeLanBackend() { return std::make_shared<LanBackend>(); }

}   // namespace visa
