// What the window shows of a generator's connection, and how it is opened from the window.
#pragma once

#include <string>

#include "shell/generateur.h"

// What the window shows of a generator's connection: the toolbar's connection button (its
// callback data is the generator) and the identification text.
void AfficheCom(Generateur& g);
// From now on (once), AfficheCom of the workspace's current generator answers its languageChanged
// (connected after the toolbar's own handler, ConnecteLangue, which rebuilds the toolbar first) and
// a lost link of that generator.
void ConnecteLangueConnexion();
// Opens the generator `g` stands for when none is open: the resource named by ZEMPRA_RESOURCE,
// else the one chosen in the connection dialog, else the first found on USB. The toolbar, and a
// message on failure. Returns Pcom.
int InitConnexion(Generateur& g);
// InitConnexion with this resource ("" searches USB).
int ConnecteRessource(Generateur& g, const std::string& ressource);
void CloseConnexion(Generateur& g);
// The connection button: connects or disconnects the generator of its callback data.
int InitCom(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
