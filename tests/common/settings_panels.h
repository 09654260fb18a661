// Settings panels loaded from zempra.uir and connected to the simulated RQ7320.
#pragma once

#include "common/seam.h"
#include "driver/rq7310.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/workspace.h"
#include "simulator/visa_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// The generator the tests act on: the workspace's current one.
inline Generateur& G() { return workspace().generateur(); }

// Google Test fixture whose suite set-up loads the panels and connects the generator, after which
// each test starts with the simulated instrument reset, no popup open and no recorded message. The
// static readers return what a control shows, for comparison with the state of gen(). Panels are
// not reloaded between tests, so a control keeps what the previous test left in it.
class Panneaux : public testing::Test {
protected:
    // Static because SetUiSeam is given its address: it must outlive each test object.
    static inline RecordingSeam seam;

    static void SetUpTestSuite() {
        // Google Test calls this for each suite derived from the fixture; the flag keeps later
        // suites from loading the panels again.
        static bool pret = false;
        if (pret) return;
        pret = true;
        setenv("ZEMPRA_VISA_SIM", "RQ7320", 1);
        SetUiSeam(&seam);
        langue = 1;
        const std::string uir = std::string(ZEMPRA_BIN_DIR) + "/zempra.uir";
        for (int n : {panneau::ARB, panneau::BURST, panneau::MOD, panneau::PARAM, panneau::SWEEP})
            Panel[n] = LoadPanel(0, uir.c_str(), n);
        ASSERT_TRUE(InitConnexion(G()));
    }

    void SetUp() override {
        ASSERT_GT(Panel[panneau::PARAM], 0);
        while (GetPopupDepth() > 0) RemovePopup(0);
        gen().reset();
        // Only the messages are emptied: questions, queued answers and file paths carry over to
        // the next test.
        seam.messages.clear();
        if (!G().Pcom()) {
            ASSERT_TRUE(InitConnexion(G()));
        }
    }

    static sim::Instrument& gen() { return sim::simulatedInstrument(sim::Model::RQ7320); }

    static int Int(int panel, int control) {
        // Stays -1 if the call writes nothing.
        int v = -1;
        GetCtrlVal(panel, control, &v);
        return v;
    }
    static double Val(int panel, int control) {
        double v = -1;
        GetCtrlVal(panel, control, &v);
        return v;
    }
    static int Attr(int panel, int control, int attribute) {
        int v = -1;
        GetCtrlAttribute(panel, control, attribute, &v);
        return v;
    }
    static double AttrD(int panel, int control, int attribute) {
        double v = -1;
        GetCtrlAttribute(panel, control, attribute, &v);
        return v;
    }
    static std::string Label(int panel, int control) {
        char t[512] = "";
        GetCtrlAttribute(panel, control, ATTR_LABEL_TEXT, t);
        return t;
    }
    static std::string Texte(int panel, int control) {
        std::string t;
        GetCtrlVal(panel, control, &t);
        return t;
    }
    static std::vector<std::string> Items(int panel, int control) {
        int n = 0;
        GetNumListItems(panel, control, &n);
        std::vector<std::string> r;
        // Indices run from 0 to n - 1; if no count is written, n stays 0 and the list is empty.
        for (int i = 0; i < n; i++) {
            char t[256] = "";
            GetLabelFromIndex(panel, control, i, t);
            r.emplace_back(t);
        }
        return r;
    }
    // An attribute left unread gives -1 and so counts as not dimmed.
    static bool Dim(int panel, int control) { return Attr(panel, control, ATTR_DIMMED) == 1; }
};
