// The one table of the application's callbacks, by the names the layouts use.
#include "app/callbacks.h"

#include "app/aide.h"
#include "app/connexion.h"
#include "app/main.h"
#include "app/option.h"
#include "editor/edition.h"
#include "files/documents.h"
#include "files/fichier.h"
#include "platform/ui/userint.h"
#include "remote/comparaison.h"
#include "remote/lecture.h"
#include "remote/transfert.h"
#include "shell/main.h"
#include "signal/lecture.h"
#include "signal/signal.h"

namespace {

// Binds callback names to functions through three constant tables, one for each callback
// signature. RegisterAppCallbacks walks the tables and hands each pair to the registration call
// for its kind. A new callback of these kinds needs a row in the table that matches its signature.
template <class Fn>
struct Named {
    const char* name;
    Fn fn;
};
// The # operator turns the function's identifier into its registered name, so renaming a function
// also changes the name the layouts must use.
#define ZEMPRA_NAMED(fn) \
    { #fn, fn }

const Named<PanelCallbackPtr> kPanelCallbacks[] = {
    ZEMPRA_NAMED(Sortir),
};

const Named<CtrlCallbackPtr> kCtrlCallbacks[] = {
    ZEMPRA_NAMED(TraitParam),     ZEMPRA_NAMED(TraitMod),         ZEMPRA_NAMED(TraitSweep),
    ZEMPRA_NAMED(TraitBurst),     ZEMPRA_NAMED(TraitARB),         ZEMPRA_NAMED(TraitGraph),
    ZEMPRA_NAMED(TimerTrace),     ZEMPRA_NAMED(TraitModifCourbe), ZEMPRA_NAMED(TraitMath),
    ZEMPRA_NAMED(TraitTableau),   ZEMPRA_NAMED(TraitTabNew),      ZEMPRA_NAMED(TraitSelec),
    ZEMPRA_NAMED(TraitEnvarb),    ZEMPRA_NAMED(TraitLecarb),      ZEMPRA_NAMED(Presentation),
    ZEMPRA_NAMED(TraitConnexion), ZEMPRA_NAMED(TraitFormule),     ZEMPRA_NAMED(TraitSpectre),
    ZEMPRA_NAMED(TraitImport),    ZEMPRA_NAMED(TraitExport),      ZEMPRA_NAMED(TraitBarreLecture),
    ZEMPRA_NAMED(TraitOnglets),   ZEMPRA_NAMED(TraitApercu),
};

// The File entry is written out because its name and function differ: MenuFichier handles Quit and
// recent configurations, then passes the rest to GestionFichier. ChargeConfig looks up this same
// name for the recent-file items.
const Named<MenuCallbackPtr> kMenuCallbacks[] = {
    {"GestionFichier", MenuFichier},  ZEMPRA_NAMED(GestionEdit),    ZEMPRA_NAMED(GestionRemote),
    ZEMPRA_NAMED(GestionTransfert),   ZEMPRA_NAMED(GestionOptions), ZEMPRA_NAMED(GestionAide),
    ZEMPRA_NAMED(GestionComparaison),
};

#undef ZEMPRA_NAMED

}   // namespace

void RegisterAppCallbacks() {
    for (const auto& c : kPanelCallbacks) RegisterPanelCallback(c.name, c.fn);
    for (const auto& c : kCtrlCallbacks) RegisterCtrlCallback(c.name, c.fn);
    for (const auto& c : kMenuCallbacks) RegisterMenuCallback(c.name, c.fn);
}
