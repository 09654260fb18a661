// Spectrum window: the spectrum of what the main graph shows, redrawn at each redraw of it while
// the window is open, and the loop seam (its step and its slopes) with its warning and smoothing.
// The threshold and the points to smooth are kept in zempra-fenetre.ini.
#include <QObject>
#include <QSettings>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/document.h"
#include "core/frequences.h"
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

void LitReglagesJoint() {
    ReglagesFichier f(CheminFenetre());
    const int p = Panel[panneau::SPECTRE];
    bool ok = false;
    const double seuil = f.value("joint/seuil").toDouble(&ok);
    if (ok) SetCtrlVal(p, spectre::SEUIL, seuil);
    const int points = f.value("joint/points").toInt(&ok);
    if (ok) SetCtrlVal(p, spectre::POINTS, points);
}

void EcritReglagesJoint() {
    const int p = Panel[panneau::SPECTRE];
    double seuil = 0.0;
    int points = 0;
    GetCtrlVal(p, spectre::SEUIL, &seuil);
    GetCtrlVal(p, spectre::POINTS, &points);
    ReglagesFichier f(CheminFenetre());
    f.setValue("joint/seuil", seuil);
    f.setValue("joint/points", points);
    f.sync();
}

// Hertz per harmonic: the document's playback frequency, when hertz are asked for.
double Frequence() {
    int unite = 0;
    GetCtrlVal(Panel[panneau::SPECTRE], spectre::UNITE, &unite);
    if (unite == 0) return 0.0;
    const double f = Document().playback().frequency;
    return f > 0.0 ? f : 1.0;
}

bool Ouvert() {
    const int p = Panel[panneau::SPECTRE];
    int visible = 0;
    return p > 0 && GetPanelAttribute(p, ATTR_VISIBLE, &visible) >= 0 && visible;
}

}   // namespace

void Editeur::AxesSpectre() {
    const int p = Panel[panneau::SPECTRE];
    const double f = Frequence();
    int etendue = NB_RAIES - 1;
    GetCtrlVal(p, spectre::ETENDUE, &etendue);
    etendue = std::clamp(etendue, 1, NB_RAIES - 1);
    if (f != frequenceAxe) {
        for (int k = 0; k < NB_RAIES; ++k) abscisses[k] = f > 0.0 ? k * f : k;
        frequenceAxe = f;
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

void Editeur::DessineSpectre() {
    const int p = Panel[panneau::SPECTRE];
    CalculeSpectre(montre, raies.data());
    if (plotSpectre > 0) DeleteGraphPlot(p, spectre::GRAPHE, plotSpectre, VAL_DELAYED_DRAW);
    plotSpectre = PlotXY(p, spectre::GRAPHE, abscisses.data(), raies.data(), NB_RAIES, VAL_DOUBLE, VAL_DOUBLE,
                         VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 1, VAL_BLUE);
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
    if (Frequence() != frequenceAxe) AxesSpectre();   // the playback frequency changed meanwhile
    DessineSpectre();
}

void Editeur::OuvreSpectre() {
    const int p = Panel[panneau::SPECTRE];
    // In hertz, the axis follows the document's playback frequency.
    if (!spectreSuitLecture) {
        QObject::connect(&doc_, &core::WaveformDocument::playbackChanged, &doc_, [this] {
            if (Ouvert() && Frequence() != frequenceAxe) {
                AxesSpectre();
                DessineSpectre();
            }
        });
        spectreSuitLecture = true;
    }
    TradSpectre();
    LitReglagesJoint();
    montre = doc_.data();
    AxesSpectre();
    DessineSpectre();
    // Beside the main window the first time; afterwards where the user left it.
    if (!spectrePlace) PlaceACote(p);
    spectrePlace = true;
    DisplayPanel(p);
}

void Editeur::Spectre(int panel, int control, int event) {
    if (event == EVENT_VAL_CHANGED && (control == spectre::UNITE || control == spectre::ETENDUE)) {
        AxesSpectre();
        DessineSpectre();
    } else if (event == EVENT_VAL_CHANGED && (control == spectre::SEUIL || control == spectre::POINTS)) {
        EcritReglagesJoint();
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
