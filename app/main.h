// The zempra executable's start-up and orderly quit.
#pragma once

#include <string>

int ChargeConfig();
int Sortir(int panel, int event, void* callbackData, int eventData1, int eventData2);
// The File menu as registered ("GestionFichier"): Quit and the recent .cfg entries (sent to the
// generator) here, the rest to files/ (GestionFichier).
void MenuFichier(int menuBar, int menuItem, void* callbackData, int panel);
// The main window's place and size, kept in zempra-fenetre.ini beside zempra.ini; read before it is shown.
void EcritFenetre();
void LitFenetre();
// Discards the toolbar and every panel; called once the event loop has returned.
void FermeAppli();
// zempra.uir beside the running executable.
std::string CheminUir();
// The running executable (its date is the build date).
std::string CheminExecutable();
