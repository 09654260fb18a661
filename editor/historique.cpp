// The Undo and Redo items and the main window's title over the document's undo history.
#include "editor/historique.h"

#include <QObject>

#include <cstdio>
#include <string>

#include "editor/edition.h"
#include "editor/edition_int.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/workspace.h"

// Turns the current document's undo state into menu texts and a window title, and gives callers
// without a presenter plain functions that forward to that document. Once connected, the
// document's signals repaint the items and the title; the Maj functions repaint them directly, for
// changes that no signal announces. The assertion stops the build if the limit published in the
// header drifts from the document's own.
static_assert(HISTORIQUE_MAX == core::WaveformDocument::kHistoryMax);

namespace {

constexpr const char* MARQUE = " *";

// The parts are appended in order: an unsaved document titled "sinus" gives TITRE_APPLI followed
// by " - sinus *". Without a main panel there is nothing to title.
void Titre(const core::WaveformDocument& d) {
    const int p = Panel[panneau::PRINC];
    if (p <= 0) return;
    std::string t = TITRE_APPLI;
    if (!d.title().isEmpty()) t += " - " + d.title().toStdString();
    if (!d.isClean()) t += MARQUE;
    SetPanelAttribute(p, ATTR_TITLE, t.c_str());
}

void TexteItem(int item, bool possible, NomEtape nom, const char* const* seul, const char* const* avecNom) {
    std::string texte = seul[langue];
    // A step without a name keeps the plain text but stays enabled, since dimming depends on
    // possible alone.
    if (possible && nom) {
        char buf[256];
        std::snprintf(buf, sizeof buf, avecNom[langue], nom[langue]);
        texte = buf;
    }
    SetMenuBarAttribute(menu, item, ATTR_ITEM_NAME, texte.c_str());
    SetMenuBarAttribute(menu, item, ATTR_MENU_DIMMED, possible ? 0 : 1);
}

void MenuHistorique(const core::WaveformDocument& d) {
    if (menu <= 0) return;
    TexteItem(barre::ITEM_ANNULER, d.canUndo(), d.undoName(), hist_annuler, hist_annuler_etape);
    TexteItem(barre::ITEM_RETABLIR, d.canRedo(), d.redoName(), hist_retablir, hist_retablir_etape);
}

}   // namespace

void ConnecteHistorique(core::WaveformDocument& doc) {
    // Shown for the current document only; another's are shown when it becomes current.
    QObject::connect(&doc, &core::WaveformDocument::historyChanged, &doc, [&doc] {
        if (EstCourant(doc)) MenuHistorique(doc);
    });
    QObject::connect(&doc, &core::WaveformDocument::cleanChanged, &doc, [&doc](bool) {
        if (EstCourant(doc)) Titre(doc);
    });
    QObject::connect(&doc, &core::WaveformDocument::pathChanged, &doc, [&doc] {
        if (EstCourant(doc)) Titre(doc);
    });
}

void DebutModif(NomEtape nom, double* buffer) {
    core::WaveformDocument& d = Document();
    // Null stands for the document's own points, so passing trace() or nothing is equivalent; only
    // a separate draft is handed over.
    d.beginEdit(nom, buffer == d.data() ? nullptr : buffer);
}

// Looks the current document up again, so it must still be the one DebutModif opened.
void FinModif() { Document().endEdit(); }

void Annuler(core::WaveformDocument& d) {
    if (!d.canUndo()) return;
    d.undo();
    d.flush();
}

void Retablir(core::WaveformDocument& d) {
    if (!d.canRedo()) return;
    d.redo();
    d.flush();
}

int NbEtapes() { return Document().undoCount(); }
int NbEtapesRetablir() { return Document().redoCount(); }

size_t MemoireHistorique() { return Document().historyBytes(); }

void MarqueEnregistre() {
    Document().setClean();
    MajTitre();
}

bool ModifsNonEnregistrees() { return !Document().isClean(); }

void NommeDocument(const std::string& chemin, const std::string& titre) {
    Document().setPath(QString::fromStdString(chemin), QString::fromStdString(titre));
}

std::string TitreDocument() { return Document().title().toStdString(); }

void MajTitre() { Titre(Document()); }

void MajMenuHistorique() { MenuHistorique(Document()); }

void ViderHistorique() {
    Document().clearHistory();
    MarqueEnregistre();
    MajMenuHistorique();
}
