// Options > Communication with generator: the connection dialog.
#pragma once

// Fills the dialog (generators found, recent addresses, state) and shows it.
void OuvreChoixConnexion();
int TraitConnexion(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
