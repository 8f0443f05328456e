// The choice of a weighting curve with the Weighting Curves dialog, as the
// active reference's "Wt:" button and the correction-curve button make it.
#pragma once

class KaAppServices;
class CWnd;
class WeightingCurve;

// Offers "None" and the loaded curves with current preselected, the
// application modal-busy meanwhile. True on OK, with chosen the curve picked
// (null for "None").
bool ChooseWeightingCurve(KaAppServices& app, CWnd* parent, const WeightingCurve* current, WeightingCurve*& chosen);
