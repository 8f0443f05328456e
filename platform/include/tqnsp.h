// The signal-processing kit: power-of-two FFTs on arrays of doubles.
//
// Sizes are given by their order: a transform of order k works on N = 2^k points.
// Forward transforms use the kernel e^(-j 2 pi n k / N) and are unscaled; the
// inverse transforms undo the forward ones (they divide by N unless NSP_NoScale
// is given).
//
// Real transforms keep their spectrum in one of these layouts:
//   RCPack (N doubles):  R0, R1, I1, R2, I2, ..., R(N/2-1), I(N/2-1), R(N/2)
//   RCPerm (N doubles):  R0, R(N/2), R1, I1, ..., R(N/2-1), I(N/2-1)
//   CCS  (N+2 doubles):  R0, 0, R1, I1, ..., R(N/2-1), I(N/2-1), R(N/2), 0
// where Rk and Ik are the real and imaginary parts of bin k.
//
// Tables are built per order on first use (or by NSP_Init) and kept until
// NSP_Free releases them. A call that only carries NSP_Init or NSP_Free may pass
// null arrays. The functions are safe to call from several threads.
//
// A call that cannot be carried out (unknown order, no direction, missing array,
// an unsupported layout flag) leaves the arrays untouched and sets the status
// that nspGetErrStatus reports; a call that succeeds sets NSP_StsOk.
#pragma once

// Flags of the transform calls.
#define NSP_Forw 1
#define NSP_Inv 2
#define NSP_Init 4
#define NSP_Free 8
#define NSP_NoScale 16
#define NSP_OutRCPack 256
#define NSP_OutRCPerm 512
#define NSP_InRCPack 1024
#define NSP_InRCPerm 2048

// Status codes.
#define NSP_StsOk 0
#define NSP_StsNoMem (-4)
#define NSP_StsBadArg (-5)

// The largest order the kit transforms.
#define NSP_MaxOrder 20

#ifndef TQNSP_API
#define TQNSP_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Real forward transform in place: `samps` holds N = 2^order real samples and
// receives the spectrum in RCPack (NSP_OutRCPack) or RCPerm (NSP_OutRCPerm) layout.
TQNSP_API void nspdRealFftl(double *samps, int order, int flags);

// Inverse of a real transform in place: `samps` holds a spectrum in RCPack
// (NSP_InRCPack), RCPerm (NSP_InRCPerm) or, without either flag, CCS layout
// (N+2 doubles), and receives the N real samples.
TQNSP_API void nspdCcsFftl(double *samps, int order, int flags);

// Complex transform in place on separate arrays of N real and N imaginary parts.
// NSP_Forw or NSP_Inv selects the direction.
TQNSP_API void nspzrFft(double *reSamps, double *imSamps, int order, int flags);

// The status of the calling thread's last transform call.
TQNSP_API int nspGetErrStatus(void);
#ifdef __cplusplus
}
#endif
