/*
 * Sends command text to a simulated generator and compares its replies and its state with exact
 * expected values. Text goes in through write, which gathers it until a line end, an end of
 * message or a pause completes a command; queries then leave replies to be fetched with takeReply.
 * ask joins those two steps, while upload and ramp build the binary blocks for the waveform
 * stores. Each test creates its own Instrument, so nothing carries over between tests, but within
 * a test earlier commands often prepare later checks.
 */
#include "simulator/instrument.h"

#include <gtest/gtest.h>

#include <random>

using sim::Instrument;
using sim::Model;

namespace {

// Takes a single reply, so the text may hold several commands as long as only one message comes
// back.
std::string ask(Instrument& in, const std::string& text) {
    in.write(text);
    return in.takeReply();
}

// Builds a text header followed by raw data and adds no line end, leaving each test to decide how
// the block finishes. The level, offset and frequency in the header are fixed so that a download
// can be compared with them.
std::string upload(int store, const std::string& name, const std::vector<uint16_t>& words) {
    std::string block = "WVDT M" + std::to_string(store) + ",WVNM," + name +
                        ",TYPE,5,LENGTH,32KB,FREQ,1000.000000,AMPL,2.000000,OFST,0.500000,PHASE,0.0,WAVEDATA,";
    for (uint16_t w : words) {
        // Words travel low byte first: 0x1234 is sent as 34 then 12.
        block.push_back(static_cast<char>(w & 0xFF));
        block.push_back(static_cast<char>(w >> 8));
    }
    return block;
}

// The mask keeps each value within the 14 bits a store retains, so the words read back can be
// compared directly with those sent.
std::vector<uint16_t> ramp() {
    std::vector<uint16_t> w(sim::kPoints);
    for (int i = 0; i < sim::kPoints; ++i) w[i] = static_cast<uint16_t>(i & 0x3FFF);
    return w;
}

}   // namespace

// The second query is in lower case and ends with a carriage return, so headers must match in
// either case and both line ends must work.
TEST(Instrument, IdentifiesAsMakerModelSerialFirmware) {
    Instrument a(Model::RQ7310), b(Model::RQ7320);
    EXPECT_EQ(ask(a, "*IDN?\n"), "RQ Instruments,RQ7310,RQ7310S000087,2.01.01.19R4\n");
    EXPECT_EQ(ask(b, "*idn?\r"), "RQ Instruments,RQ7320,RQ7320S000142,2.01.01.19R4\n");
}

TEST(Instrument, BasicWaveRepliesEchoHeaderWithUnits) {
    Instrument in(Model::RQ7320);
    in.write("C2:BSWV WVTP,RAMP,FRQ,1000.000000,AMP,2.000000,OFST,0.000000,PHSE,0.000000,SYM,25.000000\r");
    // Period and levels are computed, not sent: 1/1000 Hz gives 0.001S, and 2 V around a 0 V
    // offset gives HLEV 1V and LLEV -1V.
    EXPECT_EQ(ask(in, "C2:BSWV?\r"),
              "C2:BSWV WVTP,RAMP,FRQ,1000HZ,PERI,0.001S,AMP,2V,OFST,0V,HLEV,1V,LLEV,-1V,PHSE,0,SYM,25\n");
    // A pulse reports its delay and no phase.
    in.write("C1:BSWV WVTP,PULSE\r");
    in.write("C1:BSWV DLY,0.001000000\r");
    std::string pulse = ask(in, "C1:BSWV?\r");
    // The newline in the searched text makes the delay the last field of the reply.
    EXPECT_NE(pulse.find(",DLY,0.001S\n"), std::string::npos) << pulse;
    EXPECT_EQ(pulse.find("PHSE"), std::string::npos);
    // The setting ahead of the query gives no reply of its own, so ask receives the query's
    // answer.
    EXPECT_EQ(ask(in, "C1:BSWV WVTP,NOISE,STDEV,0.5,MEAN,0.1\rC1:BSWV?\r"),
              "C1:BSWV WVTP,NOISE,STDEV,0.5V,MEAN,0.1V\n");
    // The model's ceiling holds.
    Instrument low(Model::RQ7310);
    // A frequency beyond the model's range is cut to the limit, not refused: 30 MHz becomes 25
    // MHz.
    low.write("C1:BSWV FRQ,30000000\r");
    EXPECT_DOUBLE_EQ(low.channel(0).frequency, 25e6);
}

TEST(Instrument, CommandEndsAtEndOfMessageOrPause) {
    Instrument in;
    in.write("C1:BSWV WVTP,SQUARE,FRQ,5000.000000", true);   // no line end: the message ends it
    EXPECT_EQ(in.channel(0).waveform, 1);
    EXPECT_DOUBLE_EQ(in.channel(0).frequency, 5000.0);
    // With the flag false the message is still open, so "C1:OUTP O" and "N" join into one command.
    // It takes effect only when pause() ends it, which is why the output is still off before that
    // call.
    in.write("C1:OUTP O", false);
    in.write("N", false);
    EXPECT_FALSE(in.channel(0).output);
    in.pause();
    EXPECT_TRUE(in.channel(0).output);
    EXPECT_EQ(ask(in, "C1:OUTP?\r"), "C1:OUTP ON,LOAD,HZ,PLRT,NOR\n");
}

// The replies have a field order of their own, which need not follow the order in which the
// settings were sent.
TEST(Instrument, ModesAnswerInTheirReplyForms) {
    Instrument in;
    EXPECT_EQ(ask(in, "C1:MDWV?\r"), "C1:MDWV STATE,OFF\n");
    in.write("C1:MDWV STATE,ON\r");
    // FSK is set without repeating STATE, and the reply must still show it ON.
    in.write("C1:MDWV FSK,KFRQ,200.000000,HFRQ,3000.000000,SRC,EXT\r");
    EXPECT_EQ(ask(in, "C1:MDWV?\r"), "C1:MDWV STATE,ON,FSK,KFRQ,200HZ,HFRQ,3000HZ,SRC,EXT\n");
    in.write("C1:SWWV STATE,ON,TIME,2.000000,STOP,500.000000,START,50.000000,TRSR,MAN,TRMD,ON,SWMD,LOG,DIR,DOWN\r");
    EXPECT_EQ(ask(in, "C1:SWWV?\r"),
              "C1:SWWV STATE,ON,TIME,2S,STOP,500HZ,START,50HZ,TRSR,MAN,TRMD,ON,SWMD,LOG,DIR,DOWN\n");
    in.write("C2:BTWV STATE,ON,GATE_NCYC,GATE,STPS,90.000000,PLRT,NEG\r");
    EXPECT_EQ(ask(in, "C2:BTWV?\r"), "C2:BTWV STATE,ON,GATE_NCYC,GATE,STPS,90,PLRT,NEG\n");
    // Going from GATE to NCYC changes the set of fields: the polarity disappears, period, trigger
    // and count appear, and GATE_NCYC moves to the end.
    in.write("C2:BTWV STATE,ON,GATE_NCYC,NCYC,STPS,0.000000,PRD,0.500000,TRSR,EXT,TRMD,FALL,TIME,7\r");
    EXPECT_EQ(ask(in, "C2:BTWV?\r"), "C2:BTWV STATE,ON,PRD,0.5S,STPS,0,TRSR,EXT,TRMD,FALL,TIME,7,GATE_NCYC,NCYC\n");
    // Each manual trigger is counted on its own channel, separately for burst and sweep.
    in.write("C2:BTWV MTRIG,ON\rC1:SWWV MTRIG,ON\r");
    EXPECT_EQ(in.channel(1).burstTriggers, 1);
    EXPECT_EQ(in.channel(0).sweepTriggers, 1);
    in.write("C1:ARWV INDEX,51\r");
    // The name is looked up in the chosen store, and nothing has been uploaded to M51 here.
    EXPECT_EQ(ask(in, "C1:ARWV?\r"), "C1:ARWV INDEX,51,NAME,EMPTY\n");
}

TEST(Instrument, StoresUploadAndDownloadFourteenBitWords) {
    Instrument in;
    std::string list = ask(in, "STL?\r");
    // rfind with position 0 can match only at the start, so this tests the beginning of the list.
    EXPECT_EQ(list.rfind("STL M2, StairUp, M3, ", 0), 0u);
    EXPECT_NE(list.find("M49, LogNormal, M50, EMPTY, "), std::string::npos);
    // 13 is the length of the expected ending, its newline included.
    EXPECT_EQ(list.substr(list.size() - 13), ", M59, EMPTY\n");

    std::vector<uint16_t> words = ramp();
    words[0] = 0xFFFF;                     // bits 14-15 are dropped
    in.write(upload(51, "Ramp", words));   // ends with its last data byte
    // The expected copy is changed only after sending: 0xFFFF without its two top bits is 0x3FFF.
    words[0] = 0x3FFF;
    EXPECT_EQ(in.store(51).name, "Ramp");
    EXPECT_EQ(in.store(51).words, words);
    EXPECT_NE(ask(in, "STL?\r").find("M51, Ramp, M52"), std::string::npos);

    std::string reply = ask(in, "WVDT M51?\r");
    size_t mark = reply.find("WAVEDATA,");
    ASSERT_NE(mark, std::string::npos);
    EXPECT_LE(mark + 9, 200u);
    // The reply is the header, the 9 characters of "WAVEDATA,", the data and one newline. Checking
    // the size with ASSERT keeps the indexing below within the string.
    ASSERT_EQ(reply.size(), mark + 9 + sim::kWaveBytes + 1);
    EXPECT_EQ(reply.back(), '\n');
    EXPECT_EQ(reply.rfind("WVDT M51,WVNM,Ramp,TYPE,5,LENGTH,32KB,FREQ,1000,AMPL,2,OFST,0.5,PHASE,0.0,WAVEDATA,", 0),
              0u);
    // 0x3FFF comes back low byte first. The casts matter because char may be signed, and 0xFF
    // would then compare as -1.
    EXPECT_EQ(static_cast<uint8_t>(reply[mark + 9]), 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(reply[mark + 10]), 0x3F);
}

TEST(Instrument, UploadWaitsOutPausesButNotTheEndOfItsMessage) {
    Instrument in;
    std::string block = upload(50, "Split", ramp());
    // Over a socket the block may arrive in pieces with pauses between them.
    in.write(block.substr(0, 100), false);
    // The first 100 bytes stop at "WAVEDA", 3 short of the 103-byte header, so a pause must not
    // end an upload even before its data starts. An ordinary command would be completed here.
    in.pause();
    in.write(block.substr(100, 20000), false);
    in.pause();
    EXPECT_TRUE(in.inBinaryBlock());
    in.write(block.substr(20100), false);
    in.pause();
    // All its data in, the upload waits for its line end, whatever its last data byte.
    EXPECT_TRUE(in.inBinaryBlock());
    EXPECT_EQ(in.store(50).name, "EMPTY");
    in.write("\n", false);
    EXPECT_FALSE(in.inBinaryBlock());
    EXPECT_EQ(in.store(50).name, "Split");
    // Not ended by a line end: dropped, and the rest of that line with it.
    std::vector<uint16_t> lf = ramp();
    // Both bytes of the last word are line feeds, so a data byte mistaken for the line end would
    // show up in the two uploads below.
    lf.back() = 0x0A0A;
    // The byte after the data is '*', not a line end, so the block is lost together with the *IDN?
    // on the same line. Only *OPC? on the next line answers, with 1.
    in.write(upload(53, "Spoilt", lf) + "*IDN?\n*OPC?\n", false);
    EXPECT_EQ(in.store(53).name, "EMPTY");
    EXPECT_EQ(in.takeReply(), "1\n");
    in.write(upload(53, "LineFeed", lf) + "\n*OPC?\n", false);
    EXPECT_EQ(in.store(53).name, "LineFeed");
    EXPECT_EQ(in.store(53).words.back(), 0x0A0A);
    EXPECT_EQ(in.takeReply(), "1\n");

    // A message that ends inside the data drops the upload; what follows is read as commands.
    in.write(upload(52, "Short", ramp()).substr(0, 5000), true);
    EXPECT_FALSE(in.inBinaryBlock());
    EXPECT_EQ(in.store(52).name, "EMPTY");
    EXPECT_EQ(ask(in, "*IDN?\n").substr(0, 14), "RQ Instruments");
}

TEST(Instrument, IgnoresGarbageUnknownAndOversizedInput) {
    Instrument in;
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::vector<uint8_t> noise(200000);
    for (auto& b : noise) b = static_cast<uint8_t>(rng());
    in.write(noise.data(), noise.size(), true);
    // Random bytes may happen to form commands, so replies and settings are cleared before the
    // checks that rely on the defaults of 1000 Hz, 4 V and index 2.
    in.clearReplies();
    in.reset();

    // These lines are close to real commands, with a channel, store or index out of range, a
    // missing value or a number such as nan. None may answer or alter the defaults checked below.
    for (const char* line : {"FOO BAR\r", "C3:BSWV?\r", "C1:BSWV FRQ,nan,AMP,inf,OFST,0x10\r", "C1:\r", ":\r", "?\r",
                             "WVDT M60?\r", "WVDT M?\r", "C1:ARWV INDEX,99\r", "C1:BSWV WVTP\r", ",,,,\r"})
        in.write(line);
    EXPECT_FALSE(in.hasReply());
    EXPECT_DOUBLE_EQ(in.channel(0).frequency, 1000.0);
    EXPECT_DOUBLE_EQ(in.channel(0).amplitude, 4.0);
    EXPECT_EQ(in.channel(0).arbIndex, 2);

    // An endless line is dropped whole, the next one works.
    std::string huge(Instrument::kMaxLine * 50, 'A');
    in.write("C1:BSWV FRQ,7" + huge, false);
    // The leading carriage return ends the oversized line, so the command after it starts on a
    // line of its own.
    in.write("\rC1:BSWV FRQ,8\r");
    EXPECT_DOUBLE_EQ(in.channel(0).frequency, 8.0);

    // Unread replies are bounded.
    for (int i = 0; i < 100; ++i) in.write("STL?\r");
    // Replies are counted by draining the queue: of 100 unread ones, just kMaxReplies may remain.
    size_t kept = 0;
    while (in.hasReply()) in.takeReply(), ++kept;
    EXPECT_EQ(kept, Instrument::kMaxReplies);
}

TEST(Instrument, UnitSuffixesApplyTheirMultipliersOrAreRefused) {
    struct Case {
        const char* text;
        sim::Unit unit;
        sim::Parsed result;
        double value;
    };
    using sim::Parsed;
    using sim::Unit;
    // The same letter depends on the quantity: 500MV is 0.5 V, while 3MHZ is 3e6 Hz. BadSuffix
    // means a number was read but what follows is no unit of that quantity, so 0x10 is a 0 with a
    // bad suffix. NotNumber means no number was found at the start.
    const Case cases[] = {
        {"2.5KHZ", Unit::Hertz, Parsed::Ok, 2500},    {"2.5khz", Unit::Hertz, Parsed::Ok, 2500},
        {"3MHZ", Unit::Hertz, Parsed::Ok, 3e6},       {"10HZ", Unit::Hertz, Parsed::Ok, 10},
        {"1e3 HZ", Unit::Hertz, Parsed::Ok, 1000},    {"500MV", Unit::Volt, Parsed::Ok, 0.5},
        {"-100MV", Unit::Volt, Parsed::Ok, -0.1},     {"2V", Unit::Volt, Parsed::Ok, 2},
        {"0.001S", Unit::Second, Parsed::Ok, 0.001},  {"5MS", Unit::Second, Parsed::Ok, 0.005},
        {"20US", Unit::Second, Parsed::Ok, 20e-6},    {"8.4NS", Unit::Second, Parsed::Ok, 8.4e-9},
        {"42", Unit::Volt, Parsed::Ok, 42},           {"+7", Unit::None, Parsed::Ok, 7},
        {"500MV", Unit::Hertz, Parsed::BadSuffix, 0}, {"5V", Unit::Second, Parsed::BadSuffix, 0},
        {"1KV", Unit::Volt, Parsed::BadSuffix, 0},    {"1M", Unit::Hertz, Parsed::BadSuffix, 0},
        {"50%", Unit::None, Parsed::BadSuffix, 0},    {"1HZ", Unit::None, Parsed::BadSuffix, 0},
        {"0x10", Unit::Volt, Parsed::BadSuffix, 0},   {"KHZ", Unit::Hertz, Parsed::NotNumber, 0},
        {"nan", Unit::Hertz, Parsed::NotNumber, 0},   {"", Unit::None, Parsed::NotNumber, 0},
    };
    for (const Case& c : cases) {
        // The value is compared only for accepted text; a refused one is judged by its result code
        // alone.
        double v = -1;
        EXPECT_EQ(sim::parseQuantity(c.text, c.unit, &v), c.result) << c.text;
        if (c.result == Parsed::Ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }

    Instrument in;
    in.write("C1:BSWV WVTP,SINE,FRQ,2.5KHZ,AMP,500MV,OFST,100MV\r");
    EXPECT_DOUBLE_EQ(in.channel(0).frequency, 2500);
    EXPECT_DOUBLE_EQ(in.channel(0).amplitude, 0.5);
    EXPECT_DOUBLE_EQ(in.channel(0).offset, 0.1);
    // A reply's values, units included, can be sent back as they are.
    std::string back = ask(in, "C1:BSWV?\r");
    in.reset();
    // 8 is the length of "C1:BSWV ", and the newline kept from the reply ends the command. The
    // reset beforehand ensures that an equal reply can only come from the values sent back.
    in.write("C1:BSWV " + back.substr(8));
    EXPECT_EQ(ask(in, "C1:BSWV?\r"), back);
    // A wrong unit leaves the value and says why in the error queue.
    in.write("C1:BSWV AMP,2HZ,FRQ,50MS\rC1:SWWV TIME,20MS\r");
    EXPECT_DOUBLE_EQ(in.channel(0).amplitude, 0.5);
    EXPECT_DOUBLE_EQ(in.channel(0).frequency, 2500);
    EXPECT_DOUBLE_EQ(in.channel(0).sweepTime, 0.02);
    EXPECT_EQ(ask(in, "SYST:ERR?\r"), "-131,\"Invalid suffix\"\n");
    EXPECT_EQ(ask(in, "SYST:ERR?\r"), "-131,\"Invalid suffix\"\n");
    EXPECT_EQ(ask(in, "SYST:ERR?\r"), "0,\"No error\"\n");
}

TEST(Instrument, SemicolonJoinedCommandsAnswerInOneMessage) {
    struct Case {
        const char* line;
        const char* reply;   // nullptr: none
    };
    const std::string idn = "RQ Instruments,RQ7320,RQ7320S000142,2.01.01.19R4";
    // Replies are joined with a semicolon and closed by one newline. Settings, empty parts and
    // unknown commands add nothing, not even an empty field.
    const Case cases[] = {
        {"*IDN?;C1:OUTP?\n", "RQ Instruments,RQ7320,RQ7320S000142,2.01.01.19R4;C1:OUTP OFF,LOAD,HZ,PLRT,NOR\n"},
        {"C1:OUTP ON;C1:OUTP?\n", "C1:OUTP ON,LOAD,HZ,PLRT,NOR\n"},
        {"C2:BSWV FRQ,2KHZ ; C2:BSWV AMP,1V;C2:OUTP OFF\n", nullptr},
        {"*OPC?;FOO?;*OPC?\n", "1;1\n"},   // the unknown part gives nothing
        {";;*OPC?;\n", "1\n"},
        {"C1:OUTP OFF;FOO\n", nullptr},
    };
    Instrument in;
    for (const Case& c : cases) {
        in.write(c.line);
        if (c.reply)
            EXPECT_EQ(in.takeReply(), c.reply) << c.line;
        else
            EXPECT_FALSE(in.hasReply()) << c.line;
        // Checked again after the reply is taken, so a second message for the same line would
        // fail.
        EXPECT_FALSE(in.hasReply()) << c.line;
    }
    // The third row gave no reply, so its effect is read from the channel: 2KHZ is 2000 Hz.
    EXPECT_DOUBLE_EQ(in.channel(1).frequency, 2000);
    EXPECT_DOUBLE_EQ(in.channel(1).amplitude, 1);
    EXPECT_FALSE(in.channel(0).output);
    EXPECT_EQ(sim::splitCommands(" A ; ;B;"), (std::vector<std::string>{"A", "B"}));
    // The joined replies stay within one store block's size: the rest is dropped, with an error.
    in.write("*CLS\nWVDT M50?;WVDT M51?;*OPC?\n");
    // The *CLS sent ahead is needed because the FOO parts left errors in the queue, which would
    // otherwise be read before the -223.
    const std::string r = in.takeReply();
    EXPECT_EQ(r.rfind("WVDT M50,", 0), 0u);
    EXPECT_LE(r.size(), Instrument::kMaxReply);
    EXPECT_EQ(ask(in, "SYST:ERR?\n"), "-223,\"Too much data\"\n");
}

TEST(Instrument, UnknownCommandsQueueAnErrorAndGiveNoReply) {
    Instrument in;
    // "*IDN" without its question mark counts as unknown too, so the four lines queue four errors.
    for (const char* line : {"FOO?\r", "C1:FOO?\r", "BAR 1\r", "*IDN\r"}) {
        in.write(line);
        EXPECT_FALSE(in.hasReply()) << line;
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ask(in, "SYST:ERR?\r"), "-113,\"Undefined header\"\n");
    EXPECT_EQ(ask(in, "system:error?\r"), "0,\"No error\"\n");
    // The queue is bounded, its last place says it overflowed; *CLS empties it.
    for (int i = 0; i < 40; ++i) in.write("FOO\r");
    // 40 errors overfill the queue: all places but the last hold -113, and the last holds the
    // overflow notice.
    for (size_t i = 0; i + 1 < Instrument::kMaxErrors; ++i) EXPECT_EQ(ask(in, "SYST:ERR?\r").substr(0, 5), "-113,");
    EXPECT_EQ(ask(in, "SYST:ERR?\r"), "-350,\"Queue overflow\"\n");
    // The error is queued and cleared within one write, so commands must run in the order they
    // arrive.
    in.write("FOO\r*CLS\r");
    EXPECT_EQ(ask(in, "SYST:ERR?\r"), "0,\"No error\"\n");
}
