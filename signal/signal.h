// Generator settings panels: standard signal, modulation, sweep, burst and ARB mode.
#pragma once

#include "shell/panels.h"

// Before the standard-signal panel opens: the Apply and Revert buttons shown in Apply mode only,
// nothing marked.
void PrepareParam(int panel);
int TraitParam(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
void MAJ_ParamStandard(int channel, int waveformType, double frequency, int frequencyUnit, double amplitude,
                       double offset, double phase, double symmetry, int output);
// The top unit of the modulation panel's frequency (mod::UFREQ) or deviation (mod::UDEV) ring, as
// the carrier last read set it.
int UniteMaxModulation(int panel, int anneau);
int TraitMod(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int TraitSweep(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Fill the panel with the mode of the channel chosen in it, as the generator reports it.
int RelitSweep(int panel);   // the driver status of the read
int RelitBurst(int panel);
int TraitBurst(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// The cell of the waveform the panel's channel plays made current (none when not known): the driver status.
int RelitARB(int panel);
int TraitARB(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
