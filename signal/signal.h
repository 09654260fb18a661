// Generator settings panels: standard signal, modulation, sweep, burst and ARB mode.
#pragma once

#include "shell/panels.h"

int TraitParam(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
void MAJ_ParamStandard(int channel, int waveformType, double frequency, int frequencyUnit, double amplitude,
                       double offset, double phase, double symmetry, int output);
int TraitMod(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int TraitSweep(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Fill the panel with the mode of the channel chosen in it, as the generator reports it.
int RelitSweep(int panel);   // the driver status of the read
int RelitBurst(int panel);
int TraitBurst(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int TraitARB(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
