// Which generator to open: resource names from what the user types, the kind of link, the choice
// remembered between runs and the recent addresses; opening and identifying a named resource.
#pragma once

#include "instrument/address.h"

#include <string>
#include <vector>

GenreLien GenreRessource(const std::string& ressource);
// Short text for the toolbar: "USB", "LAN", "VISA" or the current language's "simulated".
std::string TexteGenreLien(GenreLien genre);

// The resource the connection button opens ("" : search USB); kept between runs.
std::string RessourceChoisie();
void ChoisitRessource(const std::string& ressource);
// Addresses typed and connected to, newest first, at most NB_ADRESSES_RECENTES.
constexpr int NB_ADRESSES_RECENTES = 8;
std::vector<std::string> AdressesRecentes();
void MemoAdresse(const std::string& adresse);
