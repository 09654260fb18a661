// Pictures of the help guides: the main window and each panel, in each language, as the program
// shows them with a simulated RQ7320 connected. Run offscreen at build time, so the guides show the
// layouts and texts of the build they come with.
// Usage: zempra-shots <output directory>
// Writes <output directory>/<code>/<name>.png (codes as the guides: fr gb de es it).
// Picture resolution: the screen's device pixel ratio (offscreen.json), kept as the PNG's dots per inch.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

#include <cmath>
#include <cstdio>

#include "app/aide.h"
#include "app/callbacks.h"
#include "app/main.h"
#include "app/option.h"
#include "driver/rq7310.h"
#include "editor/edition.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/workspace.h"
#include "simulator/visa_backend.h"

namespace {

// The generator the screenshots show: the workspace's current one.
Generateur& G() { return workspace().generateur(); }

constexpr const char* kCodes[NB_LANGUES] = {"fr", "gb", "de", "es", "it"};

// Nobody answers: a message is printed, a question gets its Enter answer, dialogs are cancelled.
struct SansUtilisateur : UiSeam {
    void message(const std::string& title, const std::string& text) override {
        std::fprintf(stderr, "zempra-shots: message \"%s\": %s\n", title.c_str(), text.c_str());
    }
    int question(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&,
                 int enterButton, int) override {
        return enterButton;
    }
    int fileSelect(const std::string&, const std::string&, const std::string&, const std::string&, int,
                   std::string*) override {
        return VAL_NO_FILE_SELECTED;
    }
    bool printDialog(int*, int*, std::string*) override { return false; }
    bool openDocument(const std::string&) override { return true; }
    bool openUrl(const std::string&) override { return true; }
};

// A waveform worth looking at: a sine burst swelling and fading, a ramp, then a staircase.
void Forme() {
    for (int i = 0; i < NB_POINTS; ++i) {
        const double t = double(i) / NB_POINTS;
        double v;
        if (t < 0.5)
            v = 7000 * std::sin(2 * M_PI * 8 * t / 0.5) * std::sin(M_PI * t / 0.5);
        else if (t < 0.7)
            v = -5000 + 10000 * (t - 0.5) / 0.2;
        else
            v = 4000 - 2000 * std::floor((t - 0.7) / 0.06);
        Trace()[i] = std::round(v);
    }
    MinMax(Trace());
}

bool Ecrit(int panel, const QString& chemin) {
    ProcessDrawEvents();
    QWidget* w = GetPanelWidget(panel);
    if (!w) return false;
    QImage image = w->window()->grab().toImage();
    const double ratio = image.devicePixelRatio();
    image.setDevicePixelRatio(1);
    image.setDotsPerMeterX(int(std::lround(96 * ratio / 0.0254)));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    return image.save(chemin, "PNG");
}

struct Vue {
    const char* nom;
    int item;   // menu item that opens it
    int panneau;
    int fermer;   // control that closes it
};

}   // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    qputenv("ZEMPRA_VISA_SIM", "RQ7320");
    sim::registerVisaBackend();
    RegisterAppCallbacks();
    InitUserInterface(&argc, argv);
    SansUtilisateur seam;
    SetUiSeam(&seam);
    SetDelayScale(0);

    // Settings in a scratch folder: a first start, in English.
    QTemporaryDir reglages;
    directory = GetProjectDirectory();
    dossierReglages = reglages.path().toStdString();
    repIni = CheminReglages("zempra.ini");
    const std::string uir = directory + "/zempra.uir";
    Panel[panneau::APROPOS] = LoadPanel(0, uir.c_str(), panneau::APROPOS);
    if (Panel[panneau::APROPOS] < 0) {
        std::fprintf(stderr, "zempra-shots: %s not found\n", uir.c_str());
        return 1;
    }
    SetCtrlVal(Panel[panneau::APROPOS], apropos::TITRE, TITRE_APPLI);
    ChargeConfig();
    LiensApropos();
    DisplayPanel(Panel[panneau::PRINC]);
    SetPanelSize(Panel[panneau::PRINC], 540, 720);
    Sortir(Panel[panneau::PRINC], EVENT_PANEL_SIZE, nullptr, 0, 0);
    Forme();
    if (!InitConnexion(G())) {
        std::fprintf(stderr, "zempra-shots: the simulated generator did not answer\n");
        return 1;
    }
    AfficheCom(G());

    const Vue vues[] = {
        {"param", barre::ITEM_PARAM, panneau::PARAM, param::QUITTER},
        {"arb", barre::ITEM_ARB, panneau::ARB, arb::QUITTER},
        {"mod", barre::ITEM_MOD, panneau::MOD, mod::QUITTER},
        {"sweep", barre::ITEM_SWEEP, panneau::SWEEP, sweep::QUITTER},
        {"burst", barre::ITEM_BURST, panneau::BURST, burst::QUITTER},
        {"math", barre::ITEM_MATH, panneau::MATH, math::QUITTER},
        {"tableau", barre::ITEM_TABLEAU, panneau::TABLEAU, tableau::QUITTER},
        {"envarb", barre::ITEM_ENVOIARB, panneau::ENVARB, envarb::QUITTER},
        {"lecarb", barre::ITEM_LECARB, panneau::LECARB, lecarb::QUITTER},
        {"formule", barre::ITEM_FORMULE, panneau::FORMULE, formule::QUITTER},
        {"connexion", barre::ITEM_CONNEXION, panneau::CONNEXION, connexion::QUITTER},
        {"apropos", barre::ITEM_APROPOS, panneau::APROPOS, apropos::OK},
    };
    int erreurs = 0;
    for (int l = 0; l < NB_LANGUES; ++l) {
        GestionOptions(menu, barre::ITEM_FRANCAIS + l, nullptr, Panel[panneau::PRINC]);
        const QDir dossier(QString::fromLocal8Bit(argv[1]) + "/" + kCodes[l]);
        QDir().mkpath(dossier.path());
        if (!Ecrit(Panel[panneau::PRINC], dossier.filePath("principale.png"))) ++erreurs;
        for (const Vue& v : vues) {
            RunMenuItem(menu, v.item);
            if (GetTopPopup() != Panel[v.panneau] ||
                !Ecrit(Panel[v.panneau], dossier.filePath(QString(v.nom) + ".png"))) {
                std::fprintf(stderr, "zempra-shots: %s/%s not shown\n", kCodes[l], v.nom);
                ++erreurs;
            }
            UserClickCtrl(Panel[v.panneau], v.fermer);
            if (GetPopupDepth() > 0) RemovePopup(1);
        }
    }
    CloseConnexion(G());
    FermeAppli();
    SetUiSeam(nullptr);
    return erreurs ? 1 : 0;
}
