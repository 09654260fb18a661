// Sweep panel: one channel, sent whole on Apply, start kept at or
// below stop.
#include "driver/rq7310.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "signal/champ.h"
#include "signal/reglage.h"
#include "signal/signal.h"

#include <string>

namespace {

// The panel's state (EtatPanneau).
struct EtatSweep : QObject {
    using QObject::QObject;
    // What each channel's sweep is known to hold: read or sent last; the layout's values before
    // any. A sweep that is off reports no settings: the panel then shows these, never values left
    // unsent.
    ParamSweep connu[2] = {};
    bool connuPret = false;
    int uniteAffichee[2] = {UNITE_UN, UNITE_UN};   // start and stop rings as shown, to convert on change
};

EtatSweep& Etat(int panel) { return EtatPanneau<EtatSweep>(panel); }

// Range of frequency control `freq` for unit code 2..5.
void PlageUnite(int panel, int freq, int code) {
    double max = 999.999;
    int decimales = 3;
    switch (code) {
    case UNITE_MILLI: decimales = 0; break;
    case UNITE_UN:
    case UNITE_KILO: break;
    case UNITE_MEGA: max = GenerateurReglages(panel).FreqMax() / 1000000.0; break;
    default: return;
    }
    SetCtrlAttribute(panel, freq, ATTR_MIN_VALUE, 1.0);
    SetCtrlAttribute(panel, freq, ATTR_MAX_VALUE, max);
    SetCtrlAttribute(panel, freq, ATTR_PRECISION, decimales);
}

double Hertz(int panel, int freq, int unite) { return ConvUnite(LitDouble(panel, freq), LitInt(panel, unite)); }

void LitPanneau(int panel, ParamSweep* s) {
    s->debut = Hertz(panel, sweep::DEBUT, sweep::UDEBUT);
    s->fin = Hertz(panel, sweep::FIN, sweep::UFIN);
    s->temps = LitDouble(panel, sweep::TEMPS);
    s->source = LitInt(panel, sweep::SOURCE);
    s->modeTrig = LitInt(panel, sweep::MODETRIG);
    s->loi = LitInt(panel, sweep::LOI);
    s->direction = LitInt(panel, sweep::DIR);
}

// A frequency field in the unit that suits it, the tooltip giving it in full.
void MontreFrequence(int panel, int i, double hertz) {
    const int paires[2][2] = {{sweep::UDEBUT, sweep::DEBUT}, {sweep::UFIN, sweep::FIN}};
    double v = 0;
    int code = UNITE_UN;
    UniteFrequenceMax(hertz, &v, &code);
    SetCtrlVal(panel, paires[i][0], code);
    PlageUnite(panel, paires[i][1], code);
    Etat(panel).uniteAffichee[i] = code;
    SetCtrlVal(panel, paires[i][1], v);
    SetCtrlAttribute(panel, paires[i][1], ATTR_TEXT_BGCOLOR, VAL_DEFAULT_COLOR);
    SetCtrlAttribute(panel, paires[i][1], ATTR_TOOLTIP_TEXT,
                     saisie::Ecrit(hertz, "Hz", 10, MarqueDecimale()).toUtf8().constData());
}

void Remplit(int panel, const ParamSweep& s) {
    MontreFrequence(panel, 0, s.debut);
    MontreFrequence(panel, 1, s.fin);
    SetCtrlVal(panel, sweep::TEMPS, s.temps);
    SetCtrlAttribute(panel, sweep::TEMPS, ATTR_TEXT_BGCOLOR, VAL_DEFAULT_COLOR);
    SetCtrlVal(panel, sweep::SOURCE, s.source);
    TraitSweep(panel, sweep::SOURCE, EVENT_COMMIT, nullptr, 0, 0);
    SetCtrlVal(panel, sweep::MODETRIG, s.modeTrig);
    SetCtrlVal(panel, sweep::LOI, s.loi);
    SetCtrlVal(panel, sweep::DIR, s.direction);
}

// The start or stop unit changed: the number converted, the frequency unchanged.
void ChangeUnite(int panel, int i) {
    const int anneau = i ? sweep::UFIN : sweep::UDEBUT, champ = i ? sweep::FIN : sweep::DEBUT;
    const int code = LitInt(panel, anneau);
    const double hertz = ConvUnite(LitDouble(panel, champ), Etat(panel).uniteAffichee[i]);
    PlageUnite(panel, champ, code);
    Etat(panel).uniteAffichee[i] = code;
    SetCtrlVal(panel, champ, hertz / ConvUnite(1.0, code));
    if (hertz / ConvUnite(1.0, code) < 1.0) SetCtrlAttribute(panel, champ, ATTR_PRECISION, 9);
}

Champ ChampFrequence(int panel, int canal, int anneau, double max) {
    return {saisie::Grandeur::Frequence, canal ? "CH2" : "CH1", 0.001, max, "Hz", anneau, NomModele(panel)};
}

// Start, stop and time read and checked: start at most the stop. False when one is refused.
bool LitValeurs(int panel, int canal, double* debut, double* fin, double* temps) {
    if (!LitChamp(panel, sweep::FIN, ChampFrequence(panel, canal, sweep::UFIN, GenerateurReglages(panel).FreqMax()),
                  fin))
        return false;
    PlageUnite(panel, sweep::FIN, LitInt(panel, sweep::UFIN));
    Etat(panel).uniteAffichee[1] = LitInt(panel, sweep::UFIN);
    Champ d = ChampFrequence(panel, canal, sweep::UDEBUT, *fin);
    d.modele = nullptr;   // the limit is the stop frequency
    if (!LitChamp(panel, sweep::DEBUT, d, debut)) return false;
    PlageUnite(panel, sweep::DEBUT, LitInt(panel, sweep::UDEBUT));
    Etat(panel).uniteAffichee[0] = LitInt(panel, sweep::UDEBUT);
    return LitChamp(panel, sweep::TEMPS, {saisie::Grandeur::Temps, canal ? "CH2" : "CH1", 0.001, 500, "s"}, temps);
}

const ControlesMode kMode{sweep::CANAL, sweep::ETAT, sweep::ARRET, rq7310_offSweep, "Sweep"};

void MontreEtat(int panel, bool marche) { MontreEtatMode(panel, kMode, marche); }

void Applique(int panel) {
    const int canal = LitInt(panel, sweep::CANAL);
    double debut = 0, fin = 0, temps = 0;
    if (!LitValeurs(panel, canal, &debut, &fin, &temps)) return;   // the status line says why
    SetWaitCursor(1);
    const int st =
        rq7310_setSweep(GenerateurReglages(panel), canal, debut, fin, temps, LitInt(panel, sweep::SOURCE),
                        LitInt(panel, sweep::MODETRIG), LitInt(panel, sweep::LOI), LitInt(panel, sweep::DIR));
    SetWaitCursor(0);
    SigneEnvoiMode(panel, kMode, canal, st, true);
    if (st < 0) return;
    LitPanneau(panel, &Etat(panel).connu[canal == 1 ? 1 : 0]);
    const QChar m = MarqueDecimale();
    const std::string quoi = std::string(kMode.nom) + " " + saisie::Ecrit(debut, "Hz", 10, m).toStdString() + " - " +
                             saisie::Ecrit(fin, "Hz", 10, m).toStdString() + ", " +
                             saisie::Ecrit(temps, "s", 10, m).toStdString();
    Statut(true, canal ? "CH2" : "CH1", quoi.c_str());
}

void Arrete(int panel) { ArreteMode(panel, kMode); }

}   // namespace

int RelitSweep(int panel) {
    EtatSweep& e = Etat(panel);
    if (!e.connuPret) {
        e.connuPret = true;
        LitPanneau(panel, &e.connu[0]);
        e.connu[1] = e.connu[0];
    }
    const int canal = LitInt(panel, sweep::CANAL) == 1 ? 1 : 0;
    ParamSweep s{};
    const int status = rq7310_getSweep(GenerateurReglages(panel), canal, &s.etat, &s.debut, &s.fin, &s.temps, &s.source,
                                       &s.modeTrig, &s.loi, &s.direction);
    if (status < 0) return status;   // nothing read: the panel keeps what it shows
    MontreEtat(panel, s.etat != 0);
    if (s.etat) e.connu[canal] = s;
    Remplit(panel, e.connu[canal]);
    return status;
}

int TraitSweep(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    if (event == EVENT_VAL_CHANGED) {
        if (control == sweep::UDEBUT)
            ChangeUnite(panel, 0);
        else if (control == sweep::UFIN)
            ChangeUnite(panel, 1);
        return 0;
    }
    if (event != EVENT_COMMIT) return 0;
    switch (control) {
    case sweep::APPLIQUER: Applique(panel); break;
    case sweep::QUITTER: RemovePopup(0); break;
    case sweep::CANAL: RelitSweep(panel); break;
    case sweep::ARRET: Arrete(panel); break;
    case sweep::DEBUT:
    case sweep::FIN:
    case sweep::TEMPS: {   // checked as typed, sent on Apply
        double d = 0, f = 0, t = 0;
        LitValeurs(panel, LitInt(panel, sweep::CANAL), &d, &f, &t);
        break;
    }
    case sweep::SOURCE: SetCtrlAttribute(panel, sweep::TRIG, ATTR_DIMMED, LitInt(panel, sweep::SOURCE) != 2); break;
    case sweep::TRIG: rq7310_trigSweep(GenerateurReglages(panel), LitInt(panel, sweep::CANAL)); break;
    default: break;
    }
    return 0;
}
