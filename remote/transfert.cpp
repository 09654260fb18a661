// Generator menu transfer items: store transfers and configuration files.
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/fichier_regulier.h"
#include "driver/rq7310.h"
#include "editor/edition.h"
#include "editor/historique.h"
#include "editor/selection.h"
#include "files/fichier.h"
#include "langue/catalogue.h"
#include "langue/langue.h"
#include "platform/ui/userint.h"
#include "remote/transfert.h"
#include "remote/verification.h"
#include "shell/main.h"
#include "signal/champ.h"
#include "signal/reglage.h"

char* NomARB[10] = {};

namespace {

// The texts belong to the driver: releasing the names only forgets them.
void LibereNomARB() {
    for (char*& n : NomARB) n = nullptr;
}

constexpr int couleurVide = 0xD8D8D8;   // background of an empty store

bool StockVide(int i) { return StockNomVide(NomARB[i]); }

// The ten stores, row i + 1 for store i + 1: a store in use shows its name and can be picked;
// an empty one (or one the list did not report) is greyed and says so in the user's language.
void ListeStocks(int panel) {
    for (int i = 0; i < 10; ++i) {
        const Point cell = MakePoint(1, i + 1);
        const bool vide = StockVide(i);
        SetTableCellVal(panel, lecarb::STOCKS, cell, vide ? lect_stock_vide[langue] : NomARB[i]);
        SetTableCellAttribute(panel, lecarb::STOCKS, cell, ATTR_CELL_MODE, vide ? VAL_INDICATOR : VAL_HOT);
        SetTableCellAttribute(panel, lecarb::STOCKS, cell, ATTR_CELL_DIMMED, vide ? 1 : 0);
        SetTableCellAttribute(panel, lecarb::STOCKS, cell, ATTR_TEXT_BGCOLOR_CELL, vide ? couleurVide : VAL_WHITE);
    }
}

void FermeLecture() {
    LibereNomARB();
    RemovePopup(0);
}

// ---- .cfg fields: reals in their shortest form that reads back exactly, independent of the locale

std::string Reel(double v) {
    char b[64];
    auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

std::string Ligne(std::initializer_list<std::string> champs) {
    std::string l;
    for (const auto& c : champs) {
        if (!l.empty()) l += ';';
        l += c;
    }
    return l + "\r\n";
}

std::string I(int v) { return std::to_string(v); }

enum Champs { LIGNE_OK, LIGNE_MALFORMEE, LIGNE_REFUSEE };

// Splits a line into exactly `types.size()` fields ('i' integer, 'f' real). A real that is not
// finite or beyond RQ7310_LARGEST refuses the line.
Champs Analyse(const QByteArray& ligne, const char* types, std::vector<double>* v) {
    QByteArray t = ligne.trimmed();
    QList<QByteArray> champs = t.split(';');
    const size_t n = std::strlen(types);
    if (size_t(champs.size()) != n) return LIGNE_MALFORMEE;
    v->clear();
    for (size_t i = 0; i < n; ++i) {
        QByteArray c = champs[i].trimmed();
        const char* d = c.constData();
        const char* f = d + c.size();
        if (d != f && *d == '+') ++d;
        if (types[i] == 'i') {
            int x = 0;
            auto r = std::from_chars(d, f, x);
            if (r.ec != std::errc() || r.ptr != f) return LIGNE_MALFORMEE;
            v->push_back(x);
        } else {
            double x = 0;
            auto r = std::from_chars(d, f, x);
            if (r.ptr != f || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range)) return LIGNE_MALFORMEE;
            // "nan", "inf", "1e999" and the like
            if (r.ec == std::errc::result_out_of_range || !(std::fabs(x) <= RQ7310_LARGEST)) return LIGNE_REFUSEE;
            v->push_back(x);
        }
    }
    return LIGNE_OK;
}

// The four lines of a channel, in file order.
const char* const kTypesLigne[4] = {"ifffffi", "ifffii", "ifffiiii", "iiffiii"};
// After both channels, a ninth line: the arbitrary waveform each plays (2..59; 0 not known). Files
// written before it have eight lines and are sent as they were.
const char* const kTypesArb = "ii";

// The ninth line: LIGNE_OK with both indices (a missing line gives 0, 0), else malformed.
Champs AnalyseArb(QFile& f, int arb[2]) {
    arb[0] = arb[1] = 0;
    const QByteArray ligne = f.readLine();
    if (ligne.trimmed().isEmpty()) return LIGNE_OK;
    std::vector<double> v;
    const Champs c = Analyse(ligne, kTypesArb, &v);
    if (c != LIGNE_OK) return c;
    for (int ch = 0; ch < 2; ++ch) {
        if (v[ch] != 0 && (v[ch] < 2 || v[ch] > 59)) return LIGNE_MALFORMEE;
        arb[ch] = int(v[ch]);
    }
    return LIGNE_OK;
}

void EnregistreConfig() {
    char path[1024] = "";
    if (FileSelectPopup("", "*.cfg", "*.cfg", toolb_enregist[langue], VAL_SAVE_BUTTON, 0, 1, 1, 1, path) ==
        VAL_NO_FILE_SELECTED)
        return;
    int e = EcritConfig(ForceExtension(path, ".cfg"));
    if (e == CFG_ERR_OUVERTURE) MessagePopup(erreur[langue], fich_pbopen[langue]);
    // A lost link has been reported already.
    if (e == CFG_ERR_GENERATEUR && Pcom) MessagePopup(erreur[langue], cfg_muet[langue]);
}

}   // namespace

bool NomStockValide(const std::string& nom) { return nom.find_first_of(",\r\n") == std::string::npos; }

bool StockNomVide(const char* nom) { return !nom || std::strstr(nom, "EMPTY"); }

// ---------------------------------------------------------------- .cfg

int EcritConfig(const std::string& path) {
    std::string texte;
    for (int ch = 0; ch < 2; ++ch) {
        int forme = 0, unite = 3, sortie = 0;
        double freq = 0, ampl = 0, offset = 0, phase = 0, sym = 0;
        if (rq7310_Setup(ch, &forme, &freq, &unite, &ampl, &offset, &phase, &sym, &sortie) < 0)
            return CFG_ERR_GENERATEUR;
        // value x 10^(3u - 9): divide for the sub-hertz units so that exact values stay exact
        static const double echelle[6] = {1, 1e6, 1e3, 1, 1e3, 1e6};
        if (unite >= 1 && unite <= 5) freq = unite < 3 ? freq / echelle[unite] : freq * echelle[unite];
        texte += Ligne({I(forme), Reel(freq), Reel(ampl), Reel(offset), Reel(phase), Reel(sym), I(sortie)});

        int type = 0, fme = 0, source = 0;
        double prof = 0, fmod = 0, dev = 0;
        if (rq7310_getModulation(ch, &type, &prof, &fmod, &dev, &fme, &source) < 0) return CFG_ERR_GENERATEUR;
        texte += Ligne({I(type), Reel(prof), Reel(fmod), Reel(dev), I(fme), I(source)});

        int etat = 0, src = 0, trig = 0, loi = 0, dir = 0;
        double debut = 0, fin = 0, duree = 0;
        if (rq7310_getSweep(ch, &etat, &debut, &fin, &duree, &src, &trig, &loi, &dir) < 0) return CFG_ERR_GENERATEUR;
        texte += Ligne({I(etat), Reel(debut), Reel(fin), Reel(duree), I(src), I(trig), I(loi), I(dir)});

        int bEtat = 0, mode = 0, pol = 0, front = 0, cycles = 0;
        double periode = 0, phaseDep = 0;
        if (rq7310_getBurst(ch, &bEtat, &mode, &periode, &phaseDep, &pol, &front, &cycles) < 0)
            return CFG_ERR_GENERATEUR;
        texte += Ligne({I(bEtat), I(mode), Reel(periode), Reel(phaseDep), I(pol), I(front), I(cycles)});
    }
    int arb[2] = {0, 0};
    for (int ch = 0; ch < 2; ++ch)
        if (rq7310_getArb(ch, &arb[ch]) < 0) return CFG_ERR_GENERATEUR;
    texte += Ligne({I(arb[0]), I(arb[1])});
    QSaveFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::WriteOnly)) return CFG_ERR_OUVERTURE;
    if (f.write(texte.data(), qint64(texte.size())) != qint64(texte.size())) {
        f.cancelWriting();
        return CFG_ERR_OUVERTURE;
    }
    return f.commit() ? CFG_OK : CFG_ERR_OUVERTURE;
}

int LitConfig(const std::string& path) {
    QFile f(QString::fromStdString(path));
    const int o = OuvreFichierRegulier(f);   // a FIFO or a device would block the read
    if (o != REGULIER_OK) return o == REGULIER_ERR_TYPE ? CFG_ERR_FORMAT : CFG_ERR_OUVERTURE;
    // Every line first: one number that cannot be sent anywhere sends nothing.
    std::vector<std::vector<double>> lignes;
    bool malformee = false;
    for (int i = 0; i < 8; ++i) {
        std::vector<double> v;
        Champs c = Analyse(f.readLine(), kTypesLigne[i % 4], &v);
        if (c == LIGNE_REFUSEE) return CFG_ERR_FORMAT;
        if (c == LIGNE_MALFORMEE) malformee = true;
        if (!malformee) lignes.push_back(std::move(v));
    }
    int arb[2] = {0, 0};
    if (!malformee) {
        const Champs c = AnalyseArb(f, arb);
        if (c == LIGNE_REFUSEE) return CFG_ERR_FORMAT;
        if (c == LIGNE_MALFORMEE) {
            malformee = true;
            arb[0] = arb[1] = 0;
        }
    }
    // A failed transfer ends the sending; a lost link has been reported.
    auto echec = [] { return rq7310_transferError(driverStatus) || (driverStatus < 0 && !Pcom); };
    for (size_t i = 0; i < lignes.size(); ++i) {
        const std::vector<double>& v = lignes[i];
        int ch = int(i / 4);
        switch (i % 4) {
        case 0:
            rq7310_SendSetup(ch, int(v[0]), v[1], v[2], v[3], v[4], v[5], int(v[6]));
            // A channel in ARB mode plays the waveform the file names (selecting one plays it: only then).
            if (int(v[0]) == 5 && arb[ch] && !echec()) rq7310_ArbSelect(ch, arb[ch]);
            break;
        case 1:
            if (int(v[0]) != 0) rq7310_setModulation(ch, int(v[0]), v[1], v[2], v[3], int(v[4]), int(v[5]));
            break;
        case 2:
            if (int(v[0]) != 0) rq7310_setSweep(ch, v[1], v[2], v[3], int(v[4]), int(v[5]), int(v[6]), int(v[7]));
            break;
        case 3:
            if (int(v[0]) != 0) rq7310_setBurst(ch, int(v[1]), v[2], v[3], int(v[4]), int(v[5]), int(v[6]));
            Delay(0.5);
            break;
        }
        if (echec()) return CFG_ERR_GENERATEUR;
    }
    return malformee ? CFG_ERR_FORMAT : CFG_OK;
}

int VerifieConfig(const std::string& path) {
    QFile f(QString::fromStdString(path));
    const int o = OuvreFichierRegulier(f);
    if (o != REGULIER_OK) return o == REGULIER_ERR_TYPE ? CFG_ERR_FORMAT : CFG_ERR_OUVERTURE;
    for (int i = 0; i < 8; ++i) {
        std::vector<double> v;
        if (Analyse(f.readLine(), kTypesLigne[i % 4], &v) != LIGNE_OK) return CFG_ERR_FORMAT;
    }
    int arb[2];
    return AnalyseArb(f, arb) == LIGNE_OK ? CFG_OK : CFG_ERR_FORMAT;
}

void EnvoiConfig(const std::string& path) {
    int r = GenericMessagePopup(env_cfg[langue], confir1[langue], cmdOui[langue][1], cmdOui[langue][0], "", nullptr, 0,
                                0, VAL_GENERIC_POPUP_BTN1, VAL_GENERIC_POPUP_BTN1, VAL_GENERIC_POPUP_BTN2);
    if (r == VAL_GENERIC_POPUP_BTN1 && InitConnexion()) {
        int e = LitConfig(path);
        if (e == CFG_ERR_OUVERTURE) MessagePopup(erreur[langue], fich_pbopen[langue]);
        if (e == CFG_ERR_FORMAT) MessagePopup(erreur[langue], fich_format[langue]);
        if (e == CFG_ERR_GENERATEUR && Pcom) MessagePopup(erreur[langue], gen_muet[langue]);
        const std::string nom = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
        Statut(e == CFG_OK, "CH1 + CH2", nom.c_str());
    }
    MemoFichier(path);
}

// ---------------------------------------------------------------- menu and the store panels

void GestionTransfert(int menuBar, int menuItem, void*, int panel) {
    SetWaitCursor(1);
    if (!InitConnexion()) {
        SetWaitCursor(0);
        return;
    }
    switch (menuItem) {
    case barre::ITEM_ENVOIARB:
        TradEnvArb();
        PrepareEnvarb(Panel[panneau::ENVARB]);
        InstallPopup(Panel[panneau::ENVARB]);
        break;
    case barre::ITEM_LECARB:
        TradLecArb();
        InstallPopup(Panel[panneau::LECARB]);
        LibereNomARB();
        if (rq7310_ArbName(NomARB) < 0 && rq7310_transferError(driverStatus)) {
            FermeLecture();
            if (Pcom) MessagePopup(erreur[langue], gen_muet[langue]);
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

// The limits of the channel the store will play on (both: the lower; store only: CH1's).
int CanalLimite(int panel) {
    int jouer = 0;
    GetCtrlVal(panel, envarb::CANAL, &jouer);
    return jouer == 1 || jouer == 2 ? 1 : 0;
}

void MontreLimiteAmplitude(int panel) {
    char t[256];
    std::snprintf(t, sizeof t, envarb_emf[langue], MaxAmp[CanalLimite(panel)]);
    SetCtrlAttribute(panel, envarb::AMPL, ATTR_LABEL_TEXT, t);
}

// Frequency, amplitude and offset read and checked for the channel chosen; false when one is refused.
bool LitEnvoi(int panel, double* freq, double* ampl, double* offset) {
    const int c = CanalLimite(panel);
    const char* cible = c ? "CH2" : "CH1";
    GetCtrlVal(panel, envarb::AMPL, ampl);
    if (!LitChamp(panel, envarb::FREQ, {saisie::Grandeur::Frequence, cible, 1e-6, FreqMax, "Hz", 0, NomModele()}, freq))
        return false;
    if (!LitChamp(panel, envarb::OFFSET, {saisie::Grandeur::Tension, cible, -MaxDC2[c], MaxDC2[c], "V"}, offset))
        return false;
    return LitChamp(
        panel, envarb::AMPL,
        {saisie::Grandeur::Tension, cible, MinAmp[0], CouplageAmplitude(c, FORME_ARB, MaxAmp[c], *offset), "V"}, ampl);
}

void Progres(int panel, int etape) {
    if (auto* b = qobject_cast<QProgressBar*>(GetCtrlWidget(panel, envarb::PROGRES))) {
        b->setVisible(etape >= 0);
        b->setValue(std::max(etape, 0));
    }
    ProcessSystemEvents();   // Cancel may be pressed between the steps
}

// Sends the editor's waveform to the store chosen, reads it back when asked, then plays it on the
// channel(s) chosen with its frequency, amplitude and offset. The dialog stays open (what was typed
// kept) when something fails or is cancelled.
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
    int st = rq7310_ArbStores(numero, nomStock.c_str(), freq, ampl, offset);
    Progres(panel, 1);
    // Read back: a store that differs from what was sent counts as a failed send.
    EcartStock ecart;
    const int verif =
        st >= 0 && !envoiAnnule && VerificationActive() ? VerifieStock(numero, tabTrace, &ecart) : VERIF_OK;
    if (verif < 0) st = verif;
    Progres(panel, 2);
    char cible[64];
    std::snprintf(cible, sizeof cible, stat_stock[langue], numero);
    std::string quoi = nomStock.empty() ? "ARB" : nomStock;
    if (st >= 0 && verif == VERIF_OK && !envoiAnnule && jouer >= 0 && jouer <= 2) {
        for (int ch = 0; ch < 2 && st >= 0; ++ch) {
            if (jouer != 2 && jouer != ch) continue;
            st = rq7310_ArbSelect(ch, numero + 49);
            if (st >= 0) st = rq7310_MainFreq(ch, freq);
            if (st >= 0) st = rq7310_MainOffset(ch, FORME_ARB, offset);
            if (st >= 0) st = rq7310_MainAmplitude(ch, FORME_ARB, ampl);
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
    if (rq7310_transferError(st) && Pcom) MessagePopup(erreur[langue], gen_muet[langue]);
    if (verif == VERIF_ECART) {
        char texte[512];
        std::snprintf(texte, sizeof texte, verif_ecart[langue], numero, ecart.nombre, ecart.premier, ecart.envoye,
                      ecart.relu);
        MessagePopup(erreur[langue], texte);
    }
    // Lost or cancelled: the dialog stays, with what was typed.
    if (!rq7310_transferError(st) && !envoiAnnule) RemovePopup(0);
}

}   // namespace

void PrepareEnvarb(int panel) {
    MontreLimiteAmplitude(panel);
    Progres(panel, -1);
}

int TraitEnvarb(int panel, int control, int event, void*, int, int) {
    // Frequency, amplitude and offset are also those of the measuring cursors' read-outs.
    if (control == envarb::FREQ || control == envarb::AMPL || control == envarb::OFFSET) {
        if (event == EVENT_COMMIT) {
            double f = 0, a = 0, o = 0;
            LitEnvoi(panel, &f, &a, &o);
            MajBandeauSelection();
        }
        return 0;
    }
    if (event != EVENT_COMMIT) return 0;
    if (control == envarb::OK) {
        EnvoiStock(panel);
    } else if (control == envarb::CANAL) {
        MontreLimiteAmplitude(panel);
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
    if (!ConfirmePerte()) return 0;
    SetWaitCursor(1);
    std::vector<double> avant(tabTrace, tabTrace + NB_POINTS);
    DebutModif(etape_lecture);
    int st = rq7310_ArbRecall(n);
    if (st < 0) {
        std::copy(avant.begin(), avant.end(), tabTrace);
        FinModif();
        SetWaitCursor(0);
        // A lost link has been reported; a silent one is not a missing file.
        if (rq7310_transferError(st) && Pcom)
            MessagePopup(erreur[langue], gen_muet[langue]);
        else if (!rq7310_transferError(st)) {
            char texte[256];
            std::snprintf(texte, sizeof texte, stock_sans_forme[langue], n);
            MessagePopup(erreur[langue], texte);
        }
        FermeLecture();
        return 0;
    }
    FinModif();
    MinMax(tabTrace);
    std::string titre = std::string(TITRE_APPLI) + " - ARB" + std::to_string(n);
    SetPanelAttribute(Panel[panneau::PRINC], ATTR_TITLE, titre.c_str());
    MarqueEnregistre();
    SetWaitCursor(0);
    FermeLecture();
    return 0;
}
