// The display types of the panes, reported to the chart library: its RTA bar
// broadcast sends only while the RTA is the one display of the spectrum panes.
#include <tqchart.h>

#include "ViewAppPeers.h"

void ViewAppPeers::RtaDrawingStatus(int upper, int lower, int transfer) {
  WGRTADrawingStatus(static_cast<BYTE>(upper), static_cast<BYTE>(lower), static_cast<BYTE>(transfer ? 1 : 0));
  CKaAppPeers::RtaDrawingStatus(upper, lower, transfer);
}
