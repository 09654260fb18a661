// zempra.uir against the layout contract (shell/panels.h): every named control in its panel with the
// expected kind of widget, every number named once, the menu bar's menus and items, and every
// callback a layout names bound to a function.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/userint.h"
#include "shell/panels.h"

namespace contrat {
// Failures name the panel rather than dumping its bytes.
void PrintTo(const Panneau& p, std::ostream* os) { *os << p.nom << " (" << p.numero << ")"; }
}   // namespace contrat

namespace {

// An absolute path, so the tests don't depend on the working directory. It returns a temporary:
// callers take c_str() inside the LoadPanel call itself, where the string is still alive.
std::string Uir() { return std::string(ZEMPRA_BIN_DIR) + "/zempra.uir"; }

// Classes are matched by name through the meta-object chain, so a subclass counts too: a QSpinBox
// and a QDoubleSpinBox both pass as Numerique.
bool DuGenre(const QWidget* w, Genre g) {
    switch (g) {
    case Genre::Numerique: return w->inherits("QAbstractSpinBox");
    case Genre::Anneau: return w->inherits("QComboBox");
    case Genre::Bouton: return w->inherits("QPushButton");
    case Genre::Case: return w->inherits("QCheckBox");
    case Genre::Chaine: return w->inherits("QLineEdit");
    case Genre::Texte: return w->inherits("QLabel");
    case Genre::Liste: return w->inherits("QListView");
    case Genre::Tableau: return w->inherits("QTableWidget");
    case Genre::Graphe: return w->inherits("QCustomPlot");
    // A timer is told by its dynamic property, whatever widget class carries it.
    case Genre::Minuterie: return w->property("timer").toBool();
    // The exact class is compared because QLabel, QTableWidget and other widgets derive from
    // QFrame; inherits() would accept them as a plain frame.
    case Genre::Cadre: return std::string(w->metaObject()->className()) == "QFrame";
    case Genre::Progression: return w->inherits("QProgressBar");
    case Genre::Onglets: return w->inherits("QTabBar");
    }
    // Reached by a Genre without a case above, which makes the kind check fail instead of passing
    // unnoticed.
    return false;
}

std::string Nom(const QObject* o) { return o->objectName().toStdString(); }

// 0 stands for "no number": an absent property, a value that doesn't convert and a real 0 all give
// it, and callers test the result directly as a condition.
int Numero(const QObject* o, const char* propriete) {
    const QVariant v = o->property(propriete);
    return v.isValid() ? v.toInt() : 0;
}

// Each test of this fixture runs once per panel of the contract, on a panel freshly loaded for it.
class Contrat : public ::testing::TestWithParam<contrat::Panneau> {
protected:
    int handle = 0;

    void SetUp() override {
        InitUserInterface(nullptr, nullptr);
        // A failed load is a fatal failure here, so the test body is skipped and may rely on a
        // valid handle.
        handle = LoadPanel(0, Uir().c_str(), GetParam().numero);
        ASSERT_GT(handle, 0) << "panel " << GetParam().numero << " is not in zempra.uir";
    }
    void TearDown() override {
        // TearDown runs even when SetUp failed, hence the guard on the handle.
        if (handle > 0) DiscardPanel(handle);
    }

    // The numbered widgets of the layout, by number (a shared number lists several).
    std::map<int, std::vector<QWidget*>> Controles() const {
        // The search goes through all nested levels of the panel. The pointers belong to the panel
        // and are good only until TearDown discards it.
        std::map<int, std::vector<QWidget*>> parNumero;
        for (QWidget* w : GetPanelWidget(handle)->findChildren<QWidget*>())
            if (w->property("ctrlId").isValid()) parNumero[w->property("ctrlId").toInt()].push_back(w);
        return parNumero;
    }
};

// Goes from the contract to the layout; the next test goes the other way, and both are needed to
// show that the two sets match.
TEST_P(Contrat, EveryNamedControlHasItsNumberAndKind) {
    const auto parNumero = Controles();
    for (const contrat::Controle& c : GetParam().controles) {
        const auto it = parNumero.find(c.numero);
        // Reported without stopping, so one run lists all the missing controls of the panel.
        if (it == parNumero.end()) {
            ADD_FAILURE() << c.nom << " (" << c.numero << ") is not in the layout";
            continue;
        }
        QWidget* w = it->second.front();
        EXPECT_TRUE(DuGenre(w, c.genre)) << c.nom << " (" << c.numero << ") is a " << w->metaObject()->className();
        // Compares pointers: the engine must reach this very widget by its number, not merely some
        // widget.
        EXPECT_EQ(GetCtrlWidget(handle, c.numero), w) << c.nom << " is not bound by the engine";
    }
}

TEST_P(Contrat, EveryNumberOfTheLayoutIsNamedOnce) {
    std::map<int, const char*> noms;
    // emplace refuses a key already present, so the second name given to a number fails.
    for (const contrat::Controle& c : GetParam().controles)
        EXPECT_TRUE(noms.emplace(c.numero, c.nom).second) << c.nom << " repeats number " << c.numero;
    for (const auto& [numero, widgets] : Controles()) {
        // A list exists only once a widget was pushed into it, so front() and back() are valid.
        // For two widgets sharing a number, the message names both.
        EXPECT_EQ(widgets.size(), 1u) << "number " << numero << " is carried by " << Nom(widgets.front()) << " and "
                                      << Nom(widgets.back());
        EXPECT_TRUE(noms.count(numero)) << Nom(widgets.front()) << " (" << numero << ") has no name in the contract";
    }
}

TEST_P(Contrat, EveryCallbackNamedByTheLayoutResolves) {
    QWidget* fenetre = GetPanelWidget(handle);
    int nommes = 0;
    for (QWidget* w : fenetre->findChildren<QWidget*>()) {
        const QString cb = w->property("callback").toString();
        // A QMenu is itself a QWidget and turns up in this search, but its callback is of the menu
        // kind and is looked up further down.
        if (cb.isEmpty() || qobject_cast<QMenu*>(w)) continue;
        const std::string nom = cb.toStdString();
        ++nommes;
        // Control and panel callbacks are looked up by separate functions; having a ctrlId decides
        // which one applies.
        if (w->property("ctrlId").isValid())
            EXPECT_NE(FindCtrlCallback(nom.c_str()), nullptr) << Nom(w) << " names " << nom;
        else
            EXPECT_NE(FindPanelCallback(nom.c_str()), nullptr) << Nom(w) << " names " << nom;
    }
    // QAction is not a widget, so QObject is the common base that lets menus and actions share one
    // loop.
    std::vector<QObject*> entrees;
    for (QMenu* m : fenetre->findChildren<QMenu*>()) entrees.push_back(m);
    for (QAction* a : fenetre->findChildren<QAction*>()) entrees.push_back(a);
    for (QObject* o : entrees) {
        const QString cb = o->property("callback").toString();
        if (cb.isEmpty()) continue;
        const std::string nom = cb.toStdString();
        ++nommes;
        EXPECT_NE(FindMenuCallback(nom.c_str()), nullptr) << Nom(o) << " names " << nom;
    }
    // Without this, a panel where no callback property was found would pass with nothing checked.
    EXPECT_GT(nommes, 0) << "the layout names no callback at all";
}

// The panel's name becomes the test's suffix, so each nom must be unique and made of characters
// GoogleTest accepts in a name.
INSTANTIATE_TEST_SUITE_P(Panneaux, Contrat, ::testing::ValuesIn(contrat::panneaux),
                         [](const ::testing::TestParamInfo<contrat::Panneau>& info) { return info.param.nom; });

TEST(ContratUir, HoldsNoPanelBeyondTheNamedOnes) {
    InitUserInterface(nullptr, nullptr);
    // The number just past the last one must fail to load.
    EXPECT_LT(LoadPanel(0, Uir().c_str(), panneau::DERNIER + 1), 0);
    // The table must list the panels in ascending order without gaps: starting from 1, the numbers
    // 1, 2, 4 would fail at 4, where 3 is expected.
    int attendu = panneau::PREMIER;
    for (const contrat::Panneau& p : contrat::panneaux) EXPECT_EQ(p.numero, attendu++) << p.nom;
}

// The main window's menu bar: each menu and item of the contract, with its kind, answering to its number.
TEST(ContratBarre, EveryMenuAndItemIsInTheMenuBar) {
    InitUserInterface(nullptr, nullptr);
    const int h = LoadPanel(0, Uir().c_str(), panneau::PRINC);
    ASSERT_GT(h, 0);
    const int bar = GetPanelMenuBar(h);
    QWidget* fenetre = GetPanelWidget(h);
    QMenuBar* barre = fenetre->findChild<QMenuBar*>();
    ASSERT_NE(barre, nullptr);

    // Menus and items are kept apart by property. A QMenu carrying both menuId and itemId is
    // entered in both tables.
    std::map<int, std::vector<QObject*>> menus, items;
    for (QMenu* m : fenetre->findChildren<QMenu*>()) {
        if (int n = Numero(m, "menuId")) menus[n].push_back(m);
        if (int n = Numero(m, "itemId")) items[n].push_back(m);
    }
    for (QAction* a : fenetre->findChildren<QAction*>())
        if (int n = Numero(a, "itemId")) items[n].push_back(a);

    std::map<int, const char*> noms;
    for (const contrat::EntreeMenu& e : contrat::barre) {
        SCOPED_TRACE(e.nom);
        // One map serves all kinds, so a menu and an item can't share a number either.
        EXPECT_TRUE(noms.emplace(e.numero, e.nom).second) << "number " << e.numero << " named twice";
        const bool estMenu = e.genre == GenreMenu::Menu || e.genre == GenreMenu::SousMenu;
        const auto& table = estMenu ? menus : items;
        const auto it = table.find(e.numero);
        if (it == table.end()) {
            ADD_FAILURE() << e.numero << " is not in the menu bar";
            continue;
        }
        EXPECT_EQ(it->second.size(), 1u) << e.numero << " is carried twice";
        QObject* o = it->second.front();
        switch (e.genre) {
        // A menu placed directly in the bar has its menuAction among the bar's own actions; a
        // submenu's belongs to its parent menu. The casts hold because the menus table is filled
        // from QMenu objects only.
        case GenreMenu::Menu:
            EXPECT_TRUE(barre->actions().contains(static_cast<QMenu*>(o)->menuAction())) << "not a menu of the bar";
            break;
        case GenreMenu::SousMenu:
            EXPECT_FALSE(barre->actions().contains(static_cast<QMenu*>(o)->menuAction())) << "not inside a menu";
            break;
        case GenreMenu::Item: EXPECT_FALSE(o->property("separator").toBool()) << "is a separator"; break;
        case GenreMenu::Separateur: EXPECT_TRUE(o->property("separator").toBool()) << "is not a separator"; break;
        }
        if (e.genre != GenreMenu::SousMenu) {
            char texte[256] = "";
            // Only the success of the lookup by number is tested, not the text returned.
            EXPECT_GE(GetMenuBarAttribute(bar, e.numero, ATTR_MENU_NAME, texte), 0) << "not reached by its number";
        }
    }
    // The reverse direction: each number found in the layout must have been named by the contract
    // loop above, which filled noms.
    for (const auto* table : {&menus, &items})
        for (const auto& [numero, objets] : *table)
            EXPECT_TRUE(noms.count(numero)) << Nom(objets.front()) << " (" << numero << ") has no name in the contract";
    DiscardPanel(h);
}

}   // namespace
