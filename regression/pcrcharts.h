// The charts of the PCR window beyond those it shares with the regression windows: the chosen
// components on the eigenvalue chart, and the number of components a click chooses.
#pragma once

class TDEridiCore;

// k = 0 switches the shaded area off; otherwise everything left of k + 0.5 is shaded light
// yellow and a red line of width 3 marks the border (replacing the previous one).
void MarkSelectedPCs(TDEridiCore &Chart, int k);
// The whole part of the click's x within 1 .. Dim.
int ComponentsAtX(double X, int Dim);
