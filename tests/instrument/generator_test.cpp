// Two generator objects at once: one on the in-process simulator, one on a zempra-simgen process
// served on loopback. Each keeps its own settings and stores; the second one's link is then cut.
#include "instrument/generator.h"
#include "instrument/configuration.h"
#include "simulator/visa_backend.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// zempra-simgen on an ephemeral loopback port, killed when the guard goes, whatever happened.
struct SimgenGuard {
    QProcess process;
    std::string resource;
    explicit SimgenGuard(const char* model) {
        process.start(QString(ZEMPRA_BIN_DIR) + "/zempra-simgen", {"--model", model, "--port", "0"});
        const QRegularExpression socket(R"((TCPIP\d*::127\.0\.0\.1::\d+::SOCKET))");
        while (resource.empty() && process.waitForReadyRead(5000))
            while (process.canReadLine())
                if (auto m = socket.match(QString::fromLocal8Bit(process.readLine())); m.hasMatch())
                    resource = m.captured(1).toStdString();
    }
    void kill() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    ~SimgenGuard() { kill(); }
};

core::Waveform ramp(int step) {
    core::Waveform w;
    for (int i = 0; i < w.size(); ++i) w[i] = (i * step) % 16384 - 8192;
    return w;
}

}   // namespace

TEST(TwoGenerators, EachKeepsItsOwnSettingsAndStores) {
    SimgenGuard simgen("RQ7320");
    ASSERT_FALSE(simgen.resource.empty()) << "zempra-simgen gave no resource";

    instrument::Generator local, remote;
    int lost[2] = {0, 0};
    QObject::connect(&local, &instrument::Generator::linkLost, [&] { ++lost[0]; });
    QObject::connect(&remote, &instrument::Generator::linkLost, [&] { ++lost[1]; });
    for (instrument::Generator* g : {&local, &remote}) g->setPause([](double) {});
    ASSERT_TRUE(local.open(sim::visaResourceName(sim::Model::RQ7310), 2000));
    ASSERT_TRUE(remote.open(simgen.resource, 2000));

    // Identified from the one model table.
    EXPECT_STREQ(local.model().name, "RQ7310");
    EXPECT_EQ(local.model().maxFrequency, 25e6);
    EXPECT_STREQ(remote.model().name, "RQ7320");
    EXPECT_EQ(remote.model().maxFrequency, 50e6);
    EXPECT_EQ(remote.identity().model, "RQ7320");
    EXPECT_NE(local.session(), remote.session());

    // A setting sent to one is read back there, and not on the other.
    const instrument::Result<instrument::BasicWave> before = remote.basicWave(0);
    ASSERT_TRUE(before);
    ASSERT_NE(before->frequency, 1234.5);
    ASSERT_TRUE(local.setFrequency(0, 1234.5));
    const instrument::Result<instrument::BasicWave> here = local.basicWave(0), there = remote.basicWave(0);
    ASSERT_TRUE(here && there);
    EXPECT_EQ(here->frequency, 1234.5);
    EXPECT_EQ(there->frequency, before->frequency);

    ASSERT_TRUE(remote.setSweep(1, instrument::Sweep{1, 100, 2000, 0.5, 0, 0, 1, 0}));
    const instrument::Result<instrument::Sweep> sweeping = remote.sweep(1), still = local.sweep(1);
    ASSERT_TRUE(sweeping && still);
    EXPECT_EQ(sweeping->state, 1);
    EXPECT_EQ(sweeping->stop, 2000);
    EXPECT_EQ(sweeping->law, 1);
    EXPECT_EQ(still->state, 0);

    // Each its own ceiling: 30 MHz is refused by the RQ7310 before anything is sent.
    const instrument::Status refused = local.setFrequency(0, 30e6);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, instrument::Code::Argument);
    EXPECT_EQ(refused.error().place, 2);
    EXPECT_EQ(instrument::legacyStatus(refused.error()), -2);
    EXPECT_TRUE(remote.setFrequency(0, 30e6));

    // A waveform sent to a store comes back the same; the other generator's store is its own.
    const core::Waveform a = ramp(3), b = ramp(7);
    ASSERT_TRUE(local.upload(4, "LOCAL", a, 1000, 2, 0));
    ASSERT_TRUE(remote.upload(4, "REMOTE", b, 1000, 2, 0));
    const instrument::Result<core::Waveform> backA = local.download(4), backB = remote.download(4);
    ASSERT_TRUE(backA && backB);
    EXPECT_EQ(*backA, a);
    EXPECT_EQ(*backB, b);
    const instrument::Result<std::vector<std::string>> names = remote.storeNames();
    ASSERT_TRUE(names);
    ASSERT_GE(names->size(), 4u);
    EXPECT_EQ((*names)[3], "REMOTE");

    // The remote generator gone: its next query fails, its link is found lost once, and the
    // local one goes on.
    simgen.kill();
    const instrument::Result<instrument::Sweep> gone = remote.sweep(0);
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().code, instrument::Code::Transfer);
    EXPECT_EQ(lost[1], 1);
    EXPECT_FALSE(remote.identified());
    EXPECT_EQ(remote.session(), 0u);
    EXPECT_EQ(lost[0], 0);
    EXPECT_TRUE(local.basicWave(1));
}

// The .cfg code the window layer and zempra-cli share: saved from one generator, sent to another,
// saved again: the same file. A file with a number beyond any setting sends nothing.
TEST(Configuration, SavedFromOneGeneratorSentToAnother) {
    SimgenGuard simgen("RQ7320");
    ASSERT_FALSE(simgen.resource.empty()) << "zempra-simgen gave no resource";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string first = dir.filePath("first.cfg").toStdString(),
                      second = dir.filePath("second.cfg").toStdString();

    instrument::Generator local, remote;
    for (instrument::Generator* g : {&local, &remote}) g->setPause([](double) {});
    ASSERT_TRUE(local.open(sim::visaResourceName(sim::Model::RQ7320), 2000));
    ASSERT_TRUE(remote.open(simgen.resource, 2000));
    instrument::BasicWave w;
    w.waveform = instrument::Square;
    w.frequency = 2500;
    w.amplitude = 3;
    w.offset = -0.5;
    w.symmetry = 30;
    w.output = 1;
    ASSERT_TRUE(local.setBasicWave(1, w));
    ASSERT_TRUE(local.setModulation(0, instrument::Modulation{4, 0, 100, 500, 1, 0}));
    ASSERT_TRUE(local.setBurst(1, instrument::Burst{1, 0, 0.01, 90, 0, 1, 5}));

    ASSERT_EQ(instrument::saveConfiguration(local, first), instrument::CFG_OK);
    ASSERT_EQ(instrument::checkConfiguration(first), instrument::CFG_OK);
    ASSERT_EQ(instrument::sendConfiguration(remote, first), instrument::CFG_OK);
    ASSERT_EQ(instrument::saveConfiguration(remote, second), instrument::CFG_OK);
    QFile a(QString::fromStdString(first)), b(QString::fromStdString(second));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray saved = a.readAll();
    EXPECT_EQ(saved, b.readAll());
    EXPECT_TRUE(saved.contains("\r\n1;2500;3;-0.5;0;30;1\r\n")) << saved.toStdString();

    // One real too large anywhere: nothing sent, the generator's settings stay.
    QByteArray bad = saved;
    bad.replace("2500", "1e300");
    const std::string badPath = dir.filePath("bad.cfg").toStdString();
    QFile f(QString::fromStdString(badPath));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bad) == bad.size());
    f.close();
    ASSERT_TRUE(remote.setFrequency(1, 777));
    EXPECT_EQ(instrument::checkConfiguration(badPath), instrument::CFG_ERR_FORMAT);
    EXPECT_EQ(instrument::sendConfiguration(remote, badPath), instrument::CFG_ERR_FORMAT);
    const instrument::Result<instrument::BasicWave> kept = remote.basicWave(1);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->frequency, 777);
}

// A channel's whole setup copied to the other channel, then to a channel of another generator: the target
// read back matches, a mode off at the source is switched off at the target, and what the target's model
// refuses shows in the comparison.
TEST(CopyChannelSetup, ToTheOtherChannelAndToAnotherGenerator) {
    SimgenGuard simgen("RQ7320");
    ASSERT_FALSE(simgen.resource.empty()) << "zempra-simgen gave no resource";
    instrument::Generator local, remote;
    for (instrument::Generator* g : {&local, &remote}) g->setPause([](double) {});
    ASSERT_TRUE(local.open(sim::visaResourceName(sim::Model::RQ7310), 2000));
    ASSERT_TRUE(remote.open(simgen.resource, 2000));

    instrument::BasicWave w;
    w.waveform = instrument::Square;
    w.frequency = 2500;
    w.amplitude = 3;
    w.offset = -0.5;
    w.symmetry = 30;
    w.output = 1;
    ASSERT_TRUE(remote.setBasicWave(0, w));
    ASSERT_TRUE(remote.setModulation(0, instrument::Modulation{4, 0, 100, 500, 1, 0}));
    ASSERT_TRUE(remote.setBurst(1, instrument::Burst{1, 0, 0.01, 90, 0, 1, 5}));   // on the target, to go

    for (instrument::Generator* cible : {&remote, &local}) {
        SCOPED_TRACE(cible == &remote ? "other channel" : "other generator");
        const instrument::Result<instrument::CopyOutcome> r = instrument::copyChannelSetup(remote, 0, *cible, 1);
        ASSERT_TRUE(r) << r.error().detail;
        EXPECT_EQ(r->differing, 0);
        const instrument::Result<instrument::ChannelSetup> relu = instrument::readChannelSetup(*cible, 1, false);
        ASSERT_TRUE(relu);
        EXPECT_EQ(relu->wave.waveform, instrument::Square);
        EXPECT_EQ(relu->wave.frequency, 2500);
        EXPECT_EQ(relu->wave.symmetry, 30);
        EXPECT_EQ(relu->modulation.type, 4);
        EXPECT_EQ(relu->modulation.deviation, 500);
        EXPECT_EQ(relu->burst.state, 0);
        EXPECT_EQ(instrument::differingParts(r->source, *relu), 0);
    }
    // The source is left as it was.
    const instrument::Result<instrument::BasicWave> source = remote.basicWave(0);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->frequency, 2500);

    // 30 MHz is beyond the RQ7310: refused there, the read-back says the basic wave differs.
    ASSERT_TRUE(remote.setFrequency(0, 30e6));
    const instrument::Result<instrument::CopyOutcome> trop = instrument::copyChannelSetup(remote, 0, local, 0);
    ASSERT_TRUE(trop);
    EXPECT_TRUE(trop->differing & instrument::PartWave);
    const instrument::Result<instrument::BasicWave> garde = local.basicWave(0);
    ASSERT_TRUE(garde);
    EXPECT_LT(garde->frequency, 25e6);

    // A channel onto itself: refused, nothing read or sent.
    const instrument::Result<instrument::CopyOutcome> meme = instrument::copyChannelSetup(local, 1, local, 1);
    ASSERT_FALSE(meme);
    EXPECT_EQ(meme.error().code, instrument::Code::Argument);
}
