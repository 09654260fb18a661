// Selection on the main graph, edits of the selected points, clipboard text, measuring cursors A and B.
#include "editor/selection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "core/operations.h"
#include "core/operations_plage.h"
#include "editor/editeur.h"
#include "editor/edition.h"
#include "editor/edition_int.h"
#include "editor/historique.h"
#include "editor/unites.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/workspace.h"

namespace {

constexpr int COULEUR_BANDE = 0xD6E4FF;   // light blue under the grid
constexpr int COULEUR_A = 0x00A000;
constexpr int COULEUR_B = 0xE07000;

bool mesure = false;   // the measuring cursors shown

enum class Geste { Aucun, Selection, MesureA, MesureB };
Geste geste = Geste::Aucun;
int ancre = -1;

// Last numbers asked, offered again.
double dernierFacteur = 2.0, dernierDecalage = 100.0, derniereLargeur = 5.0, derniereAmplitude = 100.0;
double dernierNombre = 100.0, derniereValeur = 0.0, dernierAlpha = 0.5;

int PointDe(double x) {
    if (!(x > 0.0)) return 0;
    if (x >= nbTab - 1) return nbTab - 1;
    return int(std::lround(x));
}

void Texte(int control, const std::string& t) { SetCtrlVal(Panel[panneau::PRINC], control, t.c_str()); }

std::string Format(const char* f, double v, const char* unite) { return FormatNumber(v, f) + " " + unite; }

// Engineering units: 1.234 ms, 56.7 kHz.
std::string Temps(double s) {
    const double a = std::abs(s);
    if (a >= 1.0 || a == 0.0) return Format("%.4g", s, "s");
    if (a >= 1e-3) return Format("%.4g", s * 1e3, "ms");
    if (a >= 1e-6) return Format("%.4g", s * 1e6, "µs");
    return Format("%.4g", s * 1e9, "ns");
}

std::string Frequence(double f) {
    if (f >= 1e6) return Format("%.4g", f / 1e6, "MHz");
    if (f >= 1e3) return Format("%.4g", f / 1e3, "kHz");
    return Format("%.4g", f, "Hz");
}

// Frequency, amplitude and offset the waveform will play at: the document's playback settings.
void Reglages(core::WaveformDocument& d, double* freq, double* ampl, double* offset) {
    const core::Playback& r = d.playback();
    *freq = r.frequency;
    *ampl = r.amplitude;
    *offset = r.offset;
}

void MajMesure(core::WaveformDocument& d) {
    if (!mesure) {
        for (int c : {princ::MESUREA, princ::MESUREB, princ::MESUREDT, princ::MESUREF}) Texte(c, "");
        return;
    }
    double freq = 0, ampl = 0, offset = 0;
    Reglages(d, &freq, &ampl, &offset);
    const char* const noms[2] = {"A", "B"};
    const int lignes[2] = {princ::MESUREA, princ::MESUREB};
    const int curseurs[2] = {d.marker(0), d.marker(1)};
    for (int k = 0; k < 2; ++k) {
        const int c = curseurs[k];
        if (c < 0 || c >= nbTab) {
            Texte(lignes[k], std::string(noms[k]) + " = -");
            continue;
        }
        char b[96];
        if (VueEnVolts())   // the time of the point, the volts with a prefix
            std::snprintf(b, sizeof b, "%s = %s : %s", noms[k], TexteSecondes(core::Waveform::seconds(c, freq)).c_str(),
                          TexteVolts(TensionDe(d.data()[c], ampl, offset)).c_str());
        else
            std::snprintf(b, sizeof b, "%s = %d : %s V", noms[k], c,
                          FormatNumber(TensionDe(d.data()[c], ampl, offset), "%.4f").c_str());
        Texte(lignes[k], b);
    }
    if (curseurs[0] < 0 || curseurs[1] < 0) {
        Texte(princ::MESUREDT, mesure_aide[langue]);
        Texte(princ::MESUREF, "");
        return;
    }
    // One period of the waveform holds nbTab points.
    const int dn = curseurs[1] - curseurs[0];
    const double dt = freq > 0.0 ? dn / (freq * nbTab) : 0.0;
    char b[128];
    std::snprintf(b, sizeof b, "ΔN = %d    Δt = %s", dn, Temps(dt).c_str());
    Texte(princ::MESUREDT, b);
    // B before A: the frequency of the interval, named for what it is.
    Texte(princ::MESUREF,
          (dt < 0.0 ? "1/|Δt| = " : "1/Δt = ") + (dt != 0.0 ? Frequence(1.0 / std::abs(dt)) : std::string("-")));
}

void Marqueurs(const core::WaveformDocument& d) {
    const int p = Panel[panneau::PRINC];
    const char* const noms[2] = {"A", "B"};
    const int couleurs[2] = {COULEUR_A, COULEUR_B};
    for (int k = 0; k < 2; ++k) {
        const int c = d.marker(k);
        const double x = mesure && c >= 0 ? c : NAN;
        double avant = NAN;
        GetGraphMarker(p, princ::GRAPHE, k + 1, &avant);
        if (x == avant || (std::isnan(x) && std::isnan(avant))) continue;   // the graph is not drawn again for nothing
        SetGraphMarker(p, princ::GRAPHE, k + 1, x, noms[k], couleurs[k]);
    }
}

// Runs an edit over the selection, or the whole buffer: one undo step, then the redraw.
template <class F>
void Applique(Editeur& e, NomEtape nom, F edit) {
    core::WaveformDocument& d = e.document();
    int a = 0, b = 0;
    d.selection(&a, &b);
    d.beginEdit(nom);
    edit(d.data() + a, b - a + 1);
    d.endEdit();
    e.MinMax(d.data());
}

// The number an edit needs; false when cancelled.
bool Demande(NomEtape nom, const char* const* libelle, double* valeur, double min, double max, int decimales) {
    return PromptNumber(nom[langue], libelle[langue], valeur, min, max, decimales) == 1;
}

void Copie(const core::WaveformDocument& d) {
    int a = 0, b = 0;
    d.selection(&a, &b);
    SetClipboardText(ops::VersTexte(d.data() + a, b - a + 1).c_str());
}

// The clipboard's values, read as an imported text file is; false, the user told, when there are none.
bool LitPresse(const char* const* etape, ops::Lecture* l) {
    std::string texte;
    GetClipboardText(&texte);
    *l = ops::DepuisTexte(texte);
    if (l->ligneErreur > 0) {
        char b[512];
        std::snprintf(b, sizeof b, sel_ligne_fausse[langue], l->ligneErreur, l->texteErreur.substr(0, 60).c_str());
        MessagePopup(etape[langue], b);
        return false;
    }
    if (l->valeurs.empty()) {
        MessagePopup(etape[langue], sel_presse_vide[langue]);
        return false;
    }
    return true;
}

void Statut(const std::string& t) {
    SetCtrlVal(Panel[panneau::PRINC], princ::STATUT, t.c_str());
    SetCtrlAttribute(Panel[panneau::PRINC], princ::STATUT, ATTR_TEXT_COLOR, VAL_BLACK);
}

void Colle(Editeur& e) {
    ops::Lecture l;
    if (!LitPresse(etape_coller, &l)) return;
    core::WaveformDocument& d = e.document();
    const int at = std::clamp(e.cursX, 0, nbTab - 1);
    d.beginEdit(etape_coller);
    const int n = ops::Colle(d.data(), nbTab, at, l.valeurs);
    d.endEdit();
    e.MinMax(d.data());
    d.select(at, at + n - 1);   // shows what was pasted
    // Which column was taken, and the header lines passed over, said where several were offered.
    char b[512] = "";
    if (l.colonnes > 1 || l.lignesEntete > 0)
        std::snprintf(b, sizeof b, sel_colle_colonne[langue], n, l.colonne + 1, l.colonnes, l.lignesEntete);
    Statut(b);
}

// Where an insert goes: the selection's first point, else cursor 1's point.
int PointInsertion(Editeur& e) {
    int a = 0, b = 0;
    return e.document().selection(&a, &b) ? a : std::clamp(e.cursX, 0, nbTab - 1);
}

// Inserts `nb` points there (valeurs, or `valeur` each), the rest moved on and the end trimmed: one undo
// step, the new points selected, the status line saying what went.
void Insere(Editeur& e, NomEtape nom, const double* valeurs, int nb, double valeur) {
    core::WaveformDocument& d = e.document();
    const int at = PointInsertion(e);
    d.beginEdit(nom);
    const int n = valeurs ? ops::InsereValeurs(d.data(), nbTab, at, valeurs, nb)
                          : ops::InsereConstante(d.data(), nbTab, at, nb, valeur);
    d.endEdit();
    e.MinMax(d.data());
    if (n > 0) d.select(at, at + n - 1);
    char b[256];
    std::snprintf(b, sizeof b, sel_insere[langue], n, at, n);
    Statut(b);
}

// Deletes the selection, the rest moved back; the end takes the last value that stays (0 when none).
void SupprimePlage(Editeur& e) {
    core::WaveformDocument& d = e.document();
    int a = 0, b = 0;
    if (!d.selection(&a, &b)) {
        Statut(sel_sans_plage[langue]);
        return;
    }
    const double* v = d.data();
    const double bourrage = b < nbTab - 1 ? v[nbTab - 1] : a > 0 ? v[a - 1] : 0.0;
    d.beginEdit(etape_supprimer_plage);
    const int n = ops::Supprime(d.data(), nbTab, a, b - a + 1, bourrage);
    d.endEdit();
    e.MinMax(d.data());
    d.clearSelection();
    char t[256];
    std::snprintf(t, sizeof t, sel_supprime[langue], n, FormatNumber(core::Waveform::limit(bourrage), "%g").c_str());
    Statut(t);
}

void Fenetre(Editeur& e, ops::Fenetre f) {
    const int k = int(f);
    if (f == ops::Fenetre::Tukey && !Demande(etape_fenetres[k], sel_tukey, &dernierAlpha, 0.0, 1.0, 2)) return;
    const double alpha = dernierAlpha;
    Applique(e, etape_fenetres[k], [f, alpha](double* v, int n) { ops::AppliqueFenetre(v, n, f, alpha); });
}

// Fit to output: the selection, or all, scaled toward 0 into the codes that play within the output's limits.
void AjusteSortie(Editeur& e) {
    const double crete = LimiteSortie();
    const core::Playback& r = e.document().playback();
    int bas = 0, haut = 0;
    if (!core::Waveform::playableCodes(r.amplitude, r.offset, crete, &bas, &haut) || bas > 0 || haut < 0) {
        char t[512];   // code 0 plays at the offset: the offset alone is too far
        std::snprintf(t, sizeof t, ajuste_impossible[langue], FormatNumber(r.offset, "%g").c_str(),
                      FormatNumber(crete, "%g").c_str());
        MessagePopup(etape_ajuste_sortie[langue], t);
        return;
    }
    Applique(e, etape_ajuste_sortie, [bas, haut](double* v, int n) { ops::AjusteSortie(v, n, bas, haut); });
}

uint32_t Graine() {
    static std::mt19937 gen{std::random_device{}()};
    return gen();
}

void Active(core::WaveformDocument& d, bool on) {
    mesure = on;
    SetMenuBarAttribute(menu, barre::ITEM_MESURE, ATTR_CHECKED, on ? 1 : 0);
    if (!on && (d.marker(0) >= 0 || d.marker(1) >= 0)) {
        d.clearMarkers();   // redraws them
        return;
    }
    Marqueurs(d);
    MajMesure(d);
}

}   // namespace

namespace {

void Bande(core::WaveformDocument& doc) {
    int a = 0, b = 0;
    const bool sel = doc.selection(&a, &b);
    const double de = sel ? a - 0.5 : 1.0, a_ = sel ? b + 0.5 : 0.0;
    double avantDe = 1.0, avantA = 0.0;
    GetGraphBand(Panel[panneau::PRINC], princ::GRAPHE, &avantDe, &avantA);
    // The graph is drawn again only for a band that changed (or hides).
    if (!(sel ? de == avantDe && a_ == avantA : avantDe > avantA))
        SetGraphBand(Panel[panneau::PRINC], princ::GRAPHE, de, a_, COULEUR_BANDE);
    MajBandeauSelection(doc);
}

}   // namespace

void VueSelection(core::WaveformDocument& doc) {
    Bande(doc);
    Marqueurs(doc);
    MajMesure(doc);
}

void ConnecteSelection(core::WaveformDocument& doc) {
    // The band under the grid and the bottom strip follow the current document's selection (undo
    // included); another's are shown when it becomes current.
    QObject::connect(&doc, &core::WaveformDocument::selectionChanged, &doc, [&doc] {
        if (EstCourant(doc)) Bande(doc);
    });
    QObject::connect(&doc, &core::WaveformDocument::markersChanged, &doc, [&doc] {
        if (!EstCourant(doc)) return;
        Marqueurs(doc);
        MajMesure(doc);
    });
    QObject::connect(&doc, &core::WaveformDocument::playbackChanged, &doc, [&doc] {
        if (EstCourant(doc)) MajMesure(doc);
    });
}

bool PorteeSelection(int* first, int* last) { return Document().selection(first, last); }

void Selectionne(int first, int last) { Document().select(first, last); }

void EffaceSelection() { Document().clearSelection(); }

void GestionSelection(Editeur& e, int item) {
    core::WaveformDocument& d = e.document();
    switch (item) {
    case barre::ITEM_COUPER:
        Copie(d);
        Applique(e, etape_couper, ops::Efface);
        break;
    case barre::ITEM_COPIER: Copie(d); break;
    case barre::ITEM_COLLER: Colle(e); break;
    case barre::ITEM_SUPPRIMER: Applique(e, etape_supprimer, ops::Efface); break;
    case barre::ITEM_TOUT_SELECTIONNER: d.select(0, nbTab - 1); break;
    case barre::ITEM_DESELECTIONNER: d.clearSelection(); break;
    case barre::ITEM_INVERSE: Applique(e, etape_negatif, ops::Inverse); break;
    case barre::ITEM_RETOURNER: Applique(e, etape_retourner, ops::Retourne); break;
    case barre::ITEM_NORMALISER: Applique(e, etape_normaliser, ops::Normalise); break;
    case barre::ITEM_MOYENNE: Applique(e, etape_moyenne, ops::RetireMoyenne); break;
    case barre::ITEM_ECHELLE:
        if (Demande(etape_echelle, sel_facteur, &dernierFacteur, -1000.0, 1000.0, 4))
            Applique(e, etape_echelle, [](double* v, int n) { ops::Echelle(v, n, dernierFacteur); });
        break;
    case barre::ITEM_DECALER:
        if (Demande(etape_decaler, sel_decalage, &dernierDecalage, -(nbTab - 1), nbTab - 1, 0))
            Applique(e, etape_decaler, [](double* v, int n) { ops::Decale(v, n, int(std::lround(dernierDecalage))); });
        break;
    case barre::ITEM_LISSER:
        if (Demande(etape_lisser, sel_largeur, &derniereLargeur, 2, nbTab, 0))
            Applique(e, etape_lisser, [](double* v, int n) { ops::Lisse(v, n, int(std::lround(derniereLargeur))); });
        break;
    case barre::ITEM_BRUIT:
        if (Demande(etape_bruit, sel_amplitude, &derniereAmplitude, 0.0, 16383.0, 1)) {
            const uint32_t graine = Graine();
            Applique(e, etape_bruit, [graine](double* v, int n) { ops::AjouteBruit(v, n, derniereAmplitude, graine); });
        }
        break;
    case barre::ITEM_INSERER:
        if (Demande(etape_inserer, sel_nb_points, &dernierNombre, 1, nbTab, 0) &&
            Demande(etape_inserer, sel_valeur, &derniereValeur, core::kCodeMin, core::kCodeMax, 0))
            Insere(e, etape_inserer, nullptr, int(std::lround(dernierNombre)), derniereValeur);
        break;
    case barre::ITEM_INSERER_PRESSE: {
        ops::Lecture l;
        if (LitPresse(etape_inserer_presse, &l))
            Insere(e, etape_inserer_presse, l.valeurs.data(), int(std::min<size_t>(l.valeurs.size(), nbTab)), 0.0);
        break;
    }
    case barre::ITEM_SUPPRIMER_PLAGE: SupprimePlage(e); break;
    case barre::ITEM_FONDU_ENTREE: Applique(e, etape_fondu_entree, ops::FonduEntree); break;
    case barre::ITEM_FONDU_SORTIE: Applique(e, etape_fondu_sortie, ops::FonduSortie); break;
    case barre::ITEM_HANN: Fenetre(e, ops::Fenetre::Hann); break;
    case barre::ITEM_HAMMING: Fenetre(e, ops::Fenetre::Hamming); break;
    case barre::ITEM_BLACKMAN: Fenetre(e, ops::Fenetre::Blackman); break;
    case barre::ITEM_TUKEY: Fenetre(e, ops::Fenetre::Tukey); break;
    case barre::ITEM_AJUSTE_SORTIE: AjusteSortie(e); break;
    case barre::ITEM_MESURE: Active(d, !mesure); break;
    default: break;
    }
}

void SourisSelection(Editeur& e, int panel, int control, int event) {
    core::WaveformDocument& d = e.document();
    double x = 0, y = 0;
    int touches = 0;
    GetGraphMouse(panel, control, &x, &y, &touches);
    switch (event) {
    case EVENT_LEFT_CLICK:
    case EVENT_LEFT_DOUBLE_CLICK:
        ancre = -1;
        if (touches & VAL_SHIFT_KEY) {
            geste = Geste::Selection;
            break;
        }
        d.clearSelection();
        geste = !mesure ? Geste::Aucun : (touches & VAL_CTRL_KEY) ? Geste::MesureB : Geste::MesureA;
        break;
    case EVENT_VAL_CHANGED: {
        const int p = PointDe(x);
        // Cursor 1 stands on the point the gesture is at, not on the curve's point nearest the mouse.
        if (geste != Geste::Aucun) SetGraphCursor(panel, control, 1, p, d.data()[p]);
        if (geste == Geste::Selection) {
            if (ancre < 0) ancre = p;
            d.select(ancre, p);
        } else if (geste == Geste::MesureA || geste == Geste::MesureB) {
            d.setMarker(geste == Geste::MesureA ? 0 : 1, p);
        }
        break;
    }
    case EVENT_COMMIT: geste = Geste::Aucun; break;
    default: break;
    }
}

void ActiveMesure(bool on) { Active(Document(), on); }

bool MesureActive() { return mesure; }

void PlaceCurseurMesure(int which, int point) { Document().setMarker(which, point); }

int CurseurMesure(int which) { return Document().marker(which); }

double TensionDe(double valeur, double amplitude, double offset) {
    // As the store transfer sends it: truncated toward zero, low 14 bits, two's complement.
    return core::Waveform::volts(valeur, amplitude, offset);
}

void MajBandeauSelection(core::WaveformDocument& d) {
    if (Panel[panneau::PRINC] <= 0) return;
    int a = 0, b = 0;
    if (d.selection(&a, &b)) {
        char t[128];
        std::snprintf(t, sizeof t, sel_bandeau[langue], a, b, b - a + 1);
        Texte(princ::SELECTION, t);
    } else {
        Texte(princ::SELECTION, "");
    }
    MajMesure(d);
}
