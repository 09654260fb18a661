// Undo history of the waveform buffer over QUndoStack.
#include "editor/historique.h"

#include <QObject>
#include <QUndoCommand>
#include <QUndoStack>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor/edition.h"
#include "editor/edition_int.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"

namespace {

// Values of a range: 16-bit integers when every value is one exactly (the usual case; a negative
// zero, as Reverse makes, is noted by its index), else doubles.
class Valeurs {
public:
    void Prend(const double* p, int n) {
        courts_.clear();
        longs_.clear();
        zeros_.clear();
        bool entiers = true;
        for (int i = 0; i < n && entiers; ++i) {
            const double v = p[i];
            entiers = v >= -32768.0 && v <= 32767.0 && v == std::trunc(v);
        }
        if (!entiers) {
            longs_.assign(p, p + n);
            return;
        }
        courts_.assign(p, p + n);
        for (int i = 0; i < n; ++i)
            if (p[i] == 0.0 && std::signbit(p[i])) zeros_.push_back(i);
    }
    void Pose(double* p) const {
        if (!longs_.empty()) {
            std::memcpy(p, longs_.data(), longs_.size() * sizeof(double));
            return;
        }
        for (size_t i = 0; i < courts_.size(); ++i) p[i] = courts_[i];
        for (int i : zeros_) p[i] = -0.0;
    }
    size_t Octets() const {
        return courts_.capacity() * sizeof(int16_t) + longs_.capacity() * sizeof(double) +
               zeros_.capacity() * sizeof(int);
    }

private:
    std::vector<int16_t> courts_;
    std::vector<double> longs_;
    std::vector<int> zeros_;
};

// One change of a range of tabTrace.
struct Changement {
    NomEtape nom = nullptr;
    int debut = 0;
    Valeurs avant, apres;
};

void Redessine() {
    MinMax(tabTrace);
    if (cursX >= 0 && cursX < nbTab)
        SetCtrlVal(Panel[panneau::PRINC], princ::CURSY, TexteArrondi("Y = ", tabTrace[cursX]).c_str());
}

class Etape : public QUndoCommand {
public:
    explicit Etape(Changement c) : c_(std::move(c)) {}
    // The change is already in the buffer when the step is pushed.
    void redo() override {
        if (fait_) {
            fait_ = false;
            return;
        }
        c_.apres.Pose(tabTrace + c_.debut);
        Redessine();
    }
    void undo() override {
        c_.avant.Pose(tabTrace + c_.debut);
        Redessine();
    }
    NomEtape Nom() const { return c_.nom; }
    size_t Octets() const { return c_.avant.Octets() + c_.apres.Octets(); }

private:
    Changement c_;
    bool fait_ = true;
};

QUndoStack* Pile() {
    static QUndoStack* pile = [] {
        auto* p = new QUndoStack();
        p->setUndoLimit(HISTORIQUE_MAX);
        QObject::connect(p, &QUndoStack::indexChanged, p, [] { MajMenuHistorique(); });
        QObject::connect(p, &QUndoStack::cleanChanged, p, [] { MajTitre(); });
        return p;
    }();
    return pile;
}

double photo[NB_POINTS];   // the buffer when the edit began
double* cible = nullptr;   // buffer being edited, null outside an edit
NomEtape nomEnCours = nullptr;
std::vector<Changement> dessin;   // steps of the drawing mode, waiting for OK

bool MemeBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

constexpr const char* MARQUE = " *";

}   // namespace

void DebutModif(NomEtape nom, double* buffer) {
    cible = buffer ? buffer : tabTrace;
    nomEnCours = nom;
    std::memcpy(photo, cible, sizeof(double) * nbTab);
}

namespace {

// The range where `avant` and `apres` differ, as a change; false when they are the same.
bool Difference(NomEtape nom, const double* avant, const double* apres, Changement* c) {
    int debut = 0, fin = nbTab - 1;
    while (debut < nbTab && MemeBits(avant[debut], apres[debut])) ++debut;
    if (debut == nbTab) return false;
    while (fin > debut && MemeBits(avant[fin], apres[fin])) --fin;
    c->nom = nom;
    c->debut = debut;
    c->avant.Prend(avant + debut, fin - debut + 1);
    c->apres.Prend(apres + debut, fin - debut + 1);
    return true;
}

}   // namespace

void FinModif() {
    if (!cible) return;
    double* b = cible;
    cible = nullptr;
    Changement c;
    if (!Difference(nomEnCours, photo, b, &c)) return;
    if (b == tabTrace)
        Pile()->push(new Etape(std::move(c)));
    else
        dessin.push_back(std::move(c));
}

void ValideDessin() {
    if (cible == tabTemp) cible = nullptr;   // a press never released
    // Each stroke changed tabTemp as it will change tabTrace: same ranges, same values; one step
    // each. Whatever the strokes do not account for becomes one more step.
    std::memcpy(photo, tabTrace, sizeof(double) * nbTab);
    NomEtape nom = etape_dessin;
    for (Changement& c : dessin) {
        c.apres.Pose(photo + c.debut);
        nom = c.nom;
        Pile()->push(new Etape(std::move(c)));
    }
    dessin.clear();
    Changement reste;
    if (Difference(nom, photo, tabTemp, &reste)) Pile()->push(new Etape(std::move(reste)));
}

void AbandonneDessin() {
    if (cible == tabTemp) cible = nullptr;
    dessin.clear();
}

void Annuler() {
    if (Pile()->canUndo()) Pile()->undo();
}

void Retablir() {
    if (Pile()->canRedo()) Pile()->redo();
}

int NbEtapes() { return Pile()->index(); }
int NbEtapesRetablir() { return Pile()->count() - Pile()->index(); }

size_t MemoireHistorique() {
    size_t n = 0;
    for (int i = 0; i < Pile()->count(); ++i)
        if (auto* e = dynamic_cast<const Etape*>(Pile()->command(i))) n += e->Octets();
    return n;
}

void MarqueEnregistre() {
    Pile()->setClean();
    MajTitre();
}

bool ModifsNonEnregistrees() { return !Pile()->isClean(); }

void MajTitre() {
    const int p = Panel[panneau::PRINC];
    if (p <= 0) return;
    char titre[256] = "";
    GetPanelAttribute(p, ATTR_TITLE, titre);
    std::string t = titre;
    const size_t m = std::strlen(MARQUE);
    if (t.size() >= m && t.compare(t.size() - m, m, MARQUE) == 0) t.resize(t.size() - m);
    if (ModifsNonEnregistrees()) t += MARQUE;
    SetPanelAttribute(p, ATTR_TITLE, t.c_str());
}

namespace {

NomEtape NomDe(const QUndoCommand* c) {
    auto* e = dynamic_cast<const Etape*>(c);
    return e ? e->Nom() : nullptr;
}

void TexteItem(int item, bool possible, NomEtape nom, const char* const* seul, const char* const* avecNom) {
    std::string texte = seul[langue];
    if (possible && nom) {
        char buf[256];
        std::snprintf(buf, sizeof buf, avecNom[langue], nom[langue]);
        texte = buf;
    }
    SetMenuBarAttribute(menu, item, ATTR_ITEM_NAME, texte.c_str());
    SetMenuBarAttribute(menu, item, ATTR_MENU_DIMMED, possible ? 0 : 1);
}

}   // namespace

void MajMenuHistorique() {
    if (menu <= 0) return;
    QUndoStack* p = Pile();
    const int i = p->index();
    TexteItem(barre::ITEM_ANNULER, p->canUndo(), NomDe(i > 0 ? p->command(i - 1) : nullptr), hist_annuler,
              hist_annuler_etape);
    TexteItem(barre::ITEM_RETABLIR, p->canRedo(), NomDe(i < p->count() ? p->command(i) : nullptr), hist_retablir,
              hist_retablir_etape);
}

void ViderHistorique() {
    cible = nullptr;
    dessin.clear();
    Pile()->clear();
    MarqueEnregistre();
    MajMenuHistorique();
}
