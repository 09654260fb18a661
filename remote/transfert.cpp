// Generator menu transfer items: store transfers and configuration files.
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "core/formes.h"
#include "driver/rq7310.h"
#include "editor/edition.h"
#include "editor/historique.h"
#include "files/documents.h"
#include "files/fichier.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "remote/stocks.h"
#include "remote/transfert.h"
#include "remote/verification.h"
#include "shell/main.h"
#include "shell/traduction.h"
#include "shell/workspace.h"
#include "signal/champ.h"
#include "signal/lecture.h"
#include "signal/reglage.h"

namespace {

// The menu's items act on the workspace's current generator; the store dialogs on the one they were
// opened for (GenerateurReglages of the panel).
Generateur& generateur() { return workspace().generateur(); }
Generateur& generateurLecture() { return GenerateurReglages(Panel[panneau::LECARB]); }

// The store names are read again each time the read panel opens.
void LibereNomARB() { generateurLecture().NomARB.clear(); }

constexpr int couleurVide = 0xD8D8D8;   // background of an empty store

bool StockVide(int i) { return StockNomVide(generateurLecture().NomStock(i)); }

// The ten stores, row i + 1 for store i + 1: a store in use shows its name and can be picked;
// an empty one (or one the list did not report) is greyed and says so in the user's language.
void ListeStocks(int panel) {
    for (int i = 0; i < 10; ++i) {
        const Point cell = MakePoint(1, i + 1);
        const bool vide = StockVide(i);
        SetTableCellVal(panel, lecarb::STOCKS, cell, vide ? lect_stock_vide[langue] : generateurLecture().NomStock(i));
        SetTableCellAttribute(panel, lecarb::STOCKS, cell, ATTR_CELL_MODE, vide ? VAL_INDICATOR : VAL_HOT);
        SetTableCellAttribute(panel, lecarb::STOCKS, cell, ATTR_CELL_DIMMED, vide ? 1 : 0);
        SetTableCellAttribute(panel, lecarb::STOCKS, cell, ATTR_TEXT_BGCOLOR_CELL, vide ? couleurVide : VAL_WHITE);
    }
}

void FermeLecture() {
    LibereNomARB();
    RemovePopup(0);
}

void EnregistreConfig() {
    char path[1024] = "";
    if (FileSelectPopup("", "*.cfg", "*.cfg", toolb_enregist[langue], VAL_SAVE_BUTTON, 0, 1, 1, 1, path) ==
        VAL_NO_FILE_SELECTED)
        return;
    const std::string cfg = ForceExtension(path, ".cfg");
    int e = EcritConfig(cfg);
    if (e == CFG_ERR_OUVERTURE) ErreurFichier(cfg, fich_pbopen[langue]);
    // A lost link has been reported already.
    if (e == CFG_ERR_GENERATEUR && generateur().Pcom()) MessagePopup(erreur[langue], cfg_muet[langue]);
}

}   // namespace

// ---------------------------------------------------------------- .cfg

int EcritConfig(const std::string& path) { return instrument::saveConfiguration(generateur().instrument(), path); }

int LitConfig(const std::string& path) { return instrument::sendConfiguration(generateur().instrument(), path); }

int VerifieConfig(const std::string& path) { return instrument::checkConfiguration(path); }

void EnvoiConfig(const std::string& path) {
    // Among several generators the question names the one the file goes to.
    const std::string titre = workspace().generateurs().size() > 1 && !generateur().Nom().empty()
                                  ? std::string(env_cfg[langue]) + " — " + generateur().Nom()
                                  : std::string(env_cfg[langue]);
    int r = GenericMessagePopup(titre.c_str(), confir1[langue], cmdOui[langue][1], cmdOui[langue][0], "", nullptr, 0, 0,
                                VAL_GENERIC_POPUP_BTN1, VAL_GENERIC_POPUP_BTN1, VAL_GENERIC_POPUP_BTN2);
    if (r == VAL_GENERIC_POPUP_BTN1 && InitConnexion(generateur())) {
        int e = LitConfig(path);
        if (e == CFG_ERR_OUVERTURE) ErreurFichier(path, fich_pbopen[langue]);
        if (e == CFG_ERR_FORMAT) ErreurFichier(path, fich_format[langue]);
        if (e == CFG_ERR_GENERATEUR && generateur().Pcom()) MessagePopup(erreur[langue], gen_muet[langue]);
        const std::string nom = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
        Statut(e == CFG_OK, "CH1 + CH2", nom.c_str());
    }
    MemoFichier(path);
}

// ---------------------------------------------------------------- menu and the store panels

void GestionTransfert(int menuBar, int menuItem, void*, int panel) {
    if (menuItem == barre::ITEM_STOCKS) {   // shown before any reading: Refresh connects
        BasculeStocks();
        return;
    }
    SetWaitCursor(1);
    if (!InitConnexion(generateur())) {
        SetWaitCursor(0);
        return;
    }
    switch (menuItem) {
    case barre::ITEM_ENVOIARB:
        TradEnvArb();
        PrepareEnvarb(Panel[panneau::ENVARB]);
        LiePanneau(Panel[panneau::ENVARB], generateur());
        InstallPopup(Panel[panneau::ENVARB]);
        break;
    case barre::ITEM_LECARB:
        TradLecArb();
        LiePanneau(Panel[panneau::LECARB], generateur());
        InstallPopup(Panel[panneau::LECARB]);
        LibereNomARB();
        if (rq7310_transferError(rq7310_ArbName(generateur()))) {
            FermeLecture();
            if (generateur().Pcom()) MessagePopup(erreur[langue], gen_muet[langue]);
        } else {
            ListeStocks(Panel[panneau::LECARB]);
        }
        break;
    case barre::ITEM_ENVOICFG: {
        char path[1024] = "";
        if (FileSelectPopup("", "*.cfg", "*.cfg", toolb_ouvrir[langue], VAL_LOAD_BUTTON, 0, 1, 1, 0, path) ==
            VAL_EXISTING_FILE_SELECTED)
            EnvoiConfig(path);
        break;
    }
    case barre::ITEM_ENREGCFG: EnregistreConfig(); break;
    default: break;
    }
    SetWaitCursor(0);
}

namespace {

bool envoiAnnule = false;   // Cancel pressed while a store send is under way
// What the store-send dialog sends while it is open: the points of a file dropped on a store, or
// (none) the document's.
std::optional<std::vector<double>> pointsFichier;

const double* PointsEnvoyes() { return pointsFichier ? pointsFichier->data() : Trace(); }

// The limits of the channel the store will play on (both: the lower; store only: CH1's).
int CanalLimite(int panel) {
    int jouer = 0;
    GetCtrlVal(panel, envarb::CANAL, &jouer);
    return jouer == 1 || jouer == 2 ? 1 : 0;
}

void MontreLimiteAmplitude(int panel) {
    char t[256];
    std::snprintf(t, sizeof t, envarb_emf[langue], FormatNumber(MaxAmp[CanalLimite(panel)], "%g").c_str());
    SetCtrlAttribute(panel, envarb::AMPL, ATTR_LABEL_TEXT, t);
}

// Frequency, amplitude and offset read and checked for the channel chosen; those accepted become the
// document's playback settings (the playback bar, the measuring cursors, the spectrum and the import read them
// there) unless a file's points are sent. False when one is refused.
bool LitEnvoi(int panel, double* freq, double* ampl, double* offset) {
    return LitLecture(panel, {envarb::FREQ, envarb::AMPL, envarb::OFFSET}, CanalLimite(panel), freq, ampl, offset,
                      !pointsFichier);
}

void Progres(int panel, int etape) {
    if (auto* b = qobject_cast<QProgressBar*>(GetCtrlWidget(panel, envarb::PROGRES))) {
        b->setVisible(etape >= 0);
        b->setValue(std::max(etape, 0));
    }
    ProcessSystemEvents();   // Cancel may be pressed between the steps
}

// Sends the editor's waveform (or the file's) to the store chosen, reads it back when asked, then plays
// it on the channel(s) chosen with its frequency, amplitude and offset; the store library shows what the
// store holds then. The dialog stays open (what was typed kept) when something fails or is cancelled.
void EnvoiStock(int panel) {
    double freq = 0, ampl = 0, offset = 0;
    if (!LitEnvoi(panel, &freq, &ampl, &offset)) return;
    int numero = 0, jouer = 0;
    std::string nomStock;
    GetCtrlVal(panel, envarb::NUMERO, &numero);
    GetCtrlVal(panel, envarb::NOM, &nomStock);
    GetCtrlVal(panel, envarb::CANAL, &jouer);
    if (!NomStockValide(nomStock)) {   // the generator would cut it at the comma
        MessagePopup(erreur[langue], nom_stock_virgule[langue]);
        return;
    }
    if (nomStock.size() > 63) nomStock.resize(63);
    envoiAnnule = false;
    SetWaitCursor(1);
    Progres(panel, 0);
    const double* points = PointsEnvoyes();
    Generateur& g = GenerateurReglages(panel);
    int st = rq7310_ArbStores(g, numero, nomStock.c_str(), points, freq, ampl, offset);
    const bool stocke = st >= 0;
    Progres(panel, 1);
    // Read back: a store that differs from what was sent counts as a failed send.
    EcartStock ecart;
    const bool relu = st >= 0 && !envoiAnnule && VerificationActive();
    const int verif = relu ? VerifieStock(g, numero, points, &ecart) : VERIF_OK;
    if (verif < 0) st = verif;
    Progres(panel, 2);
    char cible[64];
    std::snprintf(cible, sizeof cible, stat_stock[langue], numero);
    std::string quoi = nomStock.empty() ? "ARB" : nomStock;
    if (st >= 0 && verif == VERIF_OK && !envoiAnnule && jouer >= 0 && jouer <= 2) {
        for (int ch = 0; ch < 2 && st >= 0; ++ch) {
            if (jouer != 2 && jouer != ch) continue;
            st = rq7310_ArbSelect(g, ch, numero + 49);
            if (st >= 0) st = rq7310_MainFreq(g, ch, freq);
            if (st >= 0) st = rq7310_MainOffset(g, ch, FORME_ARB, offset);
            if (st >= 0) st = rq7310_MainAmplitude(g, ch, FORME_ARB, ampl);
        }
        quoi += std::string(" → ") +
                (jouer == 0   ? "CH1"
                 : jouer == 1 ? "CH2"
                              : "CH1 + CH2") +
                " " + saisie::Ecrit(freq, "Hz", 10, MarqueDecimale()).toStdString() + " " +
                saisie::Ecrit(ampl, "V", 10, MarqueDecimale()).toStdString();
    }
    Progres(panel, 3);
    SetWaitCursor(0);
    Progres(panel, -1);
    Statut(st >= 0 && verif == VERIF_OK && !envoiAnnule, cible, quoi.c_str());
    if (rq7310_transferError(st) && g.Pcom()) MessagePopup(erreur[langue], gen_muet[langue]);
    if (verif == VERIF_ECART) {
        char texte[512];
        std::snprintf(texte, sizeof texte, verif_ecart[langue], numero, ecart.nombre, ecart.premier, ecart.envoye,
                      ecart.relu);
        MessagePopup(erreur[langue], texte);
    }
    if (stocke && g.Pcom()) StockEnvoye(g, numero, points, relu && verif == VERIF_OK);
    // Lost or cancelled: the dialog stays, with what was typed.
    if (!rq7310_transferError(st) && !envoiAnnule) RemovePopup(0);
}

}   // namespace

void PrepareEnvarb(int panel) { PrepareEnvarb(panel, workspace().document().playback()); }

void PrepareEnvarb(int panel, const core::Playback& r) {
    pointsFichier.reset();
    // The playback settings, unmarked: what was typed and refused before is not kept.
    const struct {
        int ctrl;
        double valeur;
    } champs[] = {{envarb::FREQ, r.frequency}, {envarb::AMPL, r.amplitude}, {envarb::OFFSET, r.offset}};
    for (const auto& c : champs) {
        SetCtrlVal(panel, c.ctrl, c.valeur);
        SetCtrlAttribute(panel, c.ctrl, ATTR_TEXT_BGCOLOR, VAL_DEFAULT_COLOR);
    }
    MontreLimiteAmplitude(panel);
    Progres(panel, -1);
}

int TraitEnvarb(int panel, int control, int event, void*, int, int) {
    // Frequency, amplitude and offset are the document's playback settings as soon as they are accepted.
    if (control == envarb::FREQ || control == envarb::AMPL || control == envarb::OFFSET) {
        if (event == EVENT_COMMIT) {
            double f = 0, a = 0, o = 0;
            LitEnvoi(panel, &f, &a, &o);
        }
        return 0;
    }
    if (event != EVENT_COMMIT) return 0;
    if (control == envarb::OK) {
        EnvoiStock(panel);
    } else if (control == envarb::CANAL) {
        MontreLimiteAmplitude(panel);
        MinMax(Trace());   // the clipping marks against that channel's limits
    } else if (control == envarb::QUITTER) {
        if (GetCtrlWidget(panel, envarb::PROGRES) && GetCtrlWidget(panel, envarb::PROGRES)->isVisible())
            envoiAnnule = true;   // during a send: stop after the step under way
        else
            RemovePopup(0);
    }
    return 0;
}

int TraitLecarb(int panel, int control, int event, void*, int eventData1, int) {
    if (event != EVENT_COMMIT) return 0;
    if (control == lecarb::QUITTER) {
        FermeLecture();
        return 0;
    }
    if (control == lecarb::STOCKS) {
        // eventData1: the row clicked, that is the store's number
        SetCtrlVal(panel, lecarb::NUMERO, eventData1);
        return 0;
    }
    if (control != lecarb::OK) return 0;
    int n = 0;
    GetCtrlVal(panel, lecarb::NUMERO, &n);
    // a store the list did not report counts as empty
    if (n < 1 || n > 10 || StockVide(n - 1)) {
        char texte[256];
        std::snprintf(texte, sizeof texte, stock_vide[langue], n);
        MessagePopup(erreur[langue], texte);
        return 0;
    }
    if (OuvreStock(generateurLecture(), n)) FermeLecture();
    return 0;
}

void DitEchecLecture(Generateur& g, int st, int n) {
    // A lost link has been reported; a silent one is not a missing file.
    if (rq7310_transferError(st) && g.Pcom())
        MessagePopup(erreur[langue], gen_muet[langue]);
    else if (!rq7310_transferError(st)) {
        char texte[256];
        std::snprintf(texte, sizeof texte, stock_sans_forme[langue], n);
        MessagePopup(erreur[langue], texte);
    }
}

bool OuvreStock(Generateur& g, int n) {
    SetWaitCursor(1);
    std::vector<double> lus(NB_POINTS, 0.0);
    const int st = rq7310_ArbRead(g, n, lus.data());
    if (st < 0) {
        SetWaitCursor(0);
        DitEchecLecture(g, st, n);
        return true;
    }
    DocumentPourOuvrir();
    DebutModif(etape_lecture);
    std::copy(lus.begin(), lus.end(), Trace());
    FinModif();
    MinMax(Trace());
    NommeDocument("", "ARB" + std::to_string(n));
    MarqueEnregistre();
    SetWaitCursor(0);
    return true;
}

namespace {

// The store-send dialog for `points` to store `store` of `g`: `nom` as the store's name, `quoi` at the end
// of the title, `lecture` the defaults of frequency, amplitude and offset, which the send leaves unchanged.
void OuvreEnvoiPoints(Generateur& g, int store, std::vector<double> points, const QString& nom, const QString& quoi,
                      const core::Playback& lecture) {
    if (!InitConnexion(g)) return;
    const int panel = Panel[panneau::ENVARB];
    TradEnvArb();
    PrepareEnvarb(panel, lecture);
    pointsFichier = std::move(points);
    LiePanneau(panel, g);
    // A comma would end the store's name.
    QString n = nom;
    n.replace(QLatin1Char(','), QLatin1Char(' '));
    SetCtrlVal(panel, envarb::NUMERO, store);
    SetCtrlVal(panel, envarb::NOM, n.left(63).toUtf8().constData());
    char titre[512] = "";
    GetPanelAttribute(panel, ATTR_TITLE, titre);
    SetPanelAttribute(panel, ATTR_TITLE,
                      (QString::fromUtf8(titre) + QStringLiteral(" — ") + quoi).toUtf8().constData());
    InstallPopup(panel);
}

}   // namespace

void EnvoieFichierStock(Generateur& g, int store, const std::string& path) {
    if (store < 1 || store > 10 || !FichierLisible(path)) return;
    std::vector<double> points(NB_POINTS, 0.0);
    std::string pourquoi;
    const int lu = LitForme(path, &points, &pourquoi);
    if (lu != FORME_OK) {
        ErreurFichier(path, lu == FORME_ERR_OUVERTURE ? fich_pbopen[langue] : fich_format[langue]);
        return;
    }
    // The file's name as the store's, the dialog's title naming the file.
    const QString fichier = QFileInfo(QString::fromStdString(path)).fileName();
    OuvreEnvoiPoints(g, store, std::move(points), QFileInfo(fichier).completeBaseName(), fichier,
                     workspace().document().playback());
}

void EnvoieDocumentStock(Generateur& g, int store, const core::WaveformDocument& doc) {
    if (store < 1 || store > 10) return;
    // Its points as they are now, its name (untitled: "ARB") as the store's, its playback settings as defaults.
    const QString quoi = !doc.title().isEmpty()  ? doc.title()
                         : !doc.path().isEmpty() ? QFileInfo(doc.path()).fileName()
                                                 : QStringLiteral("ARB");
    OuvreEnvoiPoints(g, store, std::vector<double>(doc.data(), doc.data() + NB_POINTS),
                     QFileInfo(quoi).completeBaseName(), quoi, doc.playback());
}
