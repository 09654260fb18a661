#include "platform/visa/sim_backend.h"

#include "platform/visa/visa.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace visa {

namespace {

std::mutex& simMutex() {
    static std::mutex m;
    return m;
}

// The model asked for by the environment, if any.
bool selectedModel(sim::Model* model) {
    const char* v = std::getenv(kSimEnvironment);
    if (!v) return false;
    if (std::strcmp(v, "RQ7310") == 0) { *model = sim::Model::RQ7310; return true; }
    if (std::strcmp(v, "RQ7320") == 0) { *model = sim::Model::RQ7320; return true; }
    return false;
}

class SimConnection : public Connection {
public:
    explicit SimConnection(sim::Instrument& instrument) : instrument_(instrument) {}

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
    Status readUntil(uint8_t* buffer, size_t count, size_t* got, int termChar) {
        std::lock_guard lock(simMutex());
        *got = 0;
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
        if (offset_ >= pending_.size()) return VI_SUCCESS;
        return term ? VI_SUCCESS_TERM_CHAR : VI_SUCCESS_MAX_CNT;
    }

public:

private:
    sim::Instrument& instrument_;
    std::string pending_;
    size_t offset_ = 0;
};

class SimBackend : public Backend {
public:
    const char* name() const override { return "sim"; }

    std::vector<Found> find() override {
        sim::Model m;
        if (!selectedModel(&m)) return {};
        return {Found{simResourceName(m), kSimMakerId}};
    }

    bool handles(const std::string& resource) const override {
        sim::Model m;
        return selectedModel(&m) && resource == simResourceName(m);
    }

    Status open(const std::string& resource, uint32_t, std::unique_ptr<Connection>* out) override {
        sim::Model m;
        if (!selectedModel(&m) || resource != simResourceName(m)) return VI_ERROR_RSRC_NFOUND;
        *out = std::make_unique<SimConnection>(simulatedInstrument(m));
        return VI_SUCCESS;
    }
};

}  // namespace

std::string simResourceName(sim::Model model) {
    return model == sim::Model::RQ7320 ? "USB0::0xF4ED::0x7320::RQ7320S000142::INSTR"
                                       : "USB0::0xF4ED::0x7310::RQ7310S000087::INSTR";
}

sim::Instrument& simulatedInstrument(sim::Model model) {
    static sim::Instrument rq7310(sim::Model::RQ7310), rq7320(sim::Model::RQ7320);
    return model == sim::Model::RQ7320 ? rq7320 : rq7310;
}

std::shared_ptr<Backend> makeSimBackend() { return std::make_shared<SimBackend>(); }

}  // namespace visa
