// Whether the running generator plays with what a start would take now: the
// analysis's rate and size and the output's sample format.
#pragma once

class KaAppServices;

bool GeneratorPlaysCurrentSetup(KaAppServices& app);
