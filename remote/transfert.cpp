// Generator menu transfer items: store transfers and configuration files.
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "driver/rq7310.h"
#include "editor/edition.h"
#include "editor/historique.h"
#include "files/fichier.h"
#include "langue/catalogue.h"
#include "langue/langue.h"
#include "platform/ui/userint.h"
#include "remote/transfert.h"
#include "shell/main.h"

char* NomARB[10] = {};

namespace {


// The texts belong to the driver: releasing the names only forgets them.
void LibereNomARB()
{
    for (char*& n : NomARB) n = nullptr;
}

void FermeLecture()
{
    LibereNomARB();
    RemovePopup(0);
}

// ---- .cfg fields: fixed-point reals, independent of the locale

std::string Reel(double v)
{
    char b[64];
    auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 12);
    return r.ec == std::errc() ? std::string(b, r.ptr) : std::string("0");
}

std::string Ligne(std::initializer_list<std::string> champs)
{
    std::string l;
    for (const auto& c : champs) {
        if (!l.empty()) l += ';';
        l += c;
    }
    return l + "\r\n";
}

std::string I(int v) { return std::to_string(v); }

// Splits a line into exactly `types.size()` fields ('i' integer, 'f' real); false when it does not match.
bool Analyse(const QByteArray& ligne, const char* types, std::vector<double>* v)
{
    QByteArray t = ligne.trimmed();
    QList<QByteArray> champs = t.split(';');
    const size_t n = std::strlen(types);
    if (size_t(champs.size()) != n) return false;
    v->clear();
    for (size_t i = 0; i < n; ++i) {
        QByteArray c = champs[i].trimmed();
        const char* d = c.constData();
        const char* f = d + c.size();
        if (d != f && *d == '+') ++d;
        if (types[i] == 'i') {
            int x = 0;
            auto r = std::from_chars(d, f, x);
            if (r.ec != std::errc() || r.ptr != f) return false;
            v->push_back(x);
        } else {
            double x = 0;
            auto r = std::from_chars(d, f, x);
            if (r.ec != std::errc() || r.ptr != f) return false;
            v->push_back(x);
        }
    }
    return true;
}

void EnregistreConfig()
{
    char path[1024] = "";
    if (FileSelectPopup("", "*.cfg", "*.cfg", toolb_enregist[langue], VAL_SAVE_BUTTON, 0, 1, 1, 1, path) ==
        VAL_NO_FILE_SELECTED)
        return;
    if (!EcritConfig(ForceExtension(path, ".cfg"))) MessagePopup(erreur[langue], fich_pbopen[langue]);
}

}  // namespace

// ---------------------------------------------------------------- .cfg

bool EcritConfig(const std::string& path)
{
    QSaveFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::WriteOnly)) return false;
    std::string texte;
    for (int ch = 0; ch < 2; ++ch) {
        int forme = 0, unite = 3, sortie = 0;
        double freq = 0, ampl = 0, offset = 0, phase = 0, sym = 0;
        rq7310_Setup(ch, &forme, &freq, &unite, &ampl, &offset, &phase, &sym, &sortie);
        // value x 10^(3u - 9): divide for the sub-hertz units so that exact values stay exact
        static const double echelle[6] = {1, 1e6, 1e3, 1, 1e3, 1e6};
        if (unite >= 1 && unite <= 5) freq = unite < 3 ? freq / echelle[unite] : freq * echelle[unite];
        texte += Ligne({I(forme), Reel(freq), Reel(ampl), Reel(offset), Reel(phase), Reel(sym), I(sortie)});

        int type = 0, fme = 0, source = 0;
        double prof = 0, fmod = 0, dev = 0;
        rq7310_getModulation(ch, &type, &prof, &fmod, &dev, &fme, &source);
        texte += Ligne({I(type), Reel(prof), Reel(fmod), Reel(dev), I(fme), I(source)});

        int etat = 0, src = 0, trig = 0, loi = 0, dir = 0;
        double debut = 0, fin = 0, duree = 0;
        rq7310_getSweep(ch, &etat, &debut, &fin, &duree, &src, &trig, &loi, &dir);
        texte += Ligne({I(etat), Reel(debut), Reel(fin), Reel(duree), I(src), I(trig), I(loi), I(dir)});

        int bEtat = 0, mode = 0, pol = 0, front = 0, cycles = 0;
        double periode = 0, phaseDep = 0;
        rq7310_getBurst(ch, &bEtat, &mode, &periode, &phaseDep, &pol, &front, &cycles);
        texte += Ligne({I(bEtat), I(mode), Reel(periode), Reel(phaseDep), I(pol), I(front), I(cycles)});
    }
    if (f.write(texte.data(), qint64(texte.size())) != qint64(texte.size())) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

int LitConfig(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return CFG_ERR_OUVERTURE;
    std::vector<double> v;
    for (int ch = 0; ch < 2; ++ch) {
        if (!Analyse(f.readLine(), "ifffffi", &v)) return CFG_ERR_FORMAT;
        rq7310_SendSetup(ch, int(v[0]), v[1], v[2], v[3], v[4], v[5], int(v[6]));
        if (!Analyse(f.readLine(), "ifffii", &v)) return CFG_ERR_FORMAT;
        if (int(v[0]) != 0) rq7310_setModulation(ch, int(v[0]), v[1], v[2], v[3], int(v[4]), int(v[5]));
        if (!Analyse(f.readLine(), "ifffiiii", &v)) return CFG_ERR_FORMAT;
        if (int(v[0]) != 0) rq7310_setSweep(ch, v[1], v[2], v[3], int(v[4]), int(v[5]), int(v[6]), int(v[7]));
        if (!Analyse(f.readLine(), "iiffiii", &v)) return CFG_ERR_FORMAT;
        if (int(v[0]) != 0) rq7310_setBurst(ch, int(v[1]), v[2], v[3], int(v[4]), int(v[5]), int(v[6]));
        Delay(0.5);
    }
    return CFG_OK;
}

void EnvoiConfig(const std::string& path)
{
    int r = GenericMessagePopup(lect_cfg[langue], confir1[langue], cmdOui[langue][1], cmdOui[langue][0], "",
                                nullptr, 0, 0, VAL_GENERIC_POPUP_BTN1, VAL_GENERIC_POPUP_BTN1,
                                VAL_GENERIC_POPUP_BTN2);
    if (r == VAL_GENERIC_POPUP_BTN1 && InitConnexion()) {
        int e = LitConfig(path);
        if (e == CFG_ERR_OUVERTURE) MessagePopup(erreur[langue], fich_pbopen[langue]);
        if (e == CFG_ERR_FORMAT) MessagePopup(erreur[langue], fich_format[langue]);
    }
    MemoFichier(path);
}

// ---------------------------------------------------------------- menu and the store panels

void GestionTransfert(int menuBar, int menuItem, void*, int panel)
{
    SetWaitCursor(1);
    if (!InitConnexion()) {
        SetWaitCursor(0);
        return;
    }
    switch (menuItem) {
    case barre::ITEM_ENVOIARB:
        TradEnvArb();
        InstallPopup(Panel[panneau::ENVARB]);
        break;
    case barre::ITEM_LECARB:
        TradLecArb();
        InstallPopup(Panel[panneau::LECARB]);
        LibereNomARB();
        rq7310_ArbName(NomARB);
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
ZEMPRA_MENU_CALLBACK(GestionTransfert);

int TraitEnvarb(int panel, int control, int event, void*, int, int)
{
    if (event != EVENT_COMMIT) return 0;
    if (control == envarb::OK) {
        SetWaitCursor(1);
        double freq = 0, ampl = 0, offset = 0;
        int numero = 0;
        std::string nomStock;
        GetCtrlVal(panel, envarb::FREQ, &freq);
        GetCtrlVal(panel, envarb::AMPL, &ampl);
        GetCtrlVal(panel, envarb::OFFSET, &offset);
        GetCtrlVal(panel, envarb::NUMERO, &numero);
        GetCtrlVal(panel, envarb::NOM, &nomStock);
        if (nomStock.size() > 63) nomStock.resize(63);
        rq7310_ArbStores(numero, nomStock.c_str(), freq, ampl, offset);
        SetWaitCursor(0);
        RemovePopup(0);
    } else if (control == envarb::QUITTER) {
        RemovePopup(0);
    }
    return 0;
}
ZEMPRA_CTRL_CALLBACK(TraitEnvarb);

int TraitLecarb(int panel, int control, int event, void*, int, int)
{
    if (event != EVENT_COMMIT) return 0;
    if (control == lecarb::QUITTER) {
        FermeLecture();
        return 0;
    }
    if (control != lecarb::OK) return 0;
    int n = 0;
    GetCtrlVal(panel, lecarb::NUMERO, &n);
    // a store the list did not report counts as empty
    if (n < 1 || n > 10 || !NomARB[n - 1] || std::strstr(NomARB[n - 1], "EMPTY")) {
        MessagePopup(erreur[langue], fich_inexist[langue]);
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
        MessagePopup(erreur[langue], fich_inexist[langue]);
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
ZEMPRA_CTRL_CALLBACK(TraitLecarb);
