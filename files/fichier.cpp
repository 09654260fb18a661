// File menu: open, save, print, exit and the four recent-file entries.
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QString>

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "core/import_codec.h"
#include "core/sauvegarde.h"
#include "driver/generateur.h"
#include "editor/edition.h"
#include "editor/historique.h"
#include "editor/selection.h"
#include "files/bibliotheque.h"
#include "files/documents.h"
#include "files/fichier.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/workspace.h"

namespace {

bool Contient(const std::string& path, const char* ext) {
    return QString::fromStdString(path).contains(QLatin1String(ext), Qt::CaseInsensitive);
}

// An entry is a four-character label, as in "__1 ", followed by the path. More than 5 characters
// means a path of at least two; an empty slot fails the test.
bool EntreeUtilisee(const std::string& entry) { return entry.size() > 5; }

void Ouvre(const std::string& path) {
    switch (TypeFichier(path)) {
    case 1: OuvertureArb(path); break;
    case 2: OuvertureTrace(path); break;
    case 3: OuvertureImport(path); break;
    default: break;
    }
}

// True once the buffer is written.
bool Enregistre() {
    // Stays empty unless a name is chosen; a cancelled dialog returns false, which ConfirmePerte
    // passes on as "do not go on".
    char path[1024] = "";
    if (FileSelectPopup("", "*.arb", "*.arb", toolb_enregist[langue], VAL_SAVE_BUTTON, 0, 1, 1, 1, path) ==
        VAL_NO_FILE_SELECTED)
        return false;
    bool ecrit = false;
    SetWaitCursor(1);
    std::string chemin = ForceExtension(path, ".arb");
    // ForceExtension only completes a name without a dot: "wave" becomes "wave.arb", but
    // "wave.txt" comes through unchanged and is refused here.
    if (!Contient(chemin, ".arb")) {
        ErreurFichier(chemin, fich_format[langue]);
    } else {
#if defined(_WIN32) || defined(__APPLE__)
        chemin = QString::fromStdString(chemin).toLower().toStdString();
#endif
        // The document takes its new name and is marked as saved only after the write succeeded.
        // After a failure it keeps its old name and its unsaved state.
        if (EcritArb(chemin, Trace()) == ARB_OK) {
            NommeDocument(chemin, NomBase(chemin));
            MarqueEnregistre();
            ecrit = true;
        } else {
            ErreurFichier(chemin, fich_pbopen[langue]);
        }
    }
    SetWaitCursor(0);
    return ecrit;
}

// What the main window's title names: a file, a store, or nothing yet.
std::string NomImprime() {
    const std::string t = TitreDocument();
    return t.empty() ? impr_sans_nom[langue] : t;
}

// The date and time of printing, written as the language writes them.
std::string DateImprime() {
    // Indexed by langue, so the order must follow the languages' own numbering; a new language
    // needs its entry here.
    static const char* const locales[NB_LANGUES] = {"fr_FR", "en_GB", "de_DE", "es_ES", "it_IT"};
    const QLocale loc(QString::fromLatin1(locales[langue]));
    const QDateTime maintenant = QDateTime::currentDateTime();
    const QByteArray date = loc.toString(maintenant.date(), QLocale::LongFormat).toUtf8();
    const QByteArray heure = loc.toString(maintenant.time(), QLocale::ShortFormat).toUtf8();
    char buf[256];
    std::snprintf(buf, sizeof buf, impr_date[langue], date.constData(), heure.constData());
    return buf;
}

// The read-outs shown under the graph, caption first, as one line.
std::string LecturesImprime() {
    const int p = Panel[panneau::PRINC];
    // Starts from 0, so a control whose attribute cannot be read counts as hidden.
    auto visible = [p](int c) {
        int v = 0;
        GetCtrlAttribute(p, c, ATTR_VISIBLE, &v);
        return v != 0;
    };
    auto texte = [p](int c) {
        std::string t;
        GetCtrlVal(p, c, &t);
        return t;
    };
    struct Groupe {
        int legende, x, y;
    };
    // The cursor and the mouse position share one caption. A group appears only if at least one of
    // its two read-outs is visible.
    const Groupe groupes[] = {{princ::TXTCURSEUR, princ::CURSX, princ::CURSY},
                              {princ::TXTCURSEUR, princ::SOURISX, princ::SOURISY},
                              {princ::TXTMAX, princ::MAXX, princ::MAXY},
                              {princ::TXTMIN, princ::MINX, princ::MINY}};
    std::string ligne;
    for (const Groupe& g : groupes) {
        // Skipped before the separator is added, so hidden groups leave no gap in the line.
        if (!visible(g.x) && !visible(g.y)) continue;
        if (!ligne.empty()) ligne += "        ";
        ligne += texte(g.legende);
        for (int c : {g.x, g.y})
            if (visible(c)) ligne += "   " + texte(c);
    }
    return ligne;
}

// The measuring cursors' read-outs when their A and B lines are drawn: the voltages, then the interval.
std::vector<std::string> MesuresImprime() {
    if (!MesureActive()) return {};
    std::vector<std::string> lignes;
    for (const auto& paire : {std::pair{princ::MESUREA, princ::MESUREB}, std::pair{princ::MESUREDT, princ::MESUREF}}) {
        std::string a, b;
        GetCtrlVal(Panel[panneau::PRINC], paire.first, &a);
        GetCtrlVal(Panel[panneau::PRINC], paire.second, &b);
        // The wide gap is added only between two texts; if one is empty the other stands alone,
        // and if both are the line is left out.
        const std::string ligne = a.empty() || b.empty() ? a + b : a + "        " + b;
        if (!ligne.empty()) lignes.push_back(ligne);
    }
    return lignes;
}

void Imprime() {
    // The settings kept in Impress go in before printing and are read back after a successful one,
    // so the user's choices in the print dialog serve the next time.
    SetPrintAttributeEx(ATTR_ORIENTATION, Impress[0]);
    SetPrintAttributeEx(ATTR_COLOR_MODE, Impress[1]);
    GraphPage page;
    page.header = {NomImprime(), DateImprime()};
    // The instrument is named only when it is connected and has given an identity; a single space
    // counts as none.
    if (const Generateur& g = workspace().generateur(); g.Pcom() && !g.identRQ().empty() && g.identRQ() != " ") {
        char buf[300];
        std::snprintf(buf, sizeof buf, impr_generateur[langue], g.identRQ().c_str());
        page.header.push_back(buf);
    }
    page.xTitle = impr_axe_x[langue];
    page.yTitle = impr_axe_y[langue];
    if (std::string l = LecturesImprime(); !l.empty()) page.readouts.push_back(l);
    for (const std::string& l : MesuresImprime()) page.readouts.push_back(l);
    // Output printed to a file goes through SauveFichier, the writer reporting success only on
    // SAUVE_OK.
    SetPrintFileWriter(
        [](const std::string& chemin, const std::string& octets) { return SauveFichier(chemin, octets) == SAUVE_OK; });
    const int r = PrintGraph(Panel[panneau::PRINC], princ::GRAPHE, page, "", 1);
    if (r == 0) {
        GetPrintAttribute(ATTR_ORIENTATION, &Impress[0]);
        GetPrintAttribute(ATTR_COLOR_MODE, &Impress[1]);
    } else if (r == UIEPrintingFailed) {
        MessagePopup(erreur[langue], exp_err[langue]);
    }
}

}   // namespace

// True means the caller may go on and lose or close the document: it was clean, it was saved, or
// the user gave up the changes.
bool ConfirmePerte(core::WaveformDocument& doc) {
    if (doc.isClean()) return true;
    // Must come before the question, since Enregistre writes the current document's points and
    // takes no document as argument.
    workspace().choisitDocument(doc);   // the user sees what is asked about; Save writes it
    // With several documents open the question names its own.
    std::string question = perte_question[langue];
    if (workspace().documents().size() > 1) {
        const std::string nomDoc = NomDocument(doc);
        // Room for the name plus 512 bytes for the sentence around it; the second resize trims the
        // string to the length snprintf reports.
        question.resize(nomDoc.size() + 512);
        question.resize(
            size_t(std::snprintf(question.data(), question.size(), perte_question_nom[langue], nomDoc.c_str())));
    }
    const int choix = GenericMessagePopup(perte_titre[langue], question.c_str(), perte_boutons[langue][0],
                                          perte_boutons[langue][1], perte_boutons[langue][2], nullptr, 0, 0,
                                          VAL_GENERIC_POPUP_BTN1, VAL_GENERIC_POPUP_BTN1, VAL_GENERIC_POPUP_BTN3);
    // Save counts as consent only if the file was really written: cancelling the file dialog also
    // stops the close or the quit.
    if (choix == VAL_GENERIC_POPUP_BTN1) return Enregistre();
    // The second button gives up the changes. Any other answer is a cancel.
    return choix == VAL_GENERIC_POPUP_BTN2;
}

std::string CheminRecent(const std::string& entry) { return EntreeUtilisee(entry) ? entry.substr(4) : std::string(); }

// The first match wins, so the native types come before the import formats; 0 means that no opener
// takes the file.
int TypeFichier(const std::string& path) {
    if (Contient(path, ".arb")) return 1;
    if (Contient(path, ".trc")) return 2;
    if (GenreImport(path) != IMPORT_AUCUN) return 3;
    return 0;
}

std::string ForceExtension(const std::string& path, const char* ext) {
    size_t p = path.find_last_of("\\/");
    // The dot is looked for after the last separator only, so one in a folder name does not count:
    // "v1.2/wave" becomes "v1.2/wave.arb". A path that ends in a separator has no name to complete
    // and is returned as it is.
    size_t debut = p == std::string::npos ? 0 : p + 1;
    if (debut >= path.size() || path.find('.', debut) != std::string::npos) return path;
    return path + ext;
}

std::string NomBase(const std::string& path) {
    size_t p = path.find_last_of("\\/");
    return p == std::string::npos ? path : path.substr(p + 1);
}

void ErreurFichier(const std::string& chemin, const std::string& texte) {
    // Sized from both texts plus 64 bytes for the format's own words, then trimmed to the length
    // written.
    std::string m(chemin.size() + texte.size() + 64, '\0');
    m.resize(size_t(std::snprintf(m.data(), m.size(), fich_nomme[langue], chemin.c_str(), texte.c_str())));
    MessagePopup(erreur[langue], m.c_str());
}

bool FichierLisible(const std::string& chemin) {
    const QFileInfo f(QString::fromStdString(chemin));
    // Only a folder or an empty file is reported here. A path that does not exist gives true, and
    // its failure is left to whoever opens it.
    const char* const* texte = f.isDir() ? fich_dossier : f.isFile() && f.size() == 0 ? fich_vide : nullptr;
    if (!texte) return true;
    std::string m(chemin.size() + 256, '\0');
    m.resize(size_t(std::snprintf(m.data(), m.size(), texte[langue], chemin.c_str())));
    MessagePopup(erreur[langue], m.c_str());
    return false;
}

void MemoListe(const std::string& path) {
    const QString q = QString::fromStdString(path);
    // The slot to be overwritten: the path's own if it is already listed, else the last, whose
    // entry drops out.
    int k = 3;
    for (int i = 0; i < 4; ++i) {
        if (EntreeUtilisee(nom[i]) &&
            QString::fromStdString(CheminRecent(nom[i])).compare(q, Qt::CaseInsensitive) == 0) {
            k = i;
            break;
        }
    }
    // Entries move down from the highest, so each is copied before it is overwritten, and each
    // label is rebuilt for its new place. With a, b, c, d listed, opening c gives k = 2: b goes to
    // "__3 ", a to "__2 ", c becomes "__1 " and d stays fourth.
    for (int m = k - 1; m >= 0; --m)
        if (EntreeUtilisee(nom[m])) nom[m + 1] = "__" + std::to_string(m + 2) + " " + CheminRecent(nom[m]);
    nom[0] = "__1 " + path;
}

void MemoFichier(const std::string& path) {
    MemoListe(path);
    // Old items are removed and their ids cleared before the new ones are made, so an id never
    // points to an entry that has changed place.
    for (int i = 0; i < 4; ++i) {
        if (fichierMenu[i]) DiscardMenuItem(menu, fichierMenu[i]);
        fichierMenu[i] = 0;
    }
    // The File menu's handler as registered: the program's own answers the .cfg entries and Quit.
    MenuCallbackPtr gestion = FindMenuCallback("GestionFichier");
    if (!gestion) gestion = GestionFichier;
    for (int i = 0; i < 4; ++i) {
        if (!EntreeUtilisee(nom[i])) continue;
        int id = NewMenuItem(menu, barre::MENU_FICHIER, nom[i].c_str(), barre::SEP_APRES_RECENTS, 0, gestion, nullptr);
        // A failed creation is stored as 0, which EntreeRecente never matches.
        fichierMenu[i] = id > 0 ? id : 0;
    }
}

// Finds the slot by menu id and returns the path kept in nom; an id that belongs to no slot gives
// an empty string.
std::string EntreeRecente(int menuItem) {
    for (int i = 0; i < 4; ++i)
        if (menuItem != 0 && fichierMenu[i] == menuItem) return CheminRecent(nom[i]);   // whole: a label may be cut
    return {};
}

std::string MotifsOuverture() { return std::string("*.arb;*.trc;") + MOTIF_IMPORT; }

// A file of no known type is ignored without a message.
void OuvreChoisi(const std::string& path) {
    if (TypeFichier(path) != 0) Ouvre(path);
}

void GestionFichier(int menuBar, int menuItem, void*, int panel) {
    switch (menuItem) {
    case barre::ITEM_OUVRIR: {
        char path[1024] = "";
        const std::string motifs = MotifsOuverture();
        // Only the choice of an existing file goes on; a cancelled dialog does nothing.
        if (FileSelectPopup("", "*.arb", motifs.c_str(), toolb_ouvrir[langue], VAL_LOAD_BUTTON, 0, 0, 1, 0, path) ==
            VAL_EXISTING_FILE_SELECTED)
            Ouvre(path);
        break;
    }
    case barre::ITEM_IMPORTER: {
        char path[1024] = "";
        const std::string motifs = std::string(MOTIF_IMPORT) + ";*.trc";
        if (FileSelectPopup("", "*.csv", motifs.c_str(), pan_import[langue], VAL_LOAD_BUTTON, 0, 0, 1, 0, path) ==
            VAL_EXISTING_FILE_SELECTED)
            Ouvre(path);
        break;
    }
    case barre::ITEM_EXPORTER: Exporte(); break;
    case barre::ITEM_BIBLIOTHEQUE: OuvreBibliotheque(); break;
    case barre::ITEM_ENREGISTRER: Enregistre(); break;
    case barre::ITEM_IMPRIMER: Imprime(); break;
    case barre::ITEM_NOUVEAU:
    case barre::ITEM_FERMER:
    case barre::ITEM_DOC_SUIVANT:
    case barre::ITEM_DOC_PRECEDENT: GestionDocuments(menuItem); break;
    default:
        // Recent entries get their ids at run time and cannot be case labels. An id that matches
        // none yields an empty path and is ignored.
        if (const std::string path = EntreeRecente(menuItem); !path.empty()) OuvreChoisi(path);
        break;
    }
}
