// Help menu (help document, About box) and the About box's links.
#include "shell/aide.h"

#include <cstdio>

#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/shell_priv.h"

namespace {
// Opens the user guide in the current language and fills, shows and closes the About box.
// GestionAide answers the menu: it either launches the guide or writes the date and link texts
// into the box, centres it and installs it as a popup. From then on Presentation receives the
// clicks on the box, opening a link or removing the popup. Texts and paths follow the global
// langue.
constexpr int kCouleurLienVisite = 0x800080;
constexpr const char* kCodesLangue[NB_LANGUES] = {"fr", "gb", "de", "es", "it"};
constexpr const char* kMois[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string AdresseSupport() {
    return std::string(ZEMPRA_URL_SUPPORT) + (langue == 0 ? ZEMPRA_SUPPORT_LANG_FR : ZEMPRA_SUPPORT_LANG_EN);
}

// The colour is drawn by ProcessDrawEvents before the browser starts; otherwise it would show only
// after the two-second wait, which holds up the caller.
void OuvreLien(int panel, int control, const std::string& url) {
    SetCtrlAttribute(panel, control, ATTR_TEXT_COLOR, kCouleurLienVisite);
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
    // With l = 100, w = 800 and wa = 300 the box starts at 100 + 250 = 350. A box wider than the
    // window overhangs it equally on both sides.
    SetPanelAttribute(Panel[panneau::APROPOS], ATTR_LEFT, l + (w - wa) / 2);
    SetPanelAttribute(Panel[panneau::APROPOS], ATTR_TOP, t + (h - ha) / 2);
}
}   // namespace

std::string CheminAide(int lang) {
    // An index outside the table falls back to 1, the "gb" guide, so kCodesLangue is never read
    // out of bounds.
    if (lang < 0 || lang >= NB_LANGUES) lang = 1;
    return CheminAppli(std::string("help\\ZEMPRA_") + kCodesLangue[lang] + ".pdf");
}

// Day 7 of month 3 begins "07 Mar" in language 1 and "07-03" in the others. A month outside 1 to
// 12 is named "Jan" in language 1, but printed as the number it is elsewhere.
std::string DateApropos(int jour, int mois, int annee, int lang) {
    char buf[64];
    if (lang == 1)
        std::snprintf(buf, sizeof buf, "%02i %s %i", jour, kMois[(mois >= 1 && mois <= 12) ? mois - 1 : 0], annee);
    else
        std::snprintf(buf, sizeof buf, "%02i-%02i-%i", jour, mois, annee);
    return buf;
}

void LiensApropos() {
    SetCtrlVal(Panel[panneau::APROPOS], apropos::LIEN_SITE, ZEMPRA_URL_SITE);
    SetCtrlVal(Panel[panneau::APROPOS], apropos::LIEN_SUPPORT, AdresseSupport().c_str());
}

void GestionAide(int menuBar, int menuItem, void* callbackData, int panel) {
    if (menuItem == barre::ITEM_SOMMAIRE) {
        // No viewer for PDF files: say where the guide is, so that it can be opened by hand.
        const std::string guide = CheminAide(langue);
        if (OpenDocumentInDefaultViewer(guide.c_str(), 0) < 0)
            MessagePopup(toolb_aide[langue], (std::string(aide_sans_lecteur[langue]) + "\n" + guide).c_str());
    } else if (menuItem == barre::ITEM_APROPOS) {
        int mois = 0, jour = 0, annee = 0;
        // GetFileDate gives the month first, DateApropos takes the day first.
        GetFileDate(CheminExecutable().c_str(), &mois, &jour, &annee);
        SetCtrlVal(Panel[panneau::APROPOS], apropos::DATE, DateApropos(jour, mois, annee, langue).c_str());
        LiensApropos();
        SetCtrlAttribute(Panel[panneau::APROPOS], apropos::DATE, ATTR_VISIBLE, 1);
        SetCtrlAttribute(Panel[panneau::APROPOS], apropos::ATTENTE, ATTR_VISIBLE, 0);
        CentreSurFenetre();
        InstallPopup(Panel[panneau::APROPOS]);
        // Stays in force until OK in Presentation sets the cursor back with -1.
        SetMouseCursor(VAL_POINTING_FINGER_CURSOR);
    }
}

int Presentation(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    if (event != EVENT_LEFT_CLICK) return 0;
    switch (control) {
    case apropos::LIEN_SITE: OuvreLien(panel, control, ZEMPRA_URL_SITE); break;
    case apropos::LIEN_SUPPORT: OuvreLien(panel, control, AdresseSupport()); break;
    case apropos::OK:
        RemovePopup(0);
        SetMouseCursor(-1);
        break;
    default: break;
    }
    return 0;
}
