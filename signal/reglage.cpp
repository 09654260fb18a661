/*
 * Ties settings panels to generators and holds the unit, limit and status code those panels share.
 * A panel number leads to its generator through one map, filled by LiePanneau and pruned when a
 * generator leaves the workspace. The unit functions choose a display unit and scale a value to
 * it, and the coupling functions pull the quantity just changed back inside the channel's limits.
 * Switching a mode off runs through a ControlesMode: the driver call first, then the panel's
 * state, then the status line.
 */
#include "signal/reglage.h"

#include <QPointer>

#include <map>
#include <string>

#include "instrument/models.h"
#include "langue/catalogue.h"
#include "shell/main.h"
#include "shell/workspace.h"

// The panels' limits, from the model table: the same on every model.
static_assert(instrument::sameLimitsOnEveryModel(0) && instrument::sameLimitsOnEveryModel(1));
namespace {
// Row 0 can stand for every model only because the assertion above holds for both channels.
constexpr const instrument::ChannelLimits& limites(int canal) { return instrument::kModels[0].limits[canal]; }
}   // namespace
const double MaxAmp[2] = {limites(0).maxAmplitude, limites(1).maxAmplitude};
const double MinAmp[2] = {limites(0).minAmplitude, limites(0).minDeviation};
const double MaxDC0[2] = {limites(0).peak, limites(1).peak};
const double MaxDC1[2] = {limites(0).noiseMean, limites(1).noiseMean};
const double MaxDC2[2] = {limites(0).offset, limites(1).offset};
const double MaxDev[2] = {limites(0).maxDeviation, limites(1).maxDeviation};

namespace {
// QPointer turns null when its generator is destroyed, so an entry may outlive the object it
// names.
std::map<int, QPointer<Generateur>>& Liens() {
    static std::map<int, QPointer<Generateur>> liens;
    return liens;
}
}   // namespace

Generateur& GenerateurReglages(int panel) {
    const auto it = Liens().find(panel);
    if (it == Liens().end()) return workspace().generateur();
    // A bound panel whose generator is gone must not fall back to the current one, or its commands
    // would reach another instrument.
    if (it->second) return *it->second;
    static Generateur* aucun = new Generateur;   // never opened: every command fails, nothing sent
    return *aucun;
}

void LiePanneau(int panel, Generateur& g) {
    static bool suit = false;
    // The signal is connected once for all panels; a connection per binding would repeat the same
    // sweep of the map.
    if (!suit) {
        suit = true;
        // A generator leaving: a hidden panel bound to it falls back to the current one; one still shown
        // keeps its binding, and acts on none.
        QObject::connect(&workspace(), &Workspace::generatorRemoving, &workspace(), [](Generateur* parti) {
            for (auto it = Liens().begin(); it != Liens().end();) {
                const QWidget* w = GetPanelWidget(it->first);
                if (it->second == parti && !(w && w->isVisible()))
                    it = Liens().erase(it);
                else
                    ++it;
            }
        });
    }
    Liens()[panel] = &g;
    // The name is appended to the title as it stands, so the title has to be set afresh before
    // each binding.
    if (g.Nom().empty() || workspace().generateurs().size() < 2) return;
    char titre[512] = "";
    GetPanelAttribute(panel, ATTR_TITLE, titre);
    const std::string t = std::string(titre) + " — " + g.Nom();
    SetPanelAttribute(panel, ATTR_TITLE, t.c_str());
}

namespace {
constexpr double puissance[] = {1.0, 1e3, 1e6, 1e9, 1e12, 1e15};
constexpr double coefNoise = 10.0;   // volts of mean per MaxDev of headroom
}   // namespace

double ConvUnite(double valeur, int code) {
    // Exact powers of ten: divide for the sub-units so that 250 ms gives 0.25 s.
    int e = 3 * code - 9;
    // Code 0 gives e = -9 and n = 3, so 5 ns becomes 5 / 1e9 s. The index is capped at 5, which
    // keeps codes above 8 or below -2 inside the table.
    if (e >= 0) return valeur * puissance[e / 3 < 6 ? e / 3 : 5];
    int n = -e / 3;
    return valeur / puissance[n < 6 ? n : 5];
}

const char* TexteUniteFreq(int code) {
    static const char* const texte[] = {"", "µHz", "mHz", "Hz", "kHz", "MHz"};
    return code >= 1 && code <= 5 ? texte[code] : "";
}

void UniteFrequence(double hertz, double* valeur, int* code) {
    if (hertz < 1.0) {
        *code = UNITE_MILLI;
        *valeur = hertz * 1000.0;
    } else if (hertz < 1000.0) {
        *code = UNITE_UN;
        *valeur = hertz;
    } else {
        *code = UNITE_KILO;
        *valeur = hertz / 1000.0;
    }
}

void UniteFrequenceMax(double hertz, double* valeur, int* code) {
    UniteFrequence(hertz, valeur, code);
    // 2500000 Hz arrives here as 2500 kHz and leaves as 2.5 MHz.
    if (*code == UNITE_KILO && *valeur > 999.999) {
        *code = UNITE_MEGA;
        *valeur = hertz / 1000000.0;
    }
}

void UnitePeriode(double secondes, double* valeur, int* code) {
    if (secondes < 0.001) {
        *code = UNITE_MICRO;
        *valeur = secondes * 1e6;
    } else if (secondes < 1.0) {
        *code = UNITE_MILLI;
        *valeur = secondes * 1e3;
    } else {
        *code = UNITE_UN;
        *valeur = secondes;
    }
}

void UniteDelai(double secondes, double* valeur, int* code) {
    if (secondes < 0.000001) {
        *code = UNITE_NS;
        *valeur = secondes * 1e9;
    } else if (secondes < 0.001) {
        *code = UNITE_MICRO;
        *valeur = secondes * 1e6;
    } else if (secondes < 1.0) {
        *code = UNITE_MILLI;
        *valeur = secondes * 1e3;
    } else {
        *code = UNITE_UN;
        *valeur = secondes;
    }
}

// Amplitude is peak to peak, so half of it lies on each side of the offset. With a 10 V limit, an
// offset of 8 and an amplitude of 6 reach 11, and the result is 2 * (10 - 8) = 4. The offset must
// already be within the limit, or the result turns negative.
double CouplageAmplitude(int canal, int forme, double amplitude, double offset) {
    if (forme == FORME_NOISE) {
        double m = MaxDev[canal], k = m / coefNoise;
        if (offset * k + amplitude > m) return m - offset * k;
        if (offset * k - amplitude < -m) return m + offset * k;
        return amplitude;
    }
    if (forme == FORME_DC) return amplitude;
    double d = MaxDC0[canal];
    if (offset + amplitude / 2 > d) return 2 * (d - offset);
    if (offset - amplitude / 2 < -d) return 2 * (d + offset);
    return amplitude;
}

// Solves the same limits for the offset: with a 10 V limit, an amplitude of 6 and an offset of 8
// give 10 - 3 = 7.
double CouplageOffset(int canal, int forme, double offset, double amplitude) {
    if (forme == FORME_DC) return offset;
    if (forme == FORME_NOISE) {
        double m = MaxDev[canal], k = m / coefNoise;
        if (offset * k + amplitude > m) return (m - amplitude) / k;
        if (offset * k - amplitude < -m) return (amplitude - m) / k;
        return offset;
    }
    double d = MaxDC0[canal];
    if (offset + amplitude / 2 > d) return d - amplitude / 2;
    if (offset - amplitude / 2 < -d) return amplitude / 2 - d;
    return offset;
}

void MontreEtatMode(int panel, const ControlesMode& c, bool marche) {
    SetCtrlVal(panel, c.etat, (marche ? mode_marche : mode_arret)[langue]);
    SetCtrlAttribute(panel, c.arret, ATTR_LABEL_TEXT, mode_couper[langue]);
    Attenue(panel, c.arret, !marche);
}

void ArreteMode(int panel, const ControlesMode& c) {
    SetWaitCursor(1);
    // Read once, so that the status line names the channel the command went to.
    const int canal = LitInt(panel, c.canal);
    const int st = c.couper(GenerateurReglages(panel), canal);
    SetWaitCursor(0);
    SigneEnvoiMode(panel, c, canal, st, false);
}

void SigneEnvoiMode(int panel, const ControlesMode& c, int canal, int st, bool marche) {
    // After a failed send the panel keeps its former state, since the change is not confirmed.
    if (st >= 0) MontreEtatMode(panel, c, marche);
    const std::string quoi = marche ? std::string(c.nom) : std::string(c.nom) + " OFF";
    Statut(st >= 0, canal ? "CH2" : "CH1", quoi.c_str());
}
