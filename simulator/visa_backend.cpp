/*
 * Lets a program that talks through the VISA layer reach the simulator inside its own process,
 * with no socket or USB between them. The backend matches resource names to the two models and
 * opens connections, which refer to one long-lived instrument per model and keep only the reply
 * being read. A message goes in whole through write; reads then hand out the next reply piece by
 * piece. One mutex covers the connections' use of the instruments, as several connections may
 * share a model.
 */
#include "simulator/visa_backend.h"

#include "platform/visa/visa.h"
#include "simulator/logging.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace sim {

namespace {

using visa::Backend;
using visa::Connection;
using visa::Status;

std::mutex& simMutex() {
    static std::mutex m;
    return m;
}

// The model asked for by the environment, if any.
bool selectedModel(Model* model) {
    // Exact spelling counts; another value is logged and treated like an unset variable, and
    // *model then stays as it was.
    const char* v = std::getenv(kVisaEnvironment);
    if (!v) return false;
    if (std::strcmp(v, "RQ7310") == 0) {
        *model = Model::RQ7310;
        return true;
    }
    if (std::strcmp(v, "RQ7320") == 0) {
        *model = Model::RQ7320;
        return true;
    }
    qCDebug(lcSim, "%s=%s names no simulated model (RQ7310 or RQ7320)", kVisaEnvironment, v);
    return false;
}

bool namedModel(const std::string& resource, Model* model) {
    for (Model m : {Model::RQ7310, Model::RQ7320})
        if (resource == visaResourceName(m)) {
            *model = m;
            return true;
        }
    return false;
}

class SimConnection : public Connection {
public:
    explicit SimConnection(Instrument& instrument) : instrument_(instrument) {}

    // Each write is a complete message (the `true`), taken in full at once, so the timeout has no
    // use.
    Status write(const uint8_t* data, size_t count, size_t* written, uint32_t) override {
        std::lock_guard lock(simMutex());
        instrument_.write(data, count, true);
        *written = count;
        return VI_SUCCESS;
    }

    // One reply is one message; the simulator answers at once, so no reply means a timeout.
    Status read(uint8_t* buffer, size_t count, size_t* got, uint32_t) override {
        return readUntil(buffer, count, got, -1);
    }

    Status readToTerm(uint8_t* buffer, size_t count, size_t* got, uint32_t, uint8_t termChar) override {
        return readUntil(buffer, count, got, termChar);
    }

    void discardInput() override { clear(); }

    Status clear() override {
        std::lock_guard lock(simMutex());
        pending_.clear();
        offset_ = 0;
        instrument_.clearReplies();
        return VI_SUCCESS;
    }

private:
    // With "12;34" pending, ';' as the end character and room for 10, the first call gives "12;"
    // and VI_SUCCESS_TERM_CHAR, the next "34" and VI_SUCCESS. A termChar of -1 switches the search
    // off.
    Status readUntil(uint8_t* buffer, size_t count, size_t* got, int termChar) {
        std::lock_guard lock(simMutex());
        *got = 0;
        // The next reply is fetched only when the last is used up, so two replies never mix in one
        // read.
        if (offset_ >= pending_.size()) {
            pending_ = instrument_.takeReply();
            offset_ = 0;
            if (pending_.empty()) return VI_ERROR_TMO;
        }
        size_t n = std::min(count, pending_.size() - offset_);
        bool term = false;
        if (termChar >= 0) {
            const void* hit = std::memchr(pending_.data() + offset_, termChar, n);
            if (hit) {
                n = static_cast<size_t>(static_cast<const char*>(hit) - (pending_.data() + offset_)) + 1;
                term = true;
            }
        }
        if (n) std::memcpy(buffer, pending_.data() + offset_, n);
        offset_ += n;
        *got = n;
        // The end of the message outranks the end character: a reply whose last byte is that
        // character gives VI_SUCCESS.
        if (offset_ >= pending_.size()) return VI_SUCCESS;
        return term ? VI_SUCCESS_TERM_CHAR : VI_SUCCESS_MAX_CNT;
    }

    Instrument& instrument_;
    std::string pending_;
    size_t offset_ = 0;
};

class SimBackend : public Backend {
public:
    const char* name() const override { return "sim"; }

    std::vector<Found> find() override {
        Model m;
        if (!selectedModel(&m)) return {};
        return {Found{visaResourceName(m), kVisaMakerId}};
    }

    // Either model opens when named, asked for by the environment or not (a tool's own choice).
    bool handles(const std::string& resource) const override {
        Model m;
        return namedModel(resource, &m);
    }

    Status open(const std::string& resource, uint32_t, std::unique_ptr<Connection>* out) override {
        Model m;
        if (!namedModel(resource, &m)) return VI_ERROR_RSRC_NFOUND;
        *out = std::make_unique<SimConnection>(simulatedInstrument(m));
        qCDebug(lcSim, "simulated %s opened as %s", modelName(m), resource.c_str());
        return VI_SUCCESS;
    }
};

}   // namespace

std::string visaResourceName(Model model) {
    return model == Model::RQ7320 ? "USB0::0xF4ED::0x7320::RQ7320S000142::INSTR"
                                  : "USB0::0xF4ED::0x7310::RQ7310S000087::INSTR";
}

Instrument& simulatedInstrument(Model model) {
    // Both are built by the first call for either, and the references handed out stay valid after
    // a connection closes.
    static Instrument rq7310(Model::RQ7310), rq7320(Model::RQ7320);
    return model == Model::RQ7320 ? rq7320 : rq7310;
}

std::shared_ptr<Backend> makeVisaBackend() { return std::make_shared<SimBackend>(); }

void registerVisaBackend() { visa::registerDefaultBackend(makeVisaBackend()); }

}   // namespace sim
