// The model table: each model's channel limits, and how they hold together.
#include "instrument/models.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using instrument::ChannelLimits;
using instrument::kModels;

TEST(Models, ChannelLimitsOfEachModel) {
    struct Cas {
        const char* model;
        int channel;
        ChannelLimits limits;   // amplitude max, min; deviation min, max; peak, noise mean, offset
    };
    const Cas cas[] = {
        {"RQ7310", 0, {20.0, 0.004, 0.0005, 1.625, 10.0, 9.996, 9.998}},
        {"RQ7310", 1, {6.0, 0.004, 0.0005, 0.4875, 3.0, 2.996, 2.998}},
        {"RQ7320", 0, {20.0, 0.004, 0.0005, 1.625, 10.0, 9.996, 9.998}},
        {"RQ7320", 1, {6.0, 0.004, 0.0005, 0.4875, 3.0, 2.996, 2.998}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.model) + " CH" + std::to_string(c.channel + 1));
        const instrument::Model* m = instrument::modelNamedIn(c.model);
        ASSERT_NE(m, nullptr);
        ASSERT_LT(c.channel, m->channels);
        const ChannelLimits& l = m->limits[c.channel];
        EXPECT_EQ(l, c.limits);
        // The widest signal fits the peaks at offset 0, the smallest one at the extreme offset.
        EXPECT_EQ(l.maxAmplitude / 2, l.peak);
        EXPECT_LE(l.offset + l.minAmplitude / 2, l.peak);
        // The noise at its extreme mean still takes its smallest deviation (mean * max/10 + dev <= max).
        EXPECT_LE(l.noiseMean * l.maxDeviation / 10 + l.minDeviation, l.maxDeviation);
    }
    EXPECT_EQ(std::size(kModels), std::size(cas) / 2);
    EXPECT_TRUE(instrument::sameLimitsOnEveryModel(0));
    EXPECT_TRUE(instrument::sameLimitsOnEveryModel(1));
}

}   // namespace
