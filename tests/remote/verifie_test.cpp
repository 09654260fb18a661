// A store read back against what was sent: codes as the store keeps them, count and first difference.
#include "driver/rq7310.h"
#include "editor/edition.h"
#include "platform/ui/userint.h"
#include "remote/verification.h"
#include "shell/workspace.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The generator the tests act on: the workspace's current one.
Generateur& G() { return workspace().generateur(); }

}   // namespace

TEST(CompareStock, CountsAndFirstDifferenceOfTheStoredCodes) {
    struct Case {
        const char* what;
        std::vector<double> sent, back;
        int count, first, sentCode, backCode;
    };
    const Case cases[] = {
        {"equal", {0, 1, -1, 8191}, {0, 1, -1, 8191}, 0, -1, 0, 0},
        {"truncated toward zero as sent", {2.9, -2.9, 0.5}, {2, -2, 0}, 0, -1, 0, 0},
        {"low 14 bits: 8192 is stored as -8192", {8192, -8193}, {-8192, 8191}, 0, -1, 0, 0},
        {"one point", {5, 6, 7}, {5, 6, 8}, 1, 2, 7, 8},
        {"several: the first one reported", {1, 2, 3, 4}, {1, -2, 3, 0}, 2, 1, 2, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EcartStock e = CompareStock(c.sent.data(), c.back.data(), int(c.sent.size()));
        EXPECT_EQ(e.nombre, c.count);
        EXPECT_EQ(e.premier, c.first);
        EXPECT_EQ(e.envoye, c.sentCode);
        EXPECT_EQ(e.relu, c.backCode);
    }
}

// Against the simulated generator: the store read back, the editor's buffer left as it was.
TEST(VerifieStock, ReadsTheStoreBackAndKeepsTheEditorBuffer) {
    InitUserInterface(nullptr, nullptr);
    ASSERT_EQ(InitConnexion(G()), 1);
    std::vector<double> sent(NB_POINTS);
    for (int i = 0; i < NB_POINTS; ++i) sent[i] = (i % 200) - 100;
    std::copy(sent.begin(), sent.end(), Trace());
    ASSERT_GE(rq7310_ArbStores(G(), 4, "V", Trace(), 1000, 1, 0), 0);
    for (int i = 0; i < NB_POINTS; ++i) Trace()[i] = 42;
    EcartStock e;
    EXPECT_GE(VerifieStock(G(), 4, sent.data(), &e), 0);
    EXPECT_EQ(e.nombre, 0);
    for (int i = 0; i < NB_POINTS; ++i) ASSERT_EQ(Trace()[i], 42);
    sent[777] += 1;
    sent[900] -= 3;
    EXPECT_GE(VerifieStock(G(), 4, sent.data(), &e), 0);
    EXPECT_EQ(e.nombre, 2);
    EXPECT_EQ(e.premier, 777);
    CloseConnexion(G());
}
