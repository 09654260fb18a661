// What the window shows of a generator's connection, and how it is opened from the window.
#pragma once

#include <string>

#include "shell/generateur.h"

// What the window shows of a generator's connection: the toolbar's connection button (its
// callback data is the generator) and the identification text; with several generators in the workspace,
// the selector after them (kRing, position kPositionSelecteur or one less when closed) names each
// (TexteGenerateur) and shows the current one, which the button and the text are then of.
void AfficheCom(Generateur& g);
// A generator as the selector names it: its name (model and serial number, or address), the kind of link
// and its state (open, closed, link lost).
std::string TexteGenerateur(const Generateur& g);
// The selector: makes generator `eventData1` (its place in the workspace) the current one.
int ChoisitGenerateur(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// From now on (once), AfficheCom of the workspace's current generator answers its languageChanged
// (connected after the toolbar's own handler, ConnecteLangue, which rebuilds the toolbar first), a lost
// link of any of its generators, a generator added and the current one changed.
void ConnecteLangueConnexion();
// Opens the generator `g` stands for when none is open: among several generators in the workspace, each
// opens its own last resource again; otherwise the resource named by ZEMPRA_RESOURCE, else the one chosen
// in the connection dialog, else the first found on USB. The toolbar, and a message on failure. Returns Pcom.
int InitConnexion(Generateur& g);
// InitConnexion with this resource ("" searches USB).
int ConnecteRessource(Generateur& g, const std::string& ressource);
void CloseConnexion(Generateur& g);
// Closes `g` and takes it out of the workspace when another one is left (else it stays, closed).
void RetireGenerateur(Generateur& g);
// The connection button: connects or disconnects the generator of its callback data.
int InitCom(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
