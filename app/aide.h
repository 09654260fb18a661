// Help menu and About box.
#pragma once

#include <string>

void GestionAide(int menuBar, int menuItem, void* callbackData, int panel);
int Presentation(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// Shows the two web addresses in the About box (support page in the current language).
void LiensApropos();
// Help document of a language: <directory>/help/ZEMPRA_<code>.pdf.
std::string CheminAide(int langue);
// The maker's support page in a language (its code appended to the address).
std::string AdresseSupport(int langue);
// The About box's rights line and the libraries used with their licences, in a language.
std::string TexteDroits(int annee, int langue);
// Build date as the About box shows it in a language.
std::string DateApropos(int jour, int mois, int annee, int langue);
