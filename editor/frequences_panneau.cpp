// Spectrum window: the spectrum of what the main graph shows, redrawn at each redraw of it while
// the window is open, as a line or as stems, with its measurements (THD, SNR, SFDR, crest factor),
// two markers and the loop seam (its step and its slopes) with its warning and smoothing. The
// display, the threshold and the points to smooth are kept in zempra-fenetre.ini.
#include <QObject>
#include <QSettings>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/frequences.h"
#include "core/saisie.h"
#include "editor/editeur.h"
#include "editor/edition.h"
#include "editor/edition_int.h"
#include "editor/historique.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/ini.h"
#include "shell/main.h"
#include "shell/traduction.h"

namespace {

void LitReglages() {
    ReglagesFichier f(CheminFenetre());
    const int p = Panel[panneau::SPECTRE];
    bool ok = false;
    const double seuil = f.value("joint/seuil").toDouble(&ok);
    if (ok) SetCtrlVal(p, spectre::SEUIL, seuil);
    const int points = f.value("joint/points").toInt(&ok);
    if (ok) SetCtrlVal(p, spectre::POINTS, points);
    const int affichage = f.value("spectre/affichage").toInt(&ok);
    if (ok && (affichage == 0 || affichage == 1)) SetCtrlVal(p, spectre::AFFICHAGE, affichage);
}

void EcritReglages() {
    const int p = Panel[panneau::SPECTRE];
    double seuil = 0.0;
    int points = 0, affichage = 0;
    GetCtrlVal(p, spectre::SEUIL, &seuil);
    GetCtrlVal(p, spectre::POINTS, &points);
    GetCtrlVal(p, spectre::AFFICHAGE, &affichage);
    ReglagesFichier f(CheminFenetre());
    f.setValue("joint/seuil", seuil);
    f.setValue("joint/points", points);
    f.setValue("spectre/affichage", affichage);
    f.sync();
}

constexpr int COULEUR_MARQUEUR[2] = {0x00A000, 0xE07000};   // as the main graph's cursors A and B
constexpr int RAYON_MARQUEUR = 4;                           // pixels a click looks around for a peak
constexpr const char* TIRET = "\u2014";                     // a value that cannot be measured

std::string Db(double v) { return std::isfinite(v) ? FormatNumber(v, "%.2f") + " dB" : TIRET; }

// k lines in hertz at the document's playback frequency, with its prefix ("7 kHz").
std::string Hertz(int k) {
    const double f = Document().playback().frequency;
    return saisie::Ecrit(k * (f > 0.0 ? f : 1.0), "Hz", 6, QChar(GetDecimalMark())).toStdString();
}

// Hertz per harmonic: the document's playback frequency, when hertz are asked for.
double Frequence() {
    int unite = 0;
    GetCtrlVal(Panel[panneau::SPECTRE], spectre::UNITE, &unite);
    if (unite == 0) return 0.0;
    const double f = Document().playback().frequency;
    return f > 0.0 ? f : 1.0;
}

// The window is one, whichever document it shows: its plot, the abscissas and lines (and their stems,
// three points each), hertz per harmonic of the abscissas (0 for harmonic numbers, -1 before the first
// drawing); placed beside the main window the first time only. Made when first drawn.
struct VueSpectre {
    int plot = 0;
    std::vector<double> abscisses = std::vector<double>(NB_RAIES), raies = std::vector<double>(NB_RAIES);
    std::vector<double> tigesX, tiges;
    double frequenceAxe = -1.0;
    bool place = false;
};
VueSpectre& Vue() {
    static VueSpectre* v = new VueSpectre;
    return *v;
}

bool Ouvert() {
    const int p = Panel[panneau::SPECTRE];
    int visible = 0;
    return p > 0 && GetPanelAttribute(p, ATTR_VISIBLE, &visible) >= 0 && visible;
}

}   // namespace

void Editeur::AxesSpectre() {
    VueSpectre& v = Vue();
    const int p = Panel[panneau::SPECTRE];
    const double f = Frequence();
    int etendue = NB_RAIES - 1;
    GetCtrlVal(p, spectre::ETENDUE, &etendue);
    etendue = std::clamp(etendue, 1, NB_RAIES - 1);
    if (f != v.frequenceAxe) {
        for (int k = 0; k < NB_RAIES; ++k) v.abscisses[k] = f > 0.0 ? k * f : k;
        v.frequenceAxe = f;
    }
    const double echelle = f > 0.0 ? f : 1.0;
    SetAxisScalingMode(p, spectre::GRAPHE, VAL_XAXIS, VAL_MANUAL, 0.0, etendue * echelle);
    char buf[512];
    if (f > 0.0)
        std::snprintf(buf, sizeof buf, spectre_freq[langue], FormatNumber(f, "%g").c_str());
    else
        std::snprintf(buf, sizeof buf, "%s", spectre_db[langue]);
    SetCtrlVal(p, spectre::FREQ, buf);
}

void Editeur::MontreJoint() {
    const int p = Panel[panneau::SPECTRE];
    const Joint j = MesureJoint(montre, nbTab);
    char buf[512];
    std::snprintf(buf, sizeof buf, joint_saut[langue], int(std::lround(j.saut)),
                  FormatNumber(j.pourcent, "%.2f").c_str());
    SetCtrlVal(p, spectre::SAUT, buf);
    std::snprintf(buf, sizeof buf, joint_pente[langue], j.penteAvant, j.penteApres);
    SetCtrlVal(p, spectre::PENTE, buf);
    double seuil = 0.0;
    GetCtrlVal(p, spectre::SEUIL, &seuil);
    const int verdict = VerdictJoint(j, seuil);
    const char* const* texte[] = {joint_correct, joint_alerte, joint_alerte_pente};
    SetCtrlVal(p, spectre::ALERTE, texte[verdict][langue]);
    SetCtrlAttribute(p, spectre::ALERTE, ATTR_TEXT_COLOR, verdict ? VAL_RED : MakeColor(0, 128, 0));
    // Smoothing edits the waveform, not a drawing in progress.
    SetCtrlAttribute(p, spectre::LISSER, ATTR_DIMMED, montre == doc_.data() ? 0 : 1);
}

void Editeur::MontreMesures() {
    const int p = Panel[panneau::SPECTRE];
    const MesuresSpectre m = MesureSpectre(Vue().raies.data());
    char buf[512];
    if (m.fondamentale > 0)
        std::snprintf(buf, sizeof buf, spectre_fondamentale[langue], m.fondamentale, Hertz(m.fondamentale).c_str(),
                      FormatNumber(m.niveau, "%.2f").c_str());
    else
        std::snprintf(buf, sizeof buf, "%s", spectre_sans_fondamentale[langue]);
    SetCtrlVal(p, spectre::FONDAMENTALE, buf);
    const double crete = FacteurCrete(montre, nbTab);
    const std::string pourcent = std::isfinite(m.thdPourcent) ? FormatNumber(m.thdPourcent, "%.4g") + " %" : TIRET;
    const std::string facteur = std::isfinite(crete) ? FormatNumber(crete, "%.3f") + " (" +
                                                           FormatNumber(20.0 * std::log10(crete), "%.2f") + " dB)"
                                                     : TIRET;
    std::snprintf(buf, sizeof buf, spectre_mesures[langue], Db(m.thd).c_str(), pourcent.c_str(), m.harmoniques,
                  Db(m.snr).c_str(), Db(m.sfdr).c_str(), facteur.c_str());
    SetCtrlVal(p, spectre::MESURES, buf);
}

// Markers 1 and 2 on their lines (a field at -1: not placed), labelled 1 and 2; the strip gives the
// frequency and level of each one placed, and with both their differences.
void Editeur::MontreMarqueurs() {
    VueSpectre& v = Vue();
    const int p = Panel[panneau::SPECTRE];
    int m[2] = {-1, -1};
    GetCtrlVal(p, spectre::MARQUEUR1, &m[0]);
    GetCtrlVal(p, spectre::MARQUEUR2, &m[1]);
    bool place[2];
    std::string lecture;   // "1: 3 kHz, -13.90 dB" for those placed
    for (int k = 0; k < 2; ++k) {
        place[k] = m[k] >= 0 && m[k] < NB_RAIES;
        const std::string nom = std::to_string(k + 1);
        SetGraphMarker(p, spectre::GRAPHE, k + 1,
                       place[k] ? v.abscisses[m[k]] : std::numeric_limits<double>::quiet_NaN(), nom.c_str(),
                       COULEUR_MARQUEUR[k]);
        if (place[k]) lecture += nom + ": " + Hertz(m[k]) + ", " + Db(v.raies[m[k]]) + " · ";
    }
    if (!place[0] || !place[1]) {
        SetCtrlVal(p, spectre::ECART, (lecture + spectre_placer[langue]).c_str());
        return;
    }
    char buf[512];
    std::snprintf(buf, sizeof buf, spectre_ecart[langue], Hertz(m[0]).c_str(), Db(v.raies[m[0]]).c_str(),
                  Hertz(m[1]).c_str(), Db(v.raies[m[1]]).c_str(), Hertz(m[1] - m[0]).c_str(),
                  Db(v.raies[m[1]] - v.raies[m[0]]).c_str());
    SetCtrlVal(p, spectre::ECART, buf);
}

// A click (Ctrl+click: marker 2) or a drag on the spectrum puts the marker on the strongest line
// within a few pixels of the mouse: a peak is easy to hit at any zoom.
void Editeur::PlaceMarqueur() {
    VueSpectre& v = Vue();
    const int p = Panel[panneau::SPECTRE];
    double x = 0.0, y = 0.0, bas = 0.0, haut = 1.0;
    int touches = 0, largeur = 1;
    GetGraphMouse(p, spectre::GRAPHE, &x, &y, &touches);
    GetAxisScalingMode(p, spectre::GRAPHE, VAL_XAXIS, nullptr, &bas, &haut);
    GetCtrlAttribute(p, spectre::GRAPHE, ATTR_WIDTH, &largeur);
    const double echelle = v.frequenceAxe > 0.0 ? v.frequenceAxe : 1.0;   // axis units per line
    const double raiesParPixel = (haut - bas) / echelle / std::max(1, largeur);
    const int centre = int(std::lround(std::clamp(x / echelle, 0.0, double(NB_RAIES - 1))));
    const int rayon = int(RAYON_MARQUEUR * raiesParPixel);
    int meilleure = centre;
    for (int k = std::max(0, centre - rayon); k <= std::min(NB_RAIES - 1, centre + rayon); ++k)
        if (v.raies[k] > v.raies[meilleure]) meilleure = k;
    SetCtrlVal(p, touches & VAL_CTRL_KEY ? spectre::MARQUEUR2 : spectre::MARQUEUR1, meilleure);
    MontreMarqueurs();
}

void Editeur::DessineSpectre() {
    VueSpectre& v = Vue();
    const int p = Panel[panneau::SPECTRE];
    CalculeSpectre(montre, v.raies.data());
    if (v.plot > 0) DeleteGraphPlot(p, spectre::GRAPHE, v.plot, VAL_DELAYED_DRAW);
    int affichage = 0;
    GetCtrlVal(p, spectre::AFFICHAGE, &affichage);
    if (affichage == 1) {
        // Stems: up from the floor to each line's level and back, one polyline (drawn at most four
        // vertices a pixel column) whose runs along the floor lie below the axis.
        v.tiges.resize(3 * NB_RAIES);
        v.tigesX.resize(3 * NB_RAIES);
        for (int k = 0; k < NB_RAIES; ++k) {
            v.tigesX[3 * k] = v.tigesX[3 * k + 1] = v.tigesX[3 * k + 2] = v.abscisses[k];
            v.tiges[3 * k] = SPECTRE_PLANCHER;
            v.tiges[3 * k + 1] = v.raies[k];
            v.tiges[3 * k + 2] = SPECTRE_PLANCHER;
        }
        v.plot = PlotXY(p, spectre::GRAPHE, v.tigesX.data(), v.tiges.data(), 3 * NB_RAIES, VAL_DOUBLE, VAL_DOUBLE,
                        VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 1, VAL_BLUE);
    } else {
        v.plot = PlotXY(p, spectre::GRAPHE, v.abscisses.data(), v.raies.data(), NB_RAIES, VAL_DOUBLE, VAL_DOUBLE,
                        VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 1, VAL_BLUE);
    }
    MontreMesures();
    MontreMarqueurs();
    MontreJoint();
}

void Editeur::LisseJointTrace() {
    int points = 0;
    GetCtrlVal(Panel[panneau::SPECTRE], spectre::POINTS, &points);
    doc_.beginEdit(etape_joint);
    LisseJoint(doc_.data(), nbTab, points);
    doc_.endEdit();
    MinMax(doc_.data());
}

void Editeur::MajSpectre(const double* buffer) {
    montre = buffer;
    if (!Ouvert()) return;
    if (Frequence() != Vue().frequenceAxe) AxesSpectre();   // the playback frequency changed meanwhile
    DessineSpectre();
}

void Editeur::OuvreSpectre() {
    VueSpectre& v = Vue();
    const int p = Panel[panneau::SPECTRE];
    TradSpectre();
    LitReglages();
    montre = doc_.data();
    AxesSpectre();
    DessineSpectre();
    // Beside the main window the first time; afterwards where the user left it.
    if (!v.place) PlaceACote(p);
    v.place = true;
    DisplayPanel(p);
}

void Editeur::Spectre(int panel, int control, int event) {
    if (event == EVENT_VAL_CHANGED && (control == spectre::UNITE || control == spectre::ETENDUE)) {
        AxesSpectre();
        DessineSpectre();
    } else if (event == EVENT_VAL_CHANGED && control == spectre::AFFICHAGE) {
        EcritReglages();
        DessineSpectre();
    } else if (event == EVENT_VAL_CHANGED && control == spectre::GRAPHE) {
        PlaceMarqueur();
    } else if (event == EVENT_VAL_CHANGED && (control == spectre::MARQUEUR1 || control == spectre::MARQUEUR2)) {
        MontreMarqueurs();
    } else if (event == EVENT_VAL_CHANGED && (control == spectre::SEUIL || control == spectre::POINTS)) {
        EcritReglages();
        MontreJoint();
    } else if (event == EVENT_COMMIT && control == spectre::LISSER) {
        LisseJointTrace();
    } else if (event == EVENT_COMMIT && control == spectre::QUITTER) {
        HidePanel(panel);
    }
}

int TraitSpectre(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    if (Editeur* e = EditeurDe(callbackData)) e->Spectre(panel, control, event);
    return 0;
}
