// What reaches the generator from the panels: typed values read as meant or refused visibly, unit
// changes that never move the output, the Apply mode, panels that open with what the generator holds.
#include "common/settings_panels.h"

#include <QAbstractSpinBox>

#include "langue/catalogue.h"
#include "signal/champ.h"
#include "signal/reglage.h"
#include "signal/signal.h"

namespace {

class Envoi : public Panneaux {
protected:
    void SetUp() override {
        Panneaux::SetUp();
        if (Panel[panneau::PRINC] <= 0) {
            const std::string uir = std::string(ZEMPRA_BIN_DIR) + "/zempra.uir";
            Panel[panneau::PRINC] = LoadPanel(0, uir.c_str(), panneau::PRINC);
        }
        ChoisitEnvoiSurAppliquer(false);
        p = Panel[panneau::PARAM];
        // The panel as the generator holds it: CH1 SINE 1 kHz shown in kHz.
        UserSetCtrlVal(p, param::FORME, FORME_SINE);
        SetCtrlVal(p, param::UFREQ, UNITE_KILO);
        UserSetCtrlVal(p, param::FREQ, "1 kHz");
        StatutTexte(true, "");
    }
    void TearDown() override { ChoisitEnvoiSurAppliquer(false); }

    static std::string Statut() { return Texte(Panel[panneau::PRINC], princ::STATUT); }
    static std::string Bulle(int panel, int control) {
        char t[1024] = "";
        GetCtrlAttribute(panel, control, ATTR_TOOLTIP_TEXT, t);
        return t;
    }
    int p = 0;
};

// Typed into CH1's frequency (kHz shown) on an RQ7320: what is sent, or why nothing is.
TEST_F(Envoi, FrequenceTapee) {
    struct Cas {
        const char* texte;
        double envoye;        // Hz; 0: refused, the generator keeps 1 kHz
        int unite;            // the ring afterwards
        const char* statut;   // part of the status line
    } cas[] = {
        {"2.5k", 2500, UNITE_KILO, "Sent to CH1: Frequency 2.5 kHz"},
        {"2.5 kHz", 2500, UNITE_KILO, "Frequency 2.5 kHz"},
        {"1e3", 1e6, UNITE_KILO, "Frequency 1 MHz"},   // 1000 in the kHz shown
        {"500 mHz", 0.5, UNITE_MILLI, "Frequency 500 mHz"},
        {"7 MHz", 7e6, UNITE_MEGA, "Frequency 7 MHz"},
        {"30000", 30e6, UNITE_KILO, "Frequency 30 MHz"},
        {"1,5", 0, UNITE_KILO, "the decimal mark is a point"},
        {"-5", 0, UNITE_KILO, "CH1 Frequency: -5 kHz is below the 1 µHz limit; nothing sent"},
        {"60 MHz", 0, UNITE_KILO, "CH1 Frequency: 60 MHz is above the 50 MHz limit of the RQ7320; nothing sent"},
        {"abc", 0, UNITE_KILO, "\"abc\" is not a number"},
        {"5 V", 0, UNITE_KILO, "is not a unit of this field"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        UserSetCtrlVal(p, param::UFREQ, UNITE_KILO);
        UserSetCtrlVal(p, param::FREQ, "1 kHz");
        ASSERT_DOUBLE_EQ(gen().channel(0).frequency, 1000);
        UserSetCtrlVal(p, param::FREQ, c.texte);
        EXPECT_DOUBLE_EQ(gen().channel(0).frequency, c.envoye ? c.envoye : 1000);
        EXPECT_EQ(Int(p, param::UFREQ), c.unite);
        EXPECT_NE(Statut().find(c.statut), std::string::npos) << Statut();
        EXPECT_EQ(Attr(p, param::FREQ, ATTR_TEXT_BGCOLOR) == COULEUR_REFUS, c.envoye == 0);
        if (c.envoye) {
            EXPECT_DOUBLE_EQ(ConvUnite(Val(p, param::FREQ), Int(p, param::UFREQ)), c.envoye);
        } else {
            EXPECT_EQ(Texte(p, param::FREQ), c.texte);   // kept as typed, the reason beside it
            EXPECT_EQ(Bulle(p, param::FREQ), Statut());
        }
    }
}

// In each language: the field and the status line show the language's decimal mark, either mark is read
// (a comma only where it is the mark), and what reaches the generator is the value itself.
TEST_F(Envoi, MarqueDecimaleParLangue) {
    auto* champ = static_cast<QAbstractSpinBox*>(GetCtrlWidget(p, param::FREQ));
    for (int l = 0; l < NB_LANGUES; ++l) {
        SCOPED_TRACE(l);
        langue = l;
        SetDecimalMark(marque_decimale[l][0]);
        const bool virgule = l != 1;
        for (const char* tape : {"2.5 kHz", "2,5 kHz"}) {
            SCOPED_TRACE(tape);
            UserSetCtrlVal(p, param::FREQ, "1 kHz");
            UserSetCtrlVal(p, param::FREQ, tape);
            const bool lu = tape[1] == '.' || virgule;
            EXPECT_DOUBLE_EQ(gen().channel(0).frequency, lu ? 2500 : 1000);
            if (!lu) continue;
            EXPECT_NE(Statut().find(virgule ? "2,5 kHz" : "2.5 kHz"), std::string::npos) << Statut();
            const QString shown = champ->text();
            EXPECT_TRUE(shown.startsWith(virgule ? "2," : "2.")) << shown.toStdString();
        }
    }
    langue = 1;
    SetDecimalMark('.');
}

// Limits by waveform and by the other field: refused, never changed in silence.
TEST_F(Envoi, LimitesParForme) {
    UserSetCtrlVal(p, param::OFFSET, "5");
    ASSERT_DOUBLE_EQ(gen().channel(0).offset, 5);
    UserSetCtrlVal(p, param::AMPL, "20");   // 5 V + 10 V peak: over the ±10 V of CH1
    EXPECT_DOUBLE_EQ(gen().channel(0).amplitude, 4);
    EXPECT_NE(Statut().find("20 V is above the 10 V limit"), std::string::npos) << Statut();
    UserSetCtrlVal(p, param::AMPL, "10 Vpp");
    EXPECT_DOUBLE_EQ(gen().channel(0).amplitude, 10);

    UserSetCtrlVal(p, param::FORME, FORME_SQUARE);
    UserSetCtrlVal(p, param::SYM, "90");
    EXPECT_DOUBLE_EQ(gen().channel(0).duty, 50);
    EXPECT_NE(Statut().find("90 % is above the 80 % limit"), std::string::npos) << Statut();
    UserSetCtrlVal(p, param::PHASE, "400");
    EXPECT_NE(Statut().find("400 ° is above the 360 ° limit"), std::string::npos) << Statut();

    // CH2 is the 6 V channel.
    UserSetCtrlVal(p, param::AMPL2, "500 mV");
    EXPECT_DOUBLE_EQ(gen().channel(1).amplitude, 0.5);
    UserSetCtrlVal(p, param::AMPL2, "7");
    EXPECT_DOUBLE_EQ(gen().channel(1).amplitude, 0.5);
    EXPECT_NE(Statut().find("CH2 Ampl: 7 V is above the 6 V limit"), std::string::npos) << Statut();
}

// A unit change converts the number: the output stays, nothing is sent, the tooltip says the frequency.
TEST_F(Envoi, UniteSansSaut) {
    UserSetCtrlVal(p, param::FREQ, "7");
    ASSERT_DOUBLE_EQ(gen().channel(0).frequency, 7000);
    UserSetCtrlVal(p, param::UFREQ, UNITE_MEGA);
    EXPECT_DOUBLE_EQ(gen().channel(0).frequency, 7000);
    EXPECT_DOUBLE_EQ(Val(p, param::FREQ), 0.007);
    EXPECT_EQ(Bulle(p, param::FREQ), "7 kHz");
    UserSetCtrlVal(p, param::FREQ, "0.008");   // now in MHz
    EXPECT_DOUBLE_EQ(gen().channel(0).frequency, 8000);
}

// Apply mode: fields marked and held back, Apply sends them all, Revert or Esc shows the generator's.
TEST_F(Envoi, ModeAppliquer) {
    ChoisitEnvoiSurAppliquer(true);
    PrepareParam(p);
    EXPECT_EQ(Attr(p, param::APPLIQUER, ATTR_VISIBLE), 1);
    UserSetCtrlVal(p, param::FREQ, "3 kHz");
    UserSetCtrlVal(p, param::AMPL, "2");
    UserSetCtrlVal(p, param::FREQ2, "10 kHz");
    EXPECT_DOUBLE_EQ(gen().channel(0).frequency, 1000);
    EXPECT_DOUBLE_EQ(gen().channel(0).amplitude, 4);
    EXPECT_EQ(Attr(p, param::FREQ, ATTR_TEXT_BGCOLOR), COULEUR_MODIFIE);
    UserClickCtrl(p, param::APPLIQUER);
    EXPECT_DOUBLE_EQ(gen().channel(0).frequency, 3000);
    EXPECT_DOUBLE_EQ(gen().channel(0).amplitude, 2);
    EXPECT_DOUBLE_EQ(gen().channel(1).frequency, 10000);
    EXPECT_NE(Attr(p, param::FREQ, ATTR_TEXT_BGCOLOR), COULEUR_MODIFIE);

    UserSetCtrlVal(p, param::FREQ, "9 kHz");
    UserClickCtrl(p, param::REVENIR);
    EXPECT_DOUBLE_EQ(gen().channel(0).frequency, 3000);
    EXPECT_DOUBLE_EQ(ConvUnite(Val(p, param::FREQ), Int(p, param::UFREQ)), 3000);

    // Esc (the cancel control) first drops what is not applied, then closes.
    InstallPopup(p);
    UserSetCtrlVal(p, param::AMPL, "1");
    UserClickCtrl(p, param::QUITTER);
    EXPECT_EQ(GetTopPopup(), p);
    EXPECT_DOUBLE_EQ(Val(p, param::AMPL), 2);
    UserClickCtrl(p, param::QUITTER);
    EXPECT_EQ(GetPopupDepth(), 0);

    ChoisitEnvoiSurAppliquer(false);
    PrepareParam(p);
    EXPECT_EQ(Attr(p, param::APPLIQUER, ATTR_VISIBLE), 0);
}

// The sweep panel opens with what the generator holds, never with values left unsent.
TEST_F(Envoi, SweepRelu) {
    const int s = Panel[panneau::SWEEP];
    SetCtrlVal(s, sweep::CANAL, 0);
    RelitSweep(s);
    UserSetCtrlVal(s, sweep::DEBUT, "999.999 kHz");   // edited, not applied
    UserSetCtrlVal(s, sweep::FIN, "25 MHz");
    RelitSweep(s);   // as on opening: the sweep is off, the panel shows what was known before
    EXPECT_LT(ConvUnite(Val(s, sweep::FIN), Int(s, sweep::UFIN)), 25e6);

    gen().channel(0).sweepOn = true;
    gen().channel(0).sweepStart = 999.999;
    gen().channel(0).sweepStop = 999999;
    RelitSweep(s);
    EXPECT_DOUBLE_EQ(ConvUnite(Val(s, sweep::DEBUT), Int(s, sweep::UDEBUT)), 999.999);
    EXPECT_NEAR(ConvUnite(Val(s, sweep::FIN), Int(s, sweep::UFIN)), 999999, 1e-6);
    // A unit change converts the number; OK sends the frequencies shown.
    UserSetCtrlVal(s, sweep::UDEBUT, UNITE_KILO);
    UserClickCtrl(s, sweep::APPLIQUER);
    EXPECT_NEAR(gen().channel(0).sweepStart, 999.999, 1e-9);
    // The start above the stop is refused, not copied over.
    UserSetCtrlVal(s, sweep::DEBUT, "2 MHz");
    UserClickCtrl(s, sweep::APPLIQUER);
    EXPECT_NEAR(gen().channel(0).sweepStart, 999.999, 1e-9);
    EXPECT_NE(Statut().find("is above the 999.999 kHz limit"), std::string::npos) << Statut();
    gen().channel(0).sweepOn = false;
    RelitSweep(s);   // off now: the last known (sent) values
    EXPECT_NEAR(ConvUnite(Val(s, sweep::DEBUT), Int(s, sweep::UDEBUT)), 999.999, 1e-9);
}

// The ARB panel shows current the waveform the channel plays.
TEST_F(Envoi, ArbRelu) {
    const int a = Panel[panneau::ARB];
    SetCtrlVal(a, arb::CANAL, 0);
    gen().channel(0).arbIndex = 13;   // row 3, column 4
    RelitARB(a);
    Point c{};
    GetActiveTableCell(a, arb::TABLE, &c);
    EXPECT_EQ(c.x, 4);
    EXPECT_EQ(c.y, 3);
    UserClickTableCell(a, arb::TABLE, MakePoint(1, 2));   // waveform 6
    EXPECT_EQ(gen().channel(0).arbIndex, 6);
}

}   // namespace
