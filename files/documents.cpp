// The tabs of the open documents, moving between them, closing one, and the questions before quitting.
#include "files/documents.h"

#include <QObject>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "editor/editeur.h"
#include "files/fichier.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/workspace.h"

namespace {

// Kept as a dynamic property of the document, so the number lives and dies with it.
constexpr const char* kNumero = "zempraSansTitre";   // the untitled number given to a document

// A copy of what the bar holds, in tab order. MajOnglets compares against it, so every write to
// the bar must be matched here.
std::vector<std::string>& Montres() {   // the labels the tabs show
    static std::vector<std::string> l;
    return l;
}

// The tabs from the workspace's documents, but `sortant` (closing); only what changed is written.
void MajOnglets(const core::WaveformDocument* sortant = nullptr) {
    const int p = Panel[panneau::PRINC];
    // Without a main panel there is no bar to write to.
    if (p <= 0) return;
    std::vector<std::string> labels;
    int courant = 0;
    for (const auto& d : workspace().documents()) {
        // The closing document is skipped before any position is taken, so the indexes match the
        // tabs that remain: with A closing and B current, B gets index 0.
        if (d.get() == sortant) continue;
        if (d.get() == &workspace().document()) courant = int(labels.size());
        labels.push_back(NomDocument(*d) + (d->isClean() ? "" : " *"));
    }
    std::vector<std::string>& montres = Montres();
    int n = 0;
    GetNumListItems(p, princ::ONGLETS, &n);
    if (n != int(montres.size())) {   // another hand changed the bar: all written again
        ClearListCtrl(p, princ::ONGLETS);
        montres.clear();
    }
    // Surplus tabs go from the end, and the loop below relabels those whose text has moved.
    // Closing the first of A, B, C deletes the third tab, then writes B and C over the first two.
    while (montres.size() > labels.size()) {
        DeleteListItem(p, princ::ONGLETS, int(montres.size()) - 1, 1);
        montres.pop_back();
    }
    // Each tab's value is its position, which TraitOnglets reads back as an index into the
    // workspace's documents.
    for (size_t i = 0; i < labels.size(); ++i) {
        if (i >= montres.size()) {
            InsertListItem(p, princ::ONGLETS, -1, labels[i].c_str(), int(i));
            montres.push_back(labels[i]);
        } else if (montres[i] != labels[i]) {
            ReplaceListItem(p, princ::ONGLETS, int(i), labels[i].c_str(), int(i));
            montres[i] = labels[i];
        }
    }
    // Set last, once the tab it points to exists.
    SetCtrlIndex(p, princ::ONGLETS, courant);
}

// The workspace serves as context object, so Qt drops the connections when either it or the
// document is destroyed.
void Suit(core::WaveformDocument* d) {
    QObject::connect(d, &core::WaveformDocument::cleanChanged, &workspace(), [](bool) { MajOnglets(); });
    QObject::connect(d, &core::WaveformDocument::pathChanged, &workspace(), [] { MajOnglets(); });
}

}   // namespace

std::string NomDocument(const core::WaveformDocument& d) {
    if (!d.title().isEmpty()) return d.title().toStdString();
    // Numbers are given at the first naming and never handed out again: after "1" and "2", closing
    // "1" leaves the next untitled document with 3.
    static int suivant = 1;
    QVariant n = d.property(kNumero);
    if (!n.isValid()) {
        n = suivant++;
        // Naming takes a const document, yet the number must stick or each call would give a new
        // one. Only this property is written.
        const_cast<core::WaveformDocument&>(d).setProperty(kNumero, n);
    }
    char t[128];
    std::snprintf(t, sizeof t, doc_sans_titre[langue], n.toInt());
    return t;
}

void ConnecteDocuments() {
    // The connections are made once; a second set would refresh the bar twice for each signal.
    // Later calls only refresh it.
    static bool fait = false;
    if (!fait) {
        fait = true;
        Workspace* w = &workspace();
        // Documents already open sent their documentAdded before anyone listened, so they are
        // followed here; later ones are followed through the signal.
        for (const auto& d : w->documents()) Suit(d.get());
        QObject::connect(w, &Workspace::documentAdded, w, [](core::WaveformDocument* d) {
            Suit(d);
            MajOnglets();
        });
        QObject::connect(w, &Workspace::documentClosing, w, [](core::WaveformDocument* d) { MajOnglets(d); });
        QObject::connect(w, &Workspace::currentDocumentChanged, w, [](core::WaveformDocument*) { MajOnglets(); });
        QObject::connect(w, &Workspace::languageChanged, w, [](int) { MajOnglets(); });
    }
    MajOnglets();
}

core::WaveformDocument& DocumentPourOuvrir() {
    core::WaveformDocument& d = workspace().document();
    // A drawing under way counts as use even if the document is still clean, so a file never opens
    // over it.
    if (d.path().isEmpty() && d.title().isEmpty() && d.isClean() && !Editeur::De(d).dessine()) return d;
    // Copied before the new document is created and made current, then handed to it.
    const core::Playback lecture = d.playback();
    core::WaveformDocument& nouveau = workspace().nouveauDocument();
    nouveau.setPlayback(lecture);
    return nouveau;
}

bool FermeDocument(core::WaveformDocument& d) {
    // Asked before anything is closed: a cancelled question, or a save that fails, leaves the
    // document open.
    if (!ConfirmePerte(d)) return false;
    workspace().fermeDocument(d);
    return true;
}

bool DocumentsNonEnregistres() {
    const auto& docs = workspace().documents();
    return std::any_of(docs.begin(), docs.end(), [](const auto& d) { return !d->isClean(); });
}

bool ConfirmeTout() {
    // Until none is left unasked: leaving a drawing to show another document may change the one left.
    std::vector<const core::WaveformDocument*> demandes;
    // The search restarts from the first document after each answer, since asking may change the
    // others. Refusing to save leaves a document unsaved, so without demandes it would be asked
    // about forever.
    for (;;) {
        const auto& docs = workspace().documents();
        const auto d = std::find_if(docs.begin(), docs.end(), [&demandes](const auto& x) {
            return !x->isClean() && std::find(demandes.begin(), demandes.end(), x.get()) == demandes.end();
        });
        if (d == docs.end()) return true;
        core::WaveformDocument& doc = **d;
        if (!ConfirmePerte(doc)) return false;
        demandes.push_back(&doc);
    }
}

void GestionDocuments(int menuItem) {
    Workspace& w = workspace();
    const int n = int(w.documents().size());
    switch (menuItem) {
    case barre::ITEM_NOUVEAU: w.nouveauDocument(); break;
    case barre::ITEM_FERMER: FermeDocument(w.document()); break;
    case barre::ITEM_DOC_SUIVANT:
    case barre::ITEM_DOC_PRECEDENT: {
        const int sens = menuItem == barre::ITEM_DOC_SUIVANT ? 1 : -1;
        // Adding n keeps the remainder from going negative: with 3 documents, Previous from index
        // 0 gives (0 - 1 + 3) % 3 = 2, the last one. With a single document nothing moves.
        if (n > 1) w.choisitDocument(*w.documents()[size_t((w.indexDocument(&w.document()) + sens + n) % n)]);
        break;
    }
    default: break;
    }
}

int TraitOnglets(int panel, int control, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    // Stays -1, and so is refused below, if the control gives no value.
    int i = -1;
    GetCtrlVal(panel, control, &i);
    Workspace& w = workspace();
    // A drawing under way dims the bar: its document stays.
    if (i >= 0 && i < int(w.documents().size()) && !editeurCourant().dessine())
        w.choisitDocument(*w.documents()[size_t(i)]);
    // When the choice was refused, the bar already highlights the tab clicked; this puts the
    // highlight back on the current document.
    MajOnglets();
    return 0;
}
