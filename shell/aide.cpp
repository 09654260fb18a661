// Help menu (help document, About box) and the About box's links.
#include "shell/aide.h"

#include <cstdio>

#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/shell_priv.h"

namespace {
constexpr int kItemSommaire = 43;
constexpr int kItemApropos = 45;
constexpr int kCouleurLienVisite = 0x800080;
constexpr const char* kCodesLangue[NB_LANGUES] = {"fr", "gb", "de", "es", "it"};
constexpr const char* kMois[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string AdresseSupport()
{
    return std::string(ZEMPRA_URL_SUPPORT) + (langue == 0 ? ZEMPRA_SUPPORT_LANG_FR : ZEMPRA_SUPPORT_LANG_EN);
}

void OuvreLien(int panel, int control, const std::string& url)
{
    SetCtrlAttribute(panel, control, ATTR_TEXT_COLOR, kCouleurLienVisite);
    ProcessDrawEvents();
    InetLaunchDefaultWebBrowser(url.c_str());
    Delay(2.0);
}

// Places the About box over the middle of the main window.
void CentreSurFenetre()
{
    int l = 0, t = 0, w = 0, h = 0, w8 = 0, h8 = 0;
    GetPanelAttribute(Panel[9], ATTR_LEFT, &l);
    GetPanelAttribute(Panel[9], ATTR_TOP, &t);
    GetPanelAttribute(Panel[9], ATTR_WIDTH, &w);
    GetPanelAttribute(Panel[9], ATTR_HEIGHT, &h);
    GetPanelAttribute(Panel[8], ATTR_WIDTH, &w8);
    GetPanelAttribute(Panel[8], ATTR_HEIGHT, &h8);
    SetPanelAttribute(Panel[8], ATTR_LEFT, l + (w - w8) / 2);
    SetPanelAttribute(Panel[8], ATTR_TOP, t + (h - h8) / 2);
}
}  // namespace

std::string CheminAide(int lang)
{
    if (lang < 0 || lang >= NB_LANGUES) lang = 1;
    return CheminAppli(std::string("help\\ZEMPRA_") + kCodesLangue[lang] + ".pdf");
}

std::string DateApropos(int jour, int mois, int annee, int lang)
{
    char buf[64];
    if (lang == 1)
        std::snprintf(buf, sizeof buf, "%02i %s %i", jour, kMois[(mois >= 1 && mois <= 12) ? mois - 1 : 0], annee);
    else
        std::snprintf(buf, sizeof buf, "%02i-%02i-%i", jour, mois, annee);
    return buf;
}

void LiensApropos()
{
    SetCtrlVal(Panel[8], 5, ZEMPRA_URL_SITE);
    SetCtrlVal(Panel[8], 6, AdresseSupport().c_str());
}

void GestionAide(int menuBar, int menuItem, void* callbackData, int panel)
{
    if (menuItem == kItemSommaire) {
        OpenDocumentInDefaultViewer(CheminAide(langue).c_str(), 0);
    } else if (menuItem == kItemApropos) {
        int mois = 0, jour = 0, annee = 0;
        GetFileDate(CheminExecutable().c_str(), &mois, &jour, &annee);
        SetCtrlVal(Panel[8], 9, DateApropos(jour, mois, annee, langue).c_str());
        LiensApropos();
        SetCtrlAttribute(Panel[8], 9, ATTR_VISIBLE, 1);
        SetCtrlAttribute(Panel[8], 3, ATTR_VISIBLE, 0);
        CentreSurFenetre();
        InstallPopup(Panel[8]);
        SetMouseCursor(VAL_POINTING_FINGER_CURSOR);
    }
}

int Presentation(int panel, int control, int event, void* callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_LEFT_CLICK) return 0;
    switch (control) {
    case 5:
        OuvreLien(panel, control, ZEMPRA_URL_SITE);
        break;
    case 6:
        OuvreLien(panel, control, AdresseSupport());
        break;
    case 8:
        RemovePopup(0);
        SetMouseCursor(-1);
        break;
    default:
        break;
    }
    return 0;
}
