// Playback settings typed in the main window's bar or the store-send dialog.
#include "signal/lecture.h"

#include <QObject>

#include <cstdio>
#include <string>

#include "core/document.h"
#include "driver/generateur.h"
#include "instrument/models.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/workspace.h"
#include "signal/champ.h"
#include "signal/reglage.h"

namespace {

std::string Ecrit(double valeur, const char* symbole) {
    return saisie::Ecrit(valeur, symbole, 6, MarqueDecimale()).toStdString();
}

const instrument::ChannelLimits& Limites(int canal) {
    return instrument::modelWithCeiling(GenerateurReglages(Panel[panneau::PRINC]).FreqMax()).limits[canal];
}

int CanalBarre() {
    int c = 0;
    GetCtrlVal(Panel[panneau::PRINC], princ::LCANAL, &c);
    return c == 1 ? 1 : 0;
}

}   // namespace

bool LitLecture(int panel, const ChampsLecture& champs, int canal, double* freq, double* ampl, double* offset,
                bool garde) {
    const char* cible = canal ? "CH2" : "CH1";
    core::WaveformDocument& doc = workspace().document();
    core::Playback r = doc.playback();
    // In the playback bar a refusal says what the playback keeps: the bar itself never sends.
    const bool barre = panel == Panel[panneau::PRINC];
    const auto fin = [&](double garde, const char* symbole) {
        if (!barre) return std::string();
        char t[512];
        std::snprintf(t, sizeof t, lect_refus_fin[langue], Ecrit(garde, symbole).c_str());
        return std::string(t);
    };
    const bool f = LitChamp(panel, champs.freq,
                            {saisie::Grandeur::Frequence, cible, 1e-6, GenerateurReglages(panel).FreqMax(), "Hz", 0,
                             NomModele(panel), fin(r.frequency, "Hz")},
                            freq);
    const bool o = LitChamp(
        panel, champs.offset,
        {saisie::Grandeur::Tension, cible, -MaxDC2[canal], MaxDC2[canal], "V", 0, nullptr, fin(r.offset, "V")}, offset);
    const bool a = o && LitChamp(panel, champs.ampl,
                                 {saisie::Grandeur::Tension, cible, MinAmp[0],
                                  CouplageAmplitude(canal, FORME_ARB, MaxAmp[canal], *offset), "V", 0, nullptr,
                                  fin(r.amplitude, "Vpp")},
                                 ampl);
    if (f) r.frequency = *freq;
    if (o) r.offset = *offset;
    if (a) r.amplitude = *ampl;
    if (garde) doc.setPlayback(r);
    return f && o && a;
}

void MontreBarreLecture() {
    const int p = Panel[panneau::PRINC];
    if (p <= 0) return;
    const core::Playback& r = workspace().document().playback();
    const struct {
        int ctrl;
        double valeur;
        const char* symbole;
    } champs[] = {
        {princ::LFREQ, r.frequency, "Hz"}, {princ::LAMPL, r.amplitude, "Vpp"}, {princ::LOFFSET, r.offset, "V"}};
    for (const auto& c : champs) {
        int fond = 0;
        GetCtrlAttribute(p, c.ctrl, ATTR_TEXT_BGCOLOR, &fond);
        if (fond == COULEUR_REFUS) continue;   // what was typed stays until it is mended
        SetCtrlVal(p, c.ctrl, Ecrit(c.valeur, c.symbole).c_str());
    }
    const int canal = CanalBarre();
    const instrument::ChannelLimits& l = Limites(canal);
    char t[512];
    std::snprintf(t, sizeof t, lect_limites[langue], Ecrit(l.maxAmplitude, "Vpp").c_str(), Ecrit(l.peak, "V").c_str());
    SetCtrlVal(p, princ::LLIMITES, t);
    std::snprintf(t, sizeof t, lect_limites_bulle[langue], canal ? "CH2" : "CH1", NomModele(Panel[panneau::PRINC]),
                  Ecrit(l.minAmplitude, "V").c_str(), Ecrit(l.maxAmplitude, "V").c_str(), Ecrit(l.peak, "V").c_str(),
                  Ecrit(l.offset, "V").c_str());
    SetCtrlAttribute(p, princ::LLIMITES, ATTR_TOOLTIP_TEXT, t);
}

void ConnecteBarreLecture() {
    static bool fait = false;
    if (!fait) {
        fait = true;
        // The current document's settings: each document's changes shown while it is current.
        auto suit = [](core::WaveformDocument* d) {
            QObject::connect(d, &core::WaveformDocument::playbackChanged, &workspace(), [d] {
                if (d == &workspace().document()) MontreBarreLecture();
            });
        };
        for (const auto& d : workspace().documents()) suit(d.get());
        QObject::connect(&workspace(), &Workspace::documentAdded, &workspace(), suit);
        QObject::connect(&workspace(), &Workspace::currentDocumentChanged, &workspace(),
                         [](core::WaveformDocument*) { MontreBarreLecture(); });
        QObject::connect(&workspace(), &Workspace::languageChanged, &workspace(), [](int) { MontreBarreLecture(); });
        // The limits shown are the current generator's model's.
        QObject::connect(&workspace(), &Workspace::currentGeneratorChanged, &workspace(),
                         [](Generateur*) { MontreBarreLecture(); });
    }
    MontreBarreLecture();
}

int TraitBarreLecture(int panel, int control, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    if (control == princ::LCANAL) {
        MontreBarreLecture();
        return 0;
    }
    double f = 0, a = 0, o = 0;
    LitLecture(panel, {princ::LFREQ, princ::LAMPL, princ::LOFFSET}, CanalBarre(), &f, &a, &o);
    MontreBarreLecture();   // the values accepted with their units
    return 0;
}
