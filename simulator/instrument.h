// Simulated RQ7310 / RQ7320 generator: instrument model and command interpreter.
// Feed it the bytes the host writes; it queues one reply message per query.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace sim {

enum class Model { RQ7310, RQ7320 };

// Parses "RQ7310" / "RQ7320" (any case); false for anything else.
bool parseModel(const std::string& text, Model* model);
const char* modelName(Model model);

constexpr int kPoints = 16384;               // points per store
constexpr size_t kWaveBytes = 2 * kPoints;   // 32768 data bytes of a WVDT block
constexpr int kFirstUserStore = 50;          // M50..M59
constexpr int kUserStores = 10;

struct Channel {
    // Standard signal.
    int waveform = 0;   // 0 SINE .. 6 DC
    double frequency = 1000.0, amplitude = 4.0, offset = 0.0, phase = 0.0;
    double duty = 50.0, symmetry = 50.0, stdev = 0.5, mean = 0.0, delay = 0.0;
    bool output = false;
    // Modulation: type 0 off, 1 AM .. 6 PM; values kept per type.
    bool modOn = false;
    int modType = 1;
    struct Mod {
        double frequency = 100.0, depth = 100.0, deviation = 100.0, keyFrequency = 100.0, hopFrequency = 1000.0;
        int shape = 0, source = 0;
    };
    std::array<Mod, 7> mod{};
    // Sweep.
    bool sweepOn = false;
    double sweepTime = 1.0, sweepStart = 100.0, sweepStop = 1000.0;
    int sweepSource = 0, sweepTrigger = 0, sweepLaw = 0, sweepDirection = 0;
    // Burst.
    bool burstOn = false;
    int burstMode = 0, burstSource = 0, burstTrigger = 0, burstPolarity = 0, burstCycles = 1;
    double burstPeriod = 0.01, burstPhase = 0.0;
    // Arbitrary waveform selected for ARB mode (2..59).
    int arbIndex = 2;
    // Manual triggers received.
    int sweepTriggers = 0, burstTriggers = 0;
};

struct Store {
    std::string name = "EMPTY";
    std::vector<uint16_t> words = std::vector<uint16_t>(kPoints, 0);   // 14-bit codes
    double frequency = 1000.0, amplitude = 4.0, offset = 0.0;
};

// The unit of a parameter: the suffixes it takes ("HZ", "KHZ", "MHZ"; "V", "MV"; "S", "MS", "US",
// "NS"; none for a plain number) and their multipliers.
enum class Unit { None, Hertz, Volt, Second };
enum class Parsed { Ok, NotNumber, BadSuffix };
// A decimal number, whatever the C locale, and the suffix of its unit; *value in the base unit.
Parsed parseQuantity(const std::string& text, Unit unit, double* value);
// The commands of one line joined by ';', each trimmed; empty ones left out.
std::vector<std::string> splitCommands(const std::string& line);

// Error codes of the queue read by "SYST:ERR?" (the SCPI numbers).
constexpr int kErrUndefinedHeader = -113;   // a command or query not understood: no reply
constexpr int kErrInvalidSuffix = -131;     // a unit the parameter does not take: not applied
constexpr int kErrDataType = -104;          // no number where one is expected: not applied
constexpr int kErrTooMuchData = -223;       // the replies of a ';'-joined line outgrow kMaxReply: cut
constexpr int kErrQueueOverflow = -350;

class Instrument {
public:
    explicit Instrument(Model model = Model::RQ7320);

    // Bytes of one write. A text command ends at CR, LF or, when `end` is true, at the end of
    // the message (USBTMC EOM, VXI-11 END). A WVDT upload takes its 32768 data bytes, then waits
    // for its message's end: a CR or LF (raw socket) or `end`; any other byte there drops it, as
    // does an end that comes before all its data.
    void write(const uint8_t* data, size_t count, bool end = true);
    void write(const std::string& text, bool end = true) {
        write(reinterpret_cast<const uint8_t*>(text.data()), text.size(), end);
    }
    // The host paused (socket): ends a pending text command; a binary upload keeps waiting.
    void pause();
    // True while an upload's data bytes are still expected.
    bool inBinaryBlock() const { return in_.binaryRemaining > 0 || in_.awaitingEnd; }

    bool hasReply() const { return !in_.replies.empty(); }
    // Oldest queued reply, whole; empty when none.
    std::string takeReply();
    void clearReplies() { in_.replies.clear(); }

    // What one connection has sent and not yet been answered: its partial command or upload and its
    // queued replies. Several connections share one generator by swapping theirs in while served.
    struct Session {
        std::deque<std::string> replies;
        std::string line;
        bool overflow = false;
        size_t binaryRemaining = 0;   // upload data bytes still expected
        bool awaitingEnd = false;     // all its data in, the upload waits for its message's end
        std::string uploadHeader;
        std::vector<uint8_t> uploadData;
    };
    void swapSession(Session& other) { std::swap(in_, other); }

    Model model() const { return model_; }
    double frequencyCeiling() const { return model_ == Model::RQ7320 ? 50e6 : 25e6; }
    std::string identification() const;
    // Power-on state: channels, stores and the input of the current session.
    void reset();

    Channel& channel(int index) { return channels_[index & 1]; }
    // Oldest error of the queue as "SYST:ERR?" gives it ("-113,\"Undefined header\"", "0,\"No error\"").
    std::string nextError();
    static constexpr size_t kMaxErrors = 16;
    // Test hook: every upload to a store from now on keeps point `point` altered (its lowest bit
    // flipped), as a faulty transfer would; -1 stops it.
    void alterStores(int point) { alteredPoint_ = point; }
    Store& store(int number) { return stores_[(number - kFirstUserStore) % kUserStores]; }
    static const char* builtinName(int index);   // M2..M49, nullptr outside

    // Limits of the interpreter's buffers.
    static constexpr size_t kMaxLine = 4096;   // longer text commands are dropped
    static constexpr size_t kMaxReplies = 8;   // unread replies kept
    // Store names are cut to this length, so that the store list with ten such names fits the
    // host's 1000-byte read of "STL?" (a longer list would leave its tail for the next read).
    static constexpr size_t kMaxName = 29;
    // The host reads a basic-wave reply with one read of at most this many bytes.
    static constexpr size_t kMaxTextReply = 200;
    // The longest reply message: a store's block after its 200-byte header, and its line feed.
    static constexpr size_t kMaxReply = 200 + kWaveBytes + 1;

private:
    void byte(uint8_t b);
    void endCommand();
    void execute(const std::string& line);
    void executeOne(const std::string& command);
    void error(int code);
    // A parameter's number in its unit; a bad one is queued as an error and false returned.
    bool quantity(const std::string& arg, Unit unit, double* value);
    void setValue(const std::string& arg, Unit unit, double lo, double hi, double* field);
    void reply(std::string text);
    void channelCommand(int ch, const std::string& header, const std::vector<std::string>& args, bool query);
    void setBasic(Channel& c, const std::vector<std::string>& args);
    void setModulation(Channel& c, const std::vector<std::string>& args);
    void setSweep(Channel& c, const std::vector<std::string>& args);
    void setBurst(Channel& c, const std::vector<std::string>& args);
    std::string basicReply(int ch) const;
    std::string modulationReply(int ch) const;
    std::string sweepReply(int ch) const;
    std::string burstReply(int ch) const;
    std::string storeList() const;
    std::string waveReply(int number) const;
    void beginUpload();
    void finishUpload();
    void dropUpload();

    Model model_;
    std::array<Channel, 2> channels_{};
    std::array<Store, kUserStores> stores_{};
    Session in_;
    int alteredPoint_ = -1;
    std::deque<int> errors_;
    std::vector<std::string>* gather_ = nullptr;   // replies of a ';'-joined line
};

}   // namespace sim
