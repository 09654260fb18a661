// Help menu (help document, About box) and the About box's links.
#include "app/aide.h"

#include <cstdio>

#include "app/main.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"

namespace {
// Opens the guide in the interface language, and fills, places and shows the About box.
// GestionAide reads the shared langue and hands it to small builders that turn a language index
// into an address, a path or a text. Once the box is up, its clicks arrive in Presentation, which
// opens a link or closes the box. The main window and the box must be loaded into Panel
// beforehand.
constexpr int kCouleurLienVisite = 0x800080;
constexpr const char* kCodesLangue[NB_LANGUES] = {"fr", "gb", "de", "es", "it"};
constexpr const char* kMois[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The support page in the interface language (ISO 639-1 codes, not the help files' "gb").
constexpr const char* kLangSupport[NB_LANGUES] = {"fr", "en", "de", "es", "it"};

// The libraries the programs link, with their licences (SPDX names), as the About box lists them.
constexpr const char* kBibliotheques =
    "Qt 6 (LGPL-3.0), QCustomPlot (GPL-3.0+), muParser (MIT), FFTW 3 (GPL-2.0+), libsndfile (LGPL-2.1+), "
    "matio (BSD-2-Clause), libusb (LGPL-2.1+), libtirpc (BSD-3-Clause), Avahi (LGPL-2.1+)";

void OuvreLien(int panel, int control, const std::string& url) {
    SetCtrlAttribute(panel, control, ATTR_TEXT_COLOR, kCouleurLienVisite);
    // Paints the new colour at once, because the handler does not return until the browser launch
    // and the two-second delay are over.
    ProcessDrawEvents();
    InetLaunchDefaultWebBrowser(url.c_str());
    Delay(2.0);
}

// Places the About box over the middle of the main window.
void CentreSurFenetre() {
    int l = 0, t = 0, w = 0, h = 0, wa = 0, ha = 0;
    GetPanelAttribute(Panel[panneau::PRINC], ATTR_LEFT, &l);
    GetPanelAttribute(Panel[panneau::PRINC], ATTR_TOP, &t);
    GetPanelAttribute(Panel[panneau::PRINC], ATTR_WIDTH, &w);
    GetPanelAttribute(Panel[panneau::PRINC], ATTR_HEIGHT, &h);
    GetPanelAttribute(Panel[panneau::APROPOS], ATTR_WIDTH, &wa);
    GetPanelAttribute(Panel[panneau::APROPOS], ATTR_HEIGHT, &ha);
    // Half the width difference goes on each side: a window 1000 wide at left 100 and a box 400
    // wide give 100 + 300 = 400. A box wider than the window gets a negative offset and overhangs
    // both sides.
    SetPanelAttribute(Panel[panneau::APROPOS], ATTR_LEFT, l + (w - wa) / 2);
    SetPanelAttribute(Panel[panneau::APROPOS], ATTR_TOP, t + (h - ha) / 2);
}
}   // namespace

std::string AdresseSupport(int lang) {
    // An index outside the table falls back to 1, English, so -1 yields the address ending in
    // "en".
    if (lang < 0 || lang >= NB_LANGUES) lang = 1;
    return std::string(ZEMPRA_URL_SUPPORT) + kLangSupport[lang];
}

std::string TexteDroits(int annee, int lang) {
    if (lang < 0 || lang >= NB_LANGUES) lang = 1;
    char buf[640];
    std::snprintf(buf, sizeof buf, "ZEMPRA: Copyright \xC2\xA9 %i RQ Instruments\n%s %s", annee,
                  apropos_bibliotheques[lang], kBibliotheques);
    return buf;
}

std::string CheminAide(int lang) {
    if (lang < 0 || lang >= NB_LANGUES) lang = 1;
    return CheminAppli(std::string("help\\ZEMPRA_") + kCodesLangue[lang] + ".pdf");
}

std::string DateApropos(int jour, int mois, int annee, int lang) {
    char buf[64];
    // Day 5, month 3, year 2000 becomes "05 Mar 2000" in English and "05-03-2000" otherwise. In
    // English, a month outside 1 to 12 takes the first name rather than reading outside the table.
    if (lang == 1)
        std::snprintf(buf, sizeof buf, "%02i %s %i", jour, kMois[(mois >= 1 && mois <= 12) ? mois - 1 : 0], annee);
    else
        std::snprintf(buf, sizeof buf, "%02i-%02i-%i", jour, mois, annee);
    return buf;
}

void LiensApropos() {
    SetCtrlVal(Panel[panneau::APROPOS], apropos::LIEN_SITE, ZEMPRA_URL_SITE);
    SetCtrlVal(Panel[panneau::APROPOS], apropos::LIEN_SUPPORT, AdresseSupport(langue).c_str());
}

void GestionAide(int menuBar, int menuItem, void* callbackData, int panel) {
    if (menuItem == barre::ITEM_SOMMAIRE) {
        // No viewer for PDF files: say where the guide is, so that it can be opened by hand.
        const std::string guide = CheminAide(langue);
        if (OpenDocumentInDefaultViewer(guide.c_str(), 0) < 0)
            MessagePopup(toolb_aide[langue], (std::string(aide_sans_lecteur[langue]) + "\n" + guide).c_str());
    } else if (menuItem == barre::ITEM_APROPOS) {
        int mois = 0, jour = 0, annee = 0;
        // GetFileDate fills the month before the day, while DateApropos takes the day first.
        GetFileDate(CheminExecutable().c_str(), &mois, &jour, &annee);
        SetCtrlVal(Panel[panneau::APROPOS], apropos::DATE, DateApropos(jour, mois, annee, langue).c_str());
        SetCtrlVal(Panel[panneau::APROPOS], apropos::DROITS, TexteDroits(annee, langue).c_str());
        LiensApropos();
        // ZempraMain shows this same panel at start-up with the date hidden, so both visibilities
        // are set here.
        SetCtrlAttribute(Panel[panneau::APROPOS], apropos::DATE, ATTR_VISIBLE, 1);
        SetCtrlAttribute(Panel[panneau::APROPOS], apropos::ATTENTE, ATTR_VISIBLE, 0);
        CentreSurFenetre();
        InstallPopup(Panel[panneau::APROPOS]);
        // The finger cursor stays until the OK case in Presentation resets it with -1.
        SetMouseCursor(VAL_POINTING_FINGER_CURSOR);
    }
}

int Presentation(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    if (event != EVENT_LEFT_CLICK) return 0;
    switch (control) {
    case apropos::LIEN_SITE: OuvreLien(panel, control, ZEMPRA_URL_SITE); break;
    case apropos::LIEN_SUPPORT: OuvreLien(panel, control, AdresseSupport(langue)); break;
    case apropos::OK:
        RemovePopup(0);
        SetMouseCursor(-1);
        break;
    default: break;
    }
    return 0;
}
