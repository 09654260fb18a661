// Options menu: connection, language, save-on-exit.
#pragma once

void GestionOptions(int menuBar, int menuItem, void* callbackData, int panel);
