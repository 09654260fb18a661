// File > Import (text, sound, .npy, .mat, .isf and .bin files: the column/channel panel, then the
// selection panel) and File > Export (CSV, .npy, .mat, WAV).
#include <QObject>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "core/export_codec.h"
#include "core/import_codec.h"
#include "editor/edition.h"
#include "files/fichier.h"
#include "langue/catalogue.h"
#include "langue/messages.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/traduction.h"
#include "shell/workspace.h"

namespace {

constexpr int POINTS_APERCU = 1000;   // min/max pairs of the preview

// The column panel while it is open: the file mapped, its first look, the column read, its codes. Made
// when the panel opens, reached by the callbacks of its controls, gone when it closes (or with the panel).
struct ImportColonne : QObject {
    explicit ImportColonne(QObject* panneau) : QObject(panneau) {}
    // Stays open as long as the panel does, since another column, variable or separator is read
    // from its bytes again, and OK takes the time step from them.
    std::unique_ptr<FichierImport> fichier;
    // Describes how the bytes are read; replaced when the text is read with other separators or
    // another .mat variable is chosen.
    FormatImport format;
    Valeurs valeurs;
    // Derived from `valeurs` by Recalcule; null until that first succeeds, and moved out to the
    // selection panel by OK.
    Echantillons codes;
    std::string chemin;
    // Counted from 0, while the panel's field counts from 1.
    int colonne = 0;
};

// These controls share one object. OuvertureImport finds an earlier one through OK, so OK must
// stay in the list.
constexpr int kControlesImport[] = {importe::COLONNE,  importe::ECHELLE, importe::SEPARATEUR, importe::DECIMALE,
                                    importe::VARIABLE, importe::OK,      importe::QUITTER};

void Attache(int panel, ImportColonne* m) {
    for (int c : kControlesImport) SetCtrlCallbackData(panel, c, m);
}

// The panel's object gone; the panel itself is left as it is.
void Libere(int panel, ImportColonne* m) {
    // Detached first, so that no callback can reach the object once it is deleted. `m` may be
    // null, as on a first opening. The popup is not removed here because OuvertureImport also
    // calls this before the panel is shown.
    Attache(panel, nullptr);
    delete m;
}

// The amplitude (peak to peak) and offset the document plays at.
void AmplitudeEnvoi(double* ampl, double* offset) {
    const core::Playback& r = workspace().document().playback();
    *ampl = r.amplitude;
    *offset = r.offset;
}

// The file as the panel describes it, in the current language, with the values read.
std::string Description(const ImportColonne& m) {
    char t[512] = "";
    const FormatImport& f = m.format;
    // Appends at the current end of `t` with the room that remains: after 100 characters it writes
    // at t + 100 with 412 bytes left. Text that is too long is cut, never written past the buffer,
    // and the final zero is kept.
    auto ajoute = [&t](const char* format, auto... a) {
        std::snprintf(t + std::strlen(t), sizeof t - std::strlen(t), format, a...);
    };
    if (f.genre == IMPORT_CSV) {
        // Index into the catalogue's separator names: comma 0, semicolon 1, tab 2, anything else
        // 3.
        const int k = f.separateur == ',' ? 0 : f.separateur == ';' ? 1 : f.separateur == '\t' ? 2 : 3;
        ajoute(imp_desc_texte[langue], f.colonnes, imp_separateurs[langue][k]);
        if (f.virguleDecimale) ajoute("%s", imp_virgule[langue]);
        if (f.utf16) ajoute(", UTF-16");
        if (f.etapes) ajoute(imp_etape[langue], std::max(f.choix.pas, 1), f.etapes);
        if (f.ambigu) ajoute("%s", imp_ambigu[langue]);
    } else if (f.genre == IMPORT_SON) {
        ajoute(imp_desc_son[langue], f.typeSon.c_str(), f.formatSon.c_str(), int(f.frequence), f.colonnes);
    } else if (f.genre == IMPORT_MAT) {
        const FormatImport::VariableMat& v = f.variables[size_t(f.variable)];
        ajoute(imp_desc_mat[langue], f.typeSon.c_str(), v.nom.c_str(), v.classe.c_str(),
               static_cast<long long>(v.lignes), static_cast<long long>(v.colonnes));
        // The flag serves as an index, false 0 and true 1, so the catalogue's two wordings must
        // keep that order.
        if (f.colonnes > 1) ajoute(", %s", imp_sens[langue][f.parLignes]);
    } else if (f.genre == IMPORT_ISF) {
        // Bytes to bits: an element of 2 bytes is shown as 16.
        ajoute(imp_desc_isf[langue], f.tailleElement * 8, static_cast<long long>(f.lignes));
    } else if (f.genre == IMPORT_BIN) {
        // The column picks the block whose name is shown; `blocs` must hold at least one entry for
        // the bounds to make sense.
        const int c = std::clamp(m.colonne, 0, int(f.blocs.size()) - 1);
        ajoute(imp_desc_bin[langue], f.colonnes, f.blocs[size_t(c)].nom.c_str());
    } else {
        ajoute(imp_desc_npy[langue], f.dtype.c_str(), static_cast<long long>(f.lignes), f.colonnes);
        if (f.dimensions == 2) ajoute(", %s", imp_ordres[langue][f.fortran]);
    }
    char n[96];
    std::snprintf(n, sizeof n, imp_valeurs[langue], static_cast<long long>(m.valeurs.n));
    return std::string(t) + " - " + n;
}

// Text files: the lines skipped, a rule, then the first data lines. Others: the first values.
std::vector<std::string> Apercu(const ImportColonne& m) {
    std::vector<std::string> lignes(m.format.entete);
    if (m.format.genre == IMPORT_CSV) {
        // No rule without header lines, which would otherwise leave it alone at the top.
        if (!m.format.entete.empty()) lignes.push_back(std::string(40, '-'));
        lignes.insert(lignes.end(), m.format.apercu.begin(), m.format.apercu.end());
        return lignes;
    }
    // At most 20 values, fewer when the column is shorter, each after its index counted from 0.
    for (int64_t i = 0; i < std::min<int64_t>(m.valeurs.n, 20); ++i) {
        char l[64];
        std::snprintf(l, sizeof l, "%8lld  %.10g", static_cast<long long>(i), m.valeurs.v[i]);
        lignes.push_back(l);
    }
    return lignes;
}

// Reads column `colonne`, counted from 0, according to m.format, which the caller must have set
// first. The values go to a local and are moved in on success, so a failed read tells the user and
// leaves the former values and column in place. The codes are not touched: callers follow a
// success with Recalcule.
bool LitColonne(ImportColonne& m, int colonne) {
    Valeurs v;
    ErreurImport e;
    SetWaitCursor(1);
    const int r = LitColonneImport(m.fichier->octets(), m.format, colonne, &v, &e);
    SetWaitCursor(0);
    if (r != IMP_OK) {
        ErreurFichier(m.chemin, MessageImport(e, langue));
        return false;
    }
    m.valeurs = std::move(v);
    // Set before the texts below, since Description reads both the column and the values from `m`.
    m.colonne = colonne;
    const int p = Panel[panneau::IMPORTE];
    SetCtrlVal(p, importe::FORMAT, Description(m).c_str());
    SetListItems(p, importe::APERCU, Apercu(m));
    return true;
}

// Codes of the column with the scaling chosen, and their preview.
bool Recalcule(ImportColonne& m) {
    const int p = Panel[panneau::IMPORTE];
    int echelle = ECHELLE_AJUSTE;
    GetCtrlVal(p, importe::ECHELLE, &echelle);
    double ampl, offset;
    AmplitudeEnvoi(&ampl, &offset);
    char volts[160];
    std::snprintf(volts, sizeof volts, imp_volts[langue], FormatNumber(ampl, "%g").c_str(),
                  FormatNumber(offset, "%g").c_str());
    // The amplitude and offset matter to the volts scaling alone; for the others the line is
    // emptied, which also clears what an earlier choice left.
    SetCtrlVal(p, importe::VOLTS, echelle == ECHELLE_VOLTS ? volts : "");
    ErreurImport e;
    Echantillons codes;
    if (CodesImport(m.valeurs, echelle, ampl, offset, &codes, &e) != IMP_OK) {
        ErreurFichier(m.chemin, MessageImport(e, langue));
        return false;
    }
    m.codes = std::move(codes);
    std::vector<double> x, y;
    // The last index is included, hence n - 1.
    VueDecimee(m.codes.get(), 0, m.valeurs.n - 1, POINTS_APERCU, &x, &y);
    DeleteGraphPlot(p, importe::GRAPHE, VAL_ALL_PLOTS, VAL_NO_DRAW);
    PlotXY(p, importe::GRAPHE, x.data(), y.data(), int(x.size()), VAL_DOUBLE, VAL_DOUBLE, VAL_THIN_LINE, VAL_NO_POINT,
           VAL_SOLID, 1, VAL_BLUE);
    SetAxisScalingMode(p, importe::GRAPHE, VAL_XAXIS, VAL_MANUAL, 0.0, double(m.valeurs.n - 1));
    // Fixed, not fitted to the data: a column whose codes come out small looks small, so the
    // effect of the scaling can be seen.
    SetAxisScalingMode(p, importe::GRAPHE, VAL_LEFT_YAXIS, VAL_MANUAL, -8192.0, 8191.0);
    return true;
}

// The text reading chosen on the panel (separator, decimal mark; the first items: as detected).
ChoixTexte ChoixPanneau() {
    const int p = Panel[panneau::IMPORTE];
    int sep = 0, dec = 0;
    GetCtrlVal(p, importe::SEPARATEUR, &sep);
    GetCtrlVal(p, importe::DECIMALE, &dec);
    static const char seps[] = {0, ',', ';', '\t', ' '};
    static const char decs[] = {0, '.', ','};
    ChoixTexte c;
    c.separateur = seps[std::clamp(sep, 0, 4)];
    c.decimale = decs[std::clamp(dec, 0, 2)];
    return c;
}

// The header lines skipped, and the rows with a header beside the data.
void MontreEntete(const ImportColonne& m) {
    // Stays empty for files other than text, which clears the count shown for an earlier file.
    std::string entete;
    if (m.format.genre == IMPORT_CSV) {
        char t[256];
        std::snprintf(t, sizeof t, imp_entete[langue], static_cast<long long>(m.format.entete.size()));
        entete = t;
        if (m.format.enteteACote) {
            std::snprintf(t, sizeof t, imp_entete_cote[langue], static_cast<long long>(m.format.enteteACote));
            entete += t;
        }
    }
    SetCtrlVal(Panel[panneau::IMPORTE], importe::ENTETE, entete.c_str());
}

// The text read again with the panel's separator and decimal mark: its default column.
void Relit(ImportColonne& m) {
    FormatImport f;
    ErreurImport e;
    SetWaitCursor(1);
    const int r = AnalyseCsv(m.fichier->octets(), &f, &e, ChoixPanneau());
    SetWaitCursor(0);
    if (r != IMP_OK) {
        ErreurFichier(m.chemin, MessageImport(e, langue));
        return;
    }
    m.format = std::move(f);
    const int p = Panel[panneau::IMPORTE];
    SetCtrlAttribute(p, importe::COLONNE, ATTR_MAX_VALUE, double(m.format.colonnes));
    SetCtrlVal(p, importe::COLONNE, m.format.colonneDefaut + 1);
    SetCtrlAttribute(p, importe::COLONNE, ATTR_DIMMED, m.format.colonnes < 2);
    MontreEntete(m);
    // Codes are computed again just when the column was read; LitColonne has already told the user
    // otherwise.
    if (LitColonne(m, m.format.colonneDefaut)) Recalcule(m);
}

// The column (channel, row) field for the file or variable, set to `colonne`.
void ChampColonne(const ImportColonne& m, int colonne) {
    const int p = Panel[panneau::IMPORTE];
    const FormatImport& f = m.format;
    const int g = f.genre;
    // Sound and .bin files have channels; a .mat variable read by rows has rows; the rest have
    // columns.
    const char* const* etiquette = g == IMPORT_SON || g == IMPORT_BIN ? imp_canal
                                   : g == IMPORT_MAT && f.parLignes   ? imp_ligne
                                                                      : imp_colonne;
    SetCtrlAttribute(p, importe::COLONNE, ATTR_LABEL_TEXT, etiquette[langue]);
    SetCtrlAttribute(p, importe::COLONNE, ATTR_MAX_VALUE, double(f.colonnes));
    // From the 0-based index to the field's count from 1; TraitImport takes the 1 off again.
    SetCtrlVal(p, importe::COLONNE, colonne + 1);
    SetCtrlAttribute(p, importe::COLONNE, ATTR_DIMMED, f.colonnes < 2);
}

// .mat: the numeric variables, the one read chosen; hidden for other files.
void ChampVariable(const ImportColonne& m) {
    const FormatImport& f = m.format;
    const int p = Panel[panneau::IMPORTE];
    // Cleared for other files too, so no variable of an earlier .mat file remains in the hidden
    // list.
    ClearListCtrl(p, importe::VARIABLE);
    const bool mat = f.genre == IMPORT_MAT;
    SetCtrlAttribute(p, importe::VARIABLE, ATTR_VISIBLE, mat);
    if (!mat) return;
    int index = 0;
    for (size_t k = 0; k < f.variables.size(); ++k) {
        const FormatImport::VariableMat& v = f.variables[k];
        if (!v.numerique) continue;
        const std::string l =
            v.nom + "  (" + v.classe + ", " + std::to_string(v.lignes) + " × " + std::to_string(v.colonnes) + ")";
        // The item's value is the index in f.variables, while its position counts the numeric ones
        // alone. With a text variable followed by matrices A and B, A is at position 0 with value
        // 1 and B at position 1 with value 2. TraitImport relies on the value; SetCtrlIndex wants
        // the position.
        InsertListItem(p, importe::VARIABLE, -1, l.c_str(), int(k));
        if (int(k) == f.variable) SetCtrlIndex(p, importe::VARIABLE, index);
        ++index;
    }
}

// Writes the current document's trace with its amplitude and offset. `frequence` is the rate asked
// for a WAV; the other kinds pass 0.
void EcritFichierExport(const std::string& chemin, int frequence) {
    double ampl, offset;
    AmplitudeEnvoi(&ampl, &offset);
    SetWaitCursor(1);
    const int r = EcritExport(chemin, Trace(), frequence, ampl, offset);
    SetWaitCursor(0);
    if (r != EXP_OK) ErreurFichier(chemin, (r == EXP_ERR_FORMAT ? fich_format : exp_err)[langue]);
}

}   // namespace

// Runs in two stages. The file is first opened and analysed into locals, and a failure there
// leaves an earlier panel object alone. An ImportColonne then takes them over, the default column
// is read and its codes computed, and the panel is shown last. From there TraitImport answers the
// controls, and OK passes the codes to MontreSelection. No document receives the samples before
// the selection panel's own OK.
void OuvertureImport(std::string path) {
    if (!FichierLisible(path)) return;
    auto fichier = std::make_unique<FichierImport>();
    FormatImport f;
    ErreurImport e;
    const int p = Panel[panneau::IMPORTE];
    SetCtrlVal(p, importe::SEPARATEUR, 0);   // a new file: as detected
    SetCtrlVal(p, importe::DECIMALE, 0);
    SetWaitCursor(1);
    int r = fichier->ouvre(path);
    // An opening that fails has no place in the text to report, so the error is filled in by hand;
    // otherwise the analysis fills it.
    if (r != IMP_OK)
        e = {r, LIEU_AUCUN, 0, ""};
    else
        r = AnalyseImport(fichier->octets(), GenreImport(path), &f, &e);
    if (r == IMP_OK) fichier->precharge();
    SetWaitCursor(0);
    if (r != IMP_OK) {
        ErreurFichier(path, MessageImport(e, langue));
        return;
    }
    void* avant = nullptr;
    GetCtrlCallbackData(p, importe::OK, &avant);
    // After the new file proved readable, and before its object is attached, since this clears the
    // controls' data.
    Libere(p, static_cast<ImportColonne*>(avant));
    auto* m = new ImportColonne(GetPanelWidget(p));
    Attache(p, m);
    m->chemin = path;
    m->fichier = std::move(fichier);
    m->format = std::move(f);
    // the column rule: not a time or index column; ZEMPRA's own export read as codes
    const int colonne = m->format.colonneDefaut;
    // Set just for files that hold codes; otherwise the scaling last chosen on the panel stays.
    if (m->format.echelleDefaut == ECHELLE_CODES) SetCtrlVal(p, importe::ECHELLE, ECHELLE_CODES);
    TradImport();
    ChampVariable(*m);
    // LitColonne has already shown the message; the panel is not installed yet, so freeing the
    // object is enough.
    if (!LitColonne(*m, colonne)) {
        Libere(p, m);
        return;
    }
    CopieTravail();

    ChampColonne(*m, colonne);
    for (int c : {importe::SEPARATEUR, importe::DECIMALE})
        SetCtrlAttribute(p, c, ATTR_DIMMED, m->format.genre != IMPORT_CSV);
    const std::string titre = std::string(pan_import[langue]) + " - " + NomBase(path);
    SetPanelAttribute(p, ATTR_TITLE, titre.c_str());
    MontreEntete(*m);
    // Must succeed before the panel is shown, so that it opens with codes ready for OK.
    if (!Recalcule(*m)) {
        Libere(p, m);
        return;
    }
    InstallPopup(p);
}

// The object arrives as callback data, null once Libere has detached it; such calls are ignored,
// as are events other than a commit. OK and QUITTER free `m`, so nothing after them may use it.
int TraitImport(int panel, int control, int event, void* callbackData, int, int) {
    auto* m = static_cast<ImportColonne*>(callbackData);
    if (event != EVENT_COMMIT || !m) return 0;
    switch (control) {
    case importe::COLONNE: {
        int c = 1;
        GetCtrlVal(panel, importe::COLONNE, &c);
        if (LitColonne(*m, c - 1)) Recalcule(*m);
        break;
    }
    case importe::VARIABLE: {
        int k = 0;
        GetCtrlVal(panel, importe::VARIABLE, &k);
        // Choosing the variable already shown does nothing, which spares a new read of the file.
        if (k < 0 || size_t(k) >= m->format.variables.size() || k == m->format.variable) break;
        // The variable is chosen in a copy: if it is refused, the format in use has not changed.
        FormatImport f = m->format;
        ErreurImport e;
        if (ChoisitVariableMat(&f, m->format.variables[size_t(k)].nom, &e) != IMP_OK) {
            ErreurFichier(m->chemin, MessageImport(e, langue));
            break;
        }
        // LitColonne reads through m->format, so the new format has to be in place before the
        // read. The old one is kept to be put back if the read fails; the former values and codes
        // are then still there to match it, and ChampVariable brings the list back to the former
        // variable.
        const FormatImport avant = std::exchange(m->format, std::move(f));
        if (!LitColonne(*m, 0)) {
            m->format = avant;
            ChampVariable(*m);
            break;
        }
        ChampColonne(*m, 0);
        Recalcule(*m);
        break;
    }
    case importe::ECHELLE: Recalcule(*m); break;
    case importe::SEPARATEUR:
    case importe::DECIMALE: {
        // comma for both cannot be read apart: the other choice goes back to "detected", visibly
        const ChoixTexte c = ChoixPanneau();
        // The control just changed keeps its comma. With comma as separator, picking comma as
        // decimal mark sets the separator back to item 0. Relit reads the panel again, so it sees
        // the corrected pair.
        if (c.separateur == ',' && c.decimale == ',')
            SetCtrlVal(panel, control == importe::SEPARATEUR ? importe::DECIMALE : importe::SEPARATEUR, 0);
        if (m->format.genre == IMPORT_CSV) Relit(*m);
        break;
    }
    case importe::OK: {
        if (!m->codes) break;
        // What the selection panel needs is taken out of `m` before it is freed: the codes are
        // moved, the count and path copied.
        Echantillons codes = std::move(m->codes);
        const int64_t n = m->valeurs.n;
        const std::string chemin = m->chemin;
        SetWaitCursor(1);
        // Reads the file's bytes, so it has to come before Libere, which deletes the object that
        // owns the file.
        const double pas = PasTempsImport(m->fichier->octets(), m->format, m->colonne);
        SetWaitCursor(0);
        Libere(panel, m);
        // This popup goes before MontreSelection installs its own.
        RemovePopup(0);
        MontreSelection(chemin, etape_import, std::move(codes), n, core::ReechantillonnageDefaut(chemin), pas);
        break;
    }
    case importe::QUITTER:
        Libere(panel, m);
        RemovePopup(0);
        break;
    default: break;
    }
    return 0;
}

namespace {

// The WAV export's rate panel while it is open: the file to write.
struct ExportWav : QObject {
    ExportWav(QObject* panneau, std::string c) : QObject(panneau), chemin(std::move(c)) {}
    std::string chemin;
};

// Detaches, deletes, then closes the popup. `x` and its path are gone on return, so a caller that
// still needs the path copies it first.
void FermeExport(int panel, ExportWav* x) {
    for (int c : {exporte::OK, exporte::QUITTER, exporte::FREQ}) SetCtrlCallbackData(panel, c, nullptr);
    delete x;
    RemovePopup(0);
}

}   // namespace

// Asks for a file and lets its extension choose the format. CSV, .npy and .mat are written at
// once; a WAV needs a rate, so its path waits in an ExportWav until TraitExport gets the panel's
// OK. Cancelling the dialog writes nothing.
void Exporte() {
    char path[1024] = "";
    if (FileSelectPopup("", "*.csv", "*.csv;*.npy;*.mat;*.wav", exp_titre[langue], VAL_SAVE_BUTTON, 0, 0, 1, 1, path) ==
        VAL_NO_FILE_SELECTED)
        return;
    // "mesure" becomes "mesure.csv", so a name without an extension is exported as text.
    const std::string chemin = ForceExtension(path, ".csv");
    switch (GenreExport(chemin)) {
    case EXPORT_AUCUN: ErreurFichier(chemin, fich_format[langue]); break;
    case EXPORT_WAV: {
        const int p = Panel[panneau::EXPORTE];
        void* avant = nullptr;
        GetCtrlCallbackData(p, exporte::OK, &avant);
        // An object left by an earlier opening is found through OK and deleted before the controls
        // receive the new one.
        delete static_cast<ExportWav*>(avant);
        auto* x = new ExportWav(GetPanelWidget(p), chemin);
        for (int c : {exporte::OK, exporte::QUITTER, exporte::FREQ}) SetCtrlCallbackData(p, c, x);
        TradExport();
        InstallPopup(p);
        break;
    }
    default: EcritFichierExport(chemin, 0); break;
    }
}

// A commit on the rate field does nothing by itself: the rate is read when OK is pressed.
int TraitExport(int panel, int control, int event, void* callbackData, int, int) {
    auto* x = static_cast<ExportWav*>(callbackData);
    if (event != EVENT_COMMIT || !x) return 0;
    if (control == exporte::OK) {
        int frequence = 48000;
        GetCtrlVal(panel, exporte::FREQ, &frequence);
        // Copied because FermeExport deletes `x`, and the panel is closed before the file is
        // written.
        const std::string chemin = x->chemin;
        FermeExport(panel, x);
        EcritFichierExport(chemin, frequence);
    } else if (control == exporte::QUITTER) {
        FermeExport(panel, x);
    }
    return 0;
}
