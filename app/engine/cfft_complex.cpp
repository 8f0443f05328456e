/*
 * Routes the complex transform, its inverse and the table release through one kit function,
 * selected by flag.
 */
#include <tqnsp.h>

#include "cfft.h"

void CFft::ForwardComplex(double* re, double* im, int order) { nspzrFft(re, im, order, NSP_Forw); }
void CFft::InverseComplex(double* re, double* im, int order) { nspzrFft(re, im, order, NSP_Inv); }
void CFft::ReleaseComplex(int order) { nspzrFft(nullptr, nullptr, order, NSP_Free); }
