// The window layer's spine: panel table, language, settings files, status line.
#pragma once

#include <string>

#include "shell/panels.h"

constexpr const char* TITRE_APPLI = "ZEMPRA version 2.0";

extern int Panel[panneau::DERNIER + 1];   // panel handles indexed by panel number
extern int Impress[2];                    // remembered print settings
extern std::string nom[4];                // recent-file labels "__%i %s", newest first; "" when free
extern int fichierMenu[4];                // File-menu items of the nom slots, 0 when none
extern std::string directory;             // the program's files (GetProjectDirectory)
extern std::string repIni;                // full path of zempra.ini
extern std::string dossierReglages;       // folder of zempra.ini and the other settings files
extern int menu;                          // main window menu bar
extern int CouleurFond;                   // main window background colour
extern int gToolbar;                      // main window toolbar, 0 when none

// Handles on what the workspace owns (shell/workspace.h): its language (0 fr, 1 en, 2 de, 3 es, 4 it;
// the program sets it with workspace().setLangue, which signals the change; a test may write it) and the
// current document's points (they change with the current document: not to be kept).
extern int& langue;
double* Trace();

// zempra-fenetre.ini beside zempra.ini: window places and the settings of the newer panels.
std::string CheminFenetre();
// Joins the application directory and a relative path written with '\\' or '/'.
std::string CheminAppli(const std::string& relative);
// Where the settings files live: the executable's folder when the program's files are there and it is
// writable (build tree, portable copy); otherwise `dossierConfig`, the platform's configuration folder.
std::string DossierReglagesPour(const std::string& dossierExe, const std::string& dossierProjet,
                                const std::string& dossierConfig);
// The same for the running program (QStandardPaths::AppConfigLocation, created when chosen).
std::string DossierReglages();
// A settings file in DossierReglages(): zempra.ini, zempra-fenetre.ini (the main window's place, the
// connection choice).
std::string CheminReglages(const std::string& nom);
// The status line under the graph: what was just sent ("Sent to CH1: Sweep") or what failed.
void Statut(bool reussi, const char* cible, const char* quoi);
