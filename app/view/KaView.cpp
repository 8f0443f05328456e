// The analyzer view: construction, window creation, the plot page and the
// start-up message.
#include "KaView.h"

#include <KaAppServices.h>
#include <KaFrameServices.h>
#include <ColorScheme.h>
#include <plugins/wizard_app.h>
#include <afx/CDC.h>
#include <afx/ModuleState.h>
#include <tqlog.h>
#include <win32/user.h>

#include <cstdio>

#include "Graphs.h"
#include "Page1.h"
#include "ViewAppPeers.h"
#include "ViewState.h"

// Connects the analyzer view to the application and to its window's messages. The message map
// sends a command id to the handler that runs it and, for many ids, to a second one that sets the
// state of its menu item or button; ranges of ids share one handler that receives the id. The
// constructor registers the view with the application, OnInitialUpdate builds the page once the
// window exists, and the start-up message then restores saved state. ViewAppPeers lets the
// application reach the view through the single instance pointer, while the run state lives
// outside the view. The destructor undoes the registration and resets that state.
IMPLEMENT_DYNCREATE(CKaView, CView)

BEGIN_MESSAGE_MAP(CKaView, CView)
  ON_MESSAGE(WM_KA_STARTUP, OnStartupMessage)
  ON_MESSAGE(WM_KA_SETLOCKEDCURSORS, OnSetLockedCursors)
  ON_WM_SIZE()
  ON_COMMAND(kCmdControlRta, OnControlRta)
  ON_UPDATE_COMMAND_UI(kCmdControlRta, OnUpdateControlRta)
  ON_COMMAND(kCmdControlTransfer, OnControlTransfer)
  ON_UPDATE_COMMAND_UI(kCmdControlTransfer, OnUpdateControlTransfer)
  ON_COMMAND(kCmdFlipInputs, OnFlipInputs)
  ON_UPDATE_COMMAND_UI(kCmdFlipInputs, OnUpdateFlipInputs)
  ON_COMMAND(kCmdShowTransfer, OnShowTransfer)
  ON_UPDATE_COMMAND_UI(kCmdShowTransfer, OnUpdateShowTransfer)
  ON_COMMAND(kCmdPhase, OnPhaseCommand)
  ON_UPDATE_COMMAND_UI(kCmdPhase, OnUpdatePhaseCommand)
  ON_COMMAND(kCmdGraph1, OnGraph1Button)
  ON_UPDATE_COMMAND_UI(kCmdGraph1, OnUpdateGraph1Button)
  ON_COMMAND(kCmdGraph2, OnGraph2Button)
  ON_UPDATE_COMMAND_UI(kCmdGraph2, OnUpdateGraph2Button)
  ON_COMMAND(kCmdGraph3, OnGraph3Button)
  ON_UPDATE_COMMAND_UI(kCmdGraph3, OnUpdateGraph3Button)
  ON_COMMAND(kCmdGraph4, OnGraph4Button)
  ON_UPDATE_COMMAND_UI(kCmdGraph4, OnUpdateGraph4Button)
  ON_COMMAND(kCmdShowRta, toggleRta)
  ON_UPDATE_COMMAND_UI(kCmdShowRta, OnUpdateSpectrumPane)
  ON_COMMAND(kCmdShowSpectrograph, toggleSpectrograph)
  ON_UPDATE_COMMAND_UI(kCmdShowSpectrograph, OnUpdateSpectrumPane)
  ON_COMMAND(kCmdShowSplHistory, toggleSplHistory)
  ON_UPDATE_COMMAND_UI(kCmdShowSplHistory, OnUpdateSpectrumPane)
  ON_COMMAND(kCmdShowControl, toggleControl)
  ON_UPDATE_COMMAND_UI(kCmdShowControl, OnUpdateSpectrumPane)
  ON_COMMAND(kCmdAnalyzerOnOff, OnAnalyzerOnOff)
  ON_UPDATE_COMMAND_UI(kCmdAnalyzerOnOff, OnUpdateAnalyzerOnOff)
  ON_UPDATE_COMMAND_UI(kCmdRunLamp, OnUpdateRunLamp)
  ON_COMMAND(kCmdPause, OnPause)
  ON_UPDATE_COMMAND_UI(kCmdPause, OnUpdatePause)
  ON_COMMAND(kCmdTurbo, OnTurbo)
  ON_UPDATE_COMMAND_UI(kCmdTurbo, OnUpdateTurbo)
  ON_COMMAND(kCmdResetAverages, resetAverages)
  ON_UPDATE_COMMAND_UI(kCmdResetAverages, OnUpdateOutsideImpulse)
  ON_COMMAND(kCmdAverageUp, OnAverageUp)
  ON_COMMAND(kCmdAverageDown, OnAverageDown)
  ON_COMMAND(kCmdRmsAveraging, OnRmsAveraging)
  ON_UPDATE_COMMAND_UI(kCmdRmsAveraging, OnUpdateRmsAveraging)
  ON_COMMAND(kCmdVectorAveraging, OnVectorAveraging)
  ON_UPDATE_COMMAND_UI(kCmdVectorAveraging, OnUpdateVectorAveraging)
  ON_COMMAND(kCmdInstantaneous, OnInstantaneous)
  ON_UPDATE_COMMAND_UI(kCmdInstantaneous, OnUpdateOutsideImpulse)
  ON_COMMAND(kCmdShowInput0, OnShowInput0)
  ON_UPDATE_COMMAND_UI(kCmdShowInput0, OnUpdateShowInput)
  ON_COMMAND(kCmdShowInput1, OnShowInput1)
  ON_UPDATE_COMMAND_UI(kCmdShowInput1, OnUpdateShowInput)
  ON_COMMAND(kCmdActivateInput0, OnActivateInput0Command)
  ON_UPDATE_COMMAND_UI(kCmdActivateInput0, OnUpdateActivateInput)
  ON_COMMAND(kCmdActivateInput1, OnActivateInput1Command)
  ON_UPDATE_COMMAND_UI(kCmdActivateInput1, OnUpdateActivateInput)
  ON_COMMAND(kCmdActiveButton0, activateInput0)
  ON_COMMAND(kCmdActiveButton1, activateInput1)
  ON_COMMAND(kCmdToggleActiveInput, OnToggleActiveInput)
  ON_UPDATE_COMMAND_UI(kCmdToggleActiveInput, OnUpdateToggleActiveInput)
  ON_COMMAND(kCmdGenerate, OnGenerate)
  ON_UPDATE_COMMAND_UI(kCmdGenerate, OnUpdateGenerate)
  ON_COMMAND(kCmdGeneratorLevelUp, OnGeneratorLevelUp)
  ON_COMMAND(kCmdGeneratorLevelDown, OnGeneratorLevelDown)
  ON_MESSAGE(MM_WOM_DONE, OnWaveOutDone)
  ON_COMMAND(kCmdExternalDeviceMode, OnExternalDeviceMode)
  ON_UPDATE_COMMAND_UI(kCmdExternalDeviceMode, OnUpdateExternalDeviceMode)
  ON_COMMAND(kCmdDeviceModeButton, OnExternalDeviceMode)
  ON_COMMAND(kCmdFlattenFilter, OnFlattenFilter)
  ON_UPDATE_COMMAND_UI(kCmdFlattenFilter, OnUpdateFlattenFilter)
  ON_COMMAND(kCmdNextFilter, OnNextFilter)
  ON_UPDATE_COMMAND_UI(kCmdNextFilter, OnUpdateSelectFilter)
  ON_COMMAND(kCmdPrevFilter, OnPrevFilter)
  ON_UPDATE_COMMAND_UI(kCmdPrevFilter, OnUpdateSelectFilter)
  ON_COMMAND(kCmdCalculatedEqCurve, OnCalculatedEqCurve)
  ON_UPDATE_COMMAND_UI(kCmdCalculatedEqCurve, OnUpdateCalculatedEqCurve)
  ON_COMMAND(kCmdMidiProgramChange, OnMidiProgramChange)
  ON_COMMAND(kCmdSystemInfo, OnSystemInfo)
  ON_COMMAND(kCmdSpecial, OnSpecial)
  ON_COMMAND(kCmdExternalDeviceInfo, OnExternalDeviceInfo)
  ON_UPDATE_COMMAND_UI(kCmdExternalDeviceInfo, OnUpdateExternalDeviceInfo)
  ON_COMMAND(kCmdExtDeviceButton, OnExtDeviceButton)
  ON_COMMAND(kCmdAboutExternalDevice, OnAboutExternalDevice)
  ON_UPDATE_COMMAND_UI(kCmdAboutExternalDevice, OnUpdateAboutExternalDevice)
  ON_COMMAND(kCmdShowDeviceBar, OnShowDeviceBar)
  ON_UPDATE_COMMAND_UI(kCmdShowDeviceBar, OnUpdateShowDeviceBar)
  ON_COMMAND_RANGE(kCmdFirstDeviceBarButton, kCmdLastDeviceBarButton, OnDeviceBarButton)
  ON_COMMAND_RANGE(kCmdPresetLoad1, kCmdPresetLoad4, OnPresetLoad)
  ON_COMMAND_RANGE(kCmdPresetLoad5, kCmdPresetLoad10, OnPresetLoad)
  ON_COMMAND_RANGE(kCmdPresetLoad11, kCmdPresetLoad19, OnPresetLoad)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdPresetLoad2, kCmdPresetLoad4, OnUpdateUnlessPaused)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdPresetLoad5, kCmdPresetLoad10, OnUpdateUnlessPaused)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdPresetLoad11, kCmdPresetLoad19, OnUpdateUnlessPaused)
  ON_COMMAND(kCmdPresetLoadAny, OnPresetLoadAny)
  ON_UPDATE_COMMAND_UI(kCmdPresetLoadAny, OnUpdateUnlessPaused)
  ON_COMMAND_RANGE(kCmdPresetSave1, kCmdPresetSave4, OnPresetSave)
  ON_COMMAND_RANGE(kCmdPresetSave5, kCmdPresetSave9, OnPresetSave)
  ON_COMMAND(kCmdPresetSaveAny, OnPresetSaveAny)
  ON_COMMAND(kCmdOptionsPresets, OnOptionsPresets)
  ON_COMMAND(kCmdPresetButtonLoad, OnPresetButtonLoad)
  ON_UPDATE_COMMAND_UI(kCmdPresetButtonLoad, OnUpdatePresetButtonLoad)
  ON_COMMAND(kCmdPresetButtonStore, OnPresetButtonStore)
  ON_UPDATE_COMMAND_UI(kCmdPresetButtonStore, OnUpdatePresetButtonStore)
  ON_COMMAND_RANGE(kCmdFirstPresetItem, kCmdLastPresetItem, OnPresetPopupItem)
  ON_COMMAND(kCmdPresetPopupAny, OnPresetPopupAny)
  ON_COMMAND(kCmdLoadCfg, OnFileLoadCfg)
  ON_UPDATE_COMMAND_UI(kCmdLoadCfg, OnUpdateConfigLoad)
  ON_COMMAND(kCmdSaveCfgAs, OnFileSaveCfgAs)
  ON_COMMAND(kCmdSaveCfg, OnFileSaveCfg)
  ON_COMMAND(kCmdDefaultsCfg, OnFileDefaults)
  ON_UPDATE_COMMAND_UI(kCmdDefaultsCfg, OnUpdateConfigLoad)
  ON_COMMAND(kCmdExportCfg, OnFileExportCfg)
  ON_COMMAND(kCmdImportCfg, OnFileImportCfg)
  ON_UPDATE_COMMAND_UI(kCmdImportCfg, OnUpdateConfigLoad)
  ON_COMMAND(kCmdDeleteCfg, OnFileDeleteCfg)
  ON_UPDATE_COMMAND_UI(kCmdDeleteCfg, OnUpdateConfigDelete)
  ON_COMMAND(kCmdOptionsZoom, OnOptionsZoom)
  ON_UPDATE_COMMAND_UI(kCmdOptionsZoom, OnUpdateOutsideImpulse)
  ON_COMMAND(kCmdOptionsDelay, OnOptionsDelay)
  ON_COMMAND(kCmdOptionsAll, OnOptionsAll)
  ON_COMMAND_RANGE(kCmdOptionsGraph, kCmdOptionsGraph, OnOptionsPage)
  ON_UPDATE_COMMAND_UI(kCmdOptionsGraph, OnUpdateOutsideImpulse)
  ON_COMMAND_RANGE(kCmdOptionsInput, kCmdOptionsInput, OnOptionsPage)
  ON_UPDATE_COMMAND_UI(kCmdOptionsInput, OnUpdateOptionsInput)
  ON_COMMAND_RANGE(kCmdOptionsLocator, kCmdOptionsLocator, OnOptionsPage)
  ON_COMMAND_RANGE(kCmdOptionsColor, kCmdOptionsColor, OnOptionsPage)
  ON_COMMAND_RANGE(kCmdOptionsDevices, kCmdOptionsDevices, OnOptionsPage)
  ON_UPDATE_COMMAND_UI(kCmdOptionsDevices, OnUpdateOutsideImpulse)
  ON_COMMAND_RANGE(kCmdOptionsPrinting, kCmdOptionsPrinting, OnOptionsPage)
  ON_COMMAND_RANGE(kCmdOptionsSpectrograph, kCmdOptionsSpectrograph, OnOptionsPage)
  ON_UPDATE_COMMAND_UI(kCmdOptionsSpectrograph, OnUpdateOutsideImpulse)
  ON_COMMAND_RANGE(kCmdSpectroLegend, kCmdSpectroLegend, OnOptionsPage)
  ON_COMMAND_RANGE(kCmdSpectroRange, kCmdSpectroRangeValue, OnOptionsPage)
  ON_COMMAND_RANGE(kCmdOptionsSplHistory, kCmdOptionsSplHistory, OnOptionsPage)
  ON_UPDATE_COMMAND_UI(kCmdOptionsSplHistory, OnUpdateOutsideImpulse)
  ON_COMMAND_RANGE(kCmdTitleButton, kCmdTitleButton, OnOptionsPage)
  ON_COMMAND(kCmdFilePrint, OnFilePrintCommand)
  ON_COMMAND(kCmdFilePrintPreview, OnFilePrintPreviewCommand)
  ON_COMMAND(kCmdPrintWindow, OnPrintWindow)
  ON_UPDATE_COMMAND_UI(kCmdPrintWindow, OnUpdatePrintWindow)
  ON_COMMAND(kCmdTogglePresetInTitle, OnTogglePresetInTitle)
  ON_COMMAND(kCmdTimedLeqSettings, OnTimedLeqSettings)
  ON_UPDATE_COMMAND_UI(kCmdTimedLeqSettings, OnUpdateTimedLeqSettings)
  ON_COMMAND(kCmdLeqReportFromFile, OnLeqReportFromFile)
  ON_COMMAND(kCmdClockOptions, OnClockOptions)
  ON_COMMAND(kCmdNcRating, OnNcRating)
  ON_COMMAND(kCmdVolumeControl, OnVolumeControl)
  ON_COMMAND(kCmdNoteId, OnNoteId)
  ON_UPDATE_COMMAND_UI(kCmdNoteId, OnUpdateNoteId)
  ON_UPDATE_COMMAND_UI(kCmdNcRating, OnUpdateNcRating)
  ON_COMMAND(kCmdSplReadout, OnSplReadout)
  ON_COMMAND(kCmdSplType, OnSplReadout)
  ON_COMMAND(kCmdPowerComparatorConfig, OnPowerComparatorConfig)
  ON_UPDATE_COMMAND_UI(kCmdPowerComparatorConfig, OnUpdatePowerCompareConfig)
  ON_COMMAND_RANGE(kCmdOctave1, kCmdOctave12, OnOctave)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdOctave1, kCmdOctave12, OnUpdateOctave)
  ON_COMMAND_RANGE(kCmdOctave24, kCmdOctave24, OnOctave)
  ON_UPDATE_COMMAND_UI(kCmdOctave24, OnUpdateOctave)
  ON_COMMAND(kCmdLinearNarrowband, OnLinearNarrowband)
  ON_UPDATE_COMMAND_UI(kCmdLinearNarrowband, OnUpdateNarrowband)
  ON_COMMAND(kCmdLogNarrowband, OnLogNarrowband)
  ON_UPDATE_COMMAND_UI(kCmdLogNarrowband, OnUpdateNarrowband)
  ON_COMMAND(kCmdScaleUp, OnScaleUp)
  ON_COMMAND(kCmdImpulseScaleUp, OnScaleUp)
  ON_COMMAND(kCmdScaleDown, OnScaleDown)
  ON_COMMAND(kCmdImpulseScaleDown, OnScaleDown)
  ON_COMMAND(kCmdScaleValue, OnScalePopup)
  ON_COMMAND(kCmdImpulseScaleValue, OnScalePopup)
  ON_COMMAND_RANGE(kCmdZoomPreset1, kCmdZoomPreset4, OnZoomPreset)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdZoomPreset1, kCmdZoomPreset4, OnUpdateZoomPreset)
  ON_COMMAND_RANGE(kCmdShiftUpMain, kCmdZoomOutMain, OnZoomKey)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdShiftUpMain, kCmdZoomOutMain, OnUpdateZoomKey)
  ON_COMMAND_RANGE(kCmdShiftUpSecond, kCmdZoomOutSecond, OnZoomKey)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdShiftUpSecond, kCmdZoomOutSecond, OnUpdateZoomKey)
  ON_COMMAND_RANGE(kCmdLevelOutMain, kCmdLevelInMain, OnZoomKey)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdLevelOutMain, kCmdLevelInMain, OnUpdateZoomKey)
  ON_COMMAND_RANGE(kCmdLevelUpMain, kCmdLevelUpMain, OnZoomKey)
  ON_UPDATE_COMMAND_UI(kCmdLevelUpMain, OnUpdateZoomKey)
  ON_COMMAND_RANGE(kCmdLevelDownMain, kCmdLevelDownMain, OnZoomKey)
  ON_UPDATE_COMMAND_UI(kCmdLevelDownMain, OnUpdateZoomKey)
  ON_COMMAND_RANGE(kCmdLevelOutSecond, kCmdLevelInSecond, OnZoomKey)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdLevelOutSecond, kCmdLevelInSecond, OnUpdateZoomKey)
  ON_COMMAND_RANGE(kCmdLevelUpSecond, kCmdLevelDownSecond, OnZoomKey)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdLevelUpSecond, kCmdLevelDownSecond, OnUpdateZoomKey)
  ON_COMMAND(kCmdQuickZoom, OnQuickZoom)
  ON_UPDATE_COMMAND_UI(kCmdQuickZoom, OnUpdateQuickZoom)
  ON_COMMAND(kCmdLeaveQuickZoom, OnLeaveQuickZoom)
  ON_UPDATE_COMMAND_UI(kCmdLeaveQuickZoom, OnUpdateLeaveQuickZoom)
  ON_COMMAND(kCmdControlCoherence, OnControlCoherence)
  ON_UPDATE_COMMAND_UI(kCmdControlCoherence, OnUpdateControlCoherence)
  ON_COMMAND(kCmdToggleCoherenceTrace, OnToggleCoherenceTrace)
  ON_UPDATE_COMMAND_UI(kCmdToggleCoherenceTrace, OnUpdateToggleCoherenceTrace)
  ON_COMMAND(kCmdUnwrap, OnUnwrap)
  ON_UPDATE_COMMAND_UI(kCmdUnwrap, OnUpdateUnwrap)
  ON_COMMAND(kCmdGroupDelay, OnGroupDelay)
  ON_UPDATE_COMMAND_UI(kCmdGroupDelay, OnUpdateGroupDelay)
  ON_COMMAND_RANGE(kCmdPhaseRange180, kCmdPhaseRange360, OnPhaseRange)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdPhaseRange180, kCmdPhaseRange360, OnUpdatePhaseRange)
  ON_COMMAND(kCmdLogMagnitude, OnLogMagnitude)
  ON_UPDATE_COMMAND_UI(kCmdLogMagnitude, OnUpdateMagnitudeScale)
  ON_COMMAND(kCmdLinearMagnitude, OnLinearMagnitude)
  ON_UPDATE_COMMAND_UI(kCmdLinearMagnitude, OnUpdateMagnitudeScale)
  ON_COMMAND_RANGE(kCmdSmoothingNone, kCmdSmoothing9, OnSmoothing)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdSmoothingNone, kCmdSmoothing9, OnUpdateSmoothing)
  ON_COMMAND(kCmdSmoothingPopup, OnSmoothingPopup)
  ON_COMMAND(kCmdSmoothingDown, OnSmoothingDown)
  ON_COMMAND(kCmdSmoothingUp, OnSmoothingUp)
  ON_COMMAND(kCmdPreviousCurve, OnPreviousCorrectionCurve)
  ON_COMMAND(kCmdNextCurve, OnNextCorrectionCurve)
  ON_COMMAND(kCmdCorrectionCurve, OnCorrectionCurveDialog)
  ON_COMMAND(kCmdTimeWindowUp, OnTimeWindowUp)
  ON_COMMAND(kCmdTimeWindowDown, OnTimeWindowDown)
  ON_COMMAND(kCmdTimeWindowValue, OnTimeWindowValue)
  ON_COMMAND(kCmdTimeWindowTrace, OnTimeWindowTrace)
  ON_COMMAND(kCmdShowTimeWindow, OnShowTimeWindow)
  ON_UPDATE_COMMAND_UI(kCmdShowTimeWindow, OnUpdateShowTimeWindow)
  ON_COMMAND(kCmdNcMode, OnNcMode)
  ON_UPDATE_COMMAND_UI(kCmdNcMode, OnUpdateNcMode)
  ON_COMMAND(kCmdPowerCompareMode, OnPowerCompareMode)
  ON_UPDATE_COMMAND_UI(kCmdPowerCompareMode, OnUpdatePowerCompareMode)
  ON_COMMAND(kCmdInputBar, OnInputBar)
  ON_UPDATE_COMMAND_UI(kCmdInputBar, OnUpdateInputBar)
  ON_COMMAND(kCmdGeneratorLevelCaption, OnGeneratorLevelCaption)
  ON_COMMAND(kCmdLockedLeft, OnLockedLeft)
  ON_UPDATE_COMMAND_UI(kCmdLockedLeft, OnUpdateLockedMove)
  ON_COMMAND(kCmdLockedRight, OnLockedRight)
  ON_UPDATE_COMMAND_UI(kCmdLockedRight, OnUpdateLockedMove)
  ON_COMMAND(kCmdLockedLeftFft, OnLockedLeftFft)
  ON_UPDATE_COMMAND_UI(kCmdLockedLeftFft, OnUpdateLockedMove)
  ON_COMMAND(kCmdLockedRightFft, OnLockedRightFft)
  ON_UPDATE_COMMAND_UI(kCmdLockedRightFft, OnUpdateLockedMove)
  ON_COMMAND(kCmdLockedHarmonics, OnLockedHarmonics)
  ON_UPDATE_COMMAND_UI(kCmdLockedHarmonics, OnUpdateLockedHarmonics)
  ON_COMMAND(kCmdNextHarmonic, OnNextHarmonic)
  ON_UPDATE_COMMAND_UI(kCmdNextHarmonic, OnUpdateMoveHarmonic)
  ON_COMMAND(kCmdPrevHarmonic, OnPrevHarmonic)
  ON_UPDATE_COMMAND_UI(kCmdPrevHarmonic, OnUpdateMoveHarmonic)
  ON_COMMAND(kCmdLockedRemove, OnLockedRemove)
  ON_UPDATE_COMMAND_UI(kCmdLockedRemove, OnUpdateLockedRemove)
  ON_COMMAND(kCmdSnapCursor, OnSnapCursor)
  ON_UPDATE_COMMAND_UI(kCmdSnapCursor, OnUpdateSnapCursor)
  ON_COMMAND(kCmdTrackPeak, OnTrackPeak)
  ON_UPDATE_COMMAND_UI(kCmdTrackPeak, OnUpdateTrackPeak)
  ON_COMMAND(kCmdShowThd, OnShowThd)
  ON_UPDATE_COMMAND_UI(kCmdShowThd, OnUpdateShowThd)
  ON_COMMAND_RANGE(kCmdCursorLeft, kCmdCursorRight, OnCursorMove)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdCursorLeft, kCmdCursorRight, OnUpdateCursorMove)
  // References.
  ON_COMMAND(kCmdCaptureRef, OnCaptureRef)
  ON_UPDATE_COMMAND_UI(kCmdCaptureRef, OnUpdateCaptureRef)
  ON_COMMAND_RANGE(kCmdRefA, kCmdRefE, OnRefCommand)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdRefA, kCmdRefE, OnUpdateRefCommand)
  ON_COMMAND_RANGE(kCmdSelectCaptureA, kCmdSelectCaptureE, OnSelectAndCapture)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdSelectCaptureA, kCmdSelectCaptureE, OnUpdateSelectAndCapture)
  ON_COMMAND_RANGE(kCmdNextSlotB, kCmdNextSlotE, OnNextRefSlot)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdNextSlotB, kCmdNextSlotE, OnUpdateNextRefSlot)
  ON_COMMAND_RANGE(kCmdNextCaptureA, kCmdNextCaptureE, OnNextSlotAndCapture)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdNextCaptureA, kCmdNextCaptureE, OnUpdateNextSlotAndCapture)
  ON_COMMAND(kCmdEraseRef, OnEraseRef)
  ON_UPDATE_COMMAND_UI(kCmdEraseRef, OnUpdateEraseRef)
  ON_COMMAND_RANGE(kCmdEraseGroupA, kCmdEraseGroupE, OnEraseGroup)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdEraseGroupA, kCmdEraseGroupE, OnUpdateEraseGroup)
  ON_COMMAND(kCmdEraseAllRefs, OnEraseAllRefs)
  ON_UPDATE_COMMAND_UI(kCmdEraseAllRefs, OnUpdateEraseAllRefs)
  ON_COMMAND(kCmdHideAllRefs, OnHideAllRefs)
  ON_UPDATE_COMMAND_UI(kCmdHideAllRefs, OnUpdateHideAllRefs)
  ON_COMMAND(kCmdAveragingRegister, OnAveragingRegister)
  ON_UPDATE_COMMAND_UI(kCmdAveragingRegister, OnUpdateAveragingRegister)
  ON_COMMAND(kCmdRefComment, OnRefComment)
  ON_UPDATE_COMMAND_UI(kCmdRefComment, OnUpdateRefComment)
  ON_COMMAND(kCmdShiftRefUp, OnShiftRefUp)
  ON_UPDATE_COMMAND_UI(kCmdShiftRefUp, OnUpdateShiftRef)
  ON_COMMAND(kCmdShiftRefDown, OnShiftRefDown)
  ON_UPDATE_COMMAND_UI(kCmdShiftRefDown, OnUpdateShiftRef)
  ON_COMMAND(kCmdShiftActiveUp, OnShiftActiveUp)
  ON_UPDATE_COMMAND_UI(kCmdShiftActiveUp, OnUpdateShiftActive)
  ON_COMMAND(kCmdShiftActiveDown, OnShiftActiveDown)
  ON_UPDATE_COMMAND_UI(kCmdShiftActiveDown, OnUpdateShiftActive)
  ON_COMMAND(kCmdShiftValue, OnShiftValue)
  ON_COMMAND(kCmdShiftStepUp, OnShiftStepUp)
  ON_COMMAND(kCmdShiftStepDown, OnShiftStepDown)
  ON_COMMAND(kCmdFlipRef, OnFlipRef)
  ON_UPDATE_COMMAND_UI(kCmdFlipRef, OnUpdateFlipRef)
  ON_COMMAND(kCmdRefWeighting, OnRefWeighting)
  ON_UPDATE_COMMAND_UI(kCmdRefWeighting, OnUpdateRefWeighting)
  ON_COMMAND(kCmdRefInfo, OnRefInfo)
  ON_UPDATE_COMMAND_UI(kCmdRefInfo, OnUpdateRefInfo)
  ON_COMMAND(kCmdRefLabel, OnRefInfo)
  ON_UPDATE_COMMAND_UI(kCmdRefLabel, OnUpdateRefInfo)
  ON_COMMAND(kCmdSubtract, OnControlSubtract)
  ON_UPDATE_COMMAND_UI(kCmdSubtract, OnUpdateSubtract)
  ON_COMMAND(kCmdSaveRef, OnSaveRef)
  ON_UPDATE_COMMAND_UI(kCmdSaveRef, OnUpdateSaveRef)
  ON_COMMAND(kCmdSaveAscii, OnSaveAscii)
  ON_UPDATE_COMMAND_UI(kCmdSaveAscii, OnUpdateSaveAscii)
  ON_COMMAND(kCmdTraceDifference, OnTraceDifference)
  ON_UPDATE_COMMAND_UI(kCmdTraceDifference, OnUpdateTraceDifference)
  // Delay locator, impulse mode and delays.
  ON_COMMAND(kCmdControlImpulse, OnImpulseCommand)
  ON_UPDATE_COMMAND_UI(kCmdControlImpulse, OnUpdateImpulseCommand)
  ON_COMMAND(kCmdRecordImpulse, OnRecordImpulse)
  ON_UPDATE_COMMAND_UI(kCmdRecordImpulse, OnUpdateRecordImpulse)
  ON_COMMAND(kCmdDelayDone, OnDelayDone)
  ON_UPDATE_COMMAND_UI(kCmdDelayDone, OnUpdateImpulseIdle)
  ON_COMMAND(kCmdExternalAnalysis, OnExternalAnalysis)
  ON_UPDATE_COMMAND_UI(kCmdExternalAnalysis, OnUpdateImpulseIdle)
  ON_COMMAND(kCmdRecordSmall, OnRecordSmall)
  ON_UPDATE_COMMAND_UI(kCmdRecordSmall, OnUpdateRecordSet)
  ON_COMMAND(kCmdRecordLarge, OnRecordLarge)
  ON_UPDATE_COMMAND_UI(kCmdRecordLarge, OnUpdateRecordSet)
  ON_COMMAND_RANGE(kCmdImpulseLinear, kCmdImpulseEtc, OnImpulseStyle)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdImpulseLinear, kCmdImpulseEtc, OnUpdateImpulseStyle)
  ON_COMMAND(kCmdImpulseFlipInputs, OnImpulseFlipInputs)
  ON_UPDATE_COMMAND_UI(kCmdImpulseFlipInputs, OnUpdateImpulseFlipInputs)
  ON_COMMAND(kCmdContinuousImpulse, OnContinuousImpulse)
  ON_UPDATE_COMMAND_UI(kCmdContinuousImpulse, OnUpdateContinuousImpulse)
  ON_COMMAND(kCmdAutoDelay, OnAutoDelay)
  ON_COMMAND(kCmdAutoDelaySmall, OnAutoDelaySmall)
  ON_UPDATE_COMMAND_UI(kCmdAutoDelaySmall, OnUpdateAutoDelay)
  ON_COMMAND(kCmdAutoDelayLarge, OnAutoDelayLarge)
  ON_UPDATE_COMMAND_UI(kCmdAutoDelayLarge, OnUpdateAutoDelay)
  ON_COMMAND(kCmdOpenImpulse, OnOpenImpulse)
  ON_UPDATE_COMMAND_UI(kCmdOpenImpulse, OnUpdateImpulseIdle)
  ON_COMMAND(kCmdSaveImpulse, OnSaveImpulse)
  ON_UPDATE_COMMAND_UI(kCmdSaveImpulse, OnUpdateImpulseIdle)
  ON_COMMAND(kCmdPrevDelay, OnViewPrevdelay)
  ON_UPDATE_COMMAND_UI(kCmdPrevDelay, OnUpdateDelayStep)
  ON_COMMAND(kCmdNextDelay, OnViewNextdelay)
  ON_UPDATE_COMMAND_UI(kCmdNextDelay, OnUpdateDelayStep)
  ON_COMMAND_RANGE(kCmdClearDelay, kCmdDelayPresetF8, OnDelayPreset)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdClearDelay, kCmdDelayPresetF8, OnUpdateDelayStep)
  ON_COMMAND_RANGE(kCmdDelayPresetF9, kCmdDelayPresetF10, OnDelayPreset)
  ON_COMMAND_RANGE(kCmdLockedToF6, kCmdLockedToF10, OnLockedToDelayPreset)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdLockedToF6, kCmdLockedToF10, OnUpdateLockedToDelayPreset)
  ON_COMMAND(kCmdSetPeakDelay, OnSetPeakDelay)
  ON_UPDATE_COMMAND_UI(kCmdSetPeakDelay, OnUpdateSetPeakDelay)
  ON_COMMAND(kCmdCompareDelayPresets, OnCompareDelays)
  ON_COMMAND(kCmdCompareDelays, OnCompareDelays)
  ON_UPDATE_COMMAND_UI(kCmdCompareDelays, OnUpdateCompareDelays)
  ON_COMMAND(kCmdSetDelay, OnSetdelay)
  ON_UPDATE_COMMAND_UI(kCmdSetDelay, OnUpdateSetDelay)
  ON_COMMAND(kCmdDelayLabel, OnDelayLabel)
  ON_COMMAND(kCmdDelayValue, OnDelayValue)
  ON_COMMAND(kCmdGeneratorLevel, OnGeneratorOptions)
  ON_UPDATE_COMMAND_UI(kCmdGeneratorLevel, OnUpdateGeneratorOptions)
  ON_COMMAND(kCmdFindPeak, OnLockedFindpeak)
  ON_UPDATE_COMMAND_UI(kCmdFindPeak, OnUpdateFindExtreme)
  ON_COMMAND(kCmdFindLow, OnLockedFindlow)
  ON_UPDATE_COMMAND_UI(kCmdFindLow, OnUpdateFindExtreme)
  ON_COMMAND(kCmdFindNextLower, OnLockedFindnextpeak)
  ON_UPDATE_COMMAND_UI(kCmdFindNextLower, OnUpdateFindNext)
  ON_COMMAND(kCmdFindPrevLow, OnLockedFindprevlow)
  ON_UPDATE_COMMAND_UI(kCmdFindPrevLow, OnUpdateFindNext)
  ON_COMMAND(kCmdFindNextHigher, OnLockedFindprevpeak)
  ON_UPDATE_COMMAND_UI(kCmdFindNextHigher, OnUpdateFindNext)
  ON_COMMAND(kCmdFindNextLow, OnLockedFindnextlow)
  ON_UPDATE_COMMAND_UI(kCmdFindNextLow, OnUpdateFindNext)
  ON_COMMAND(kCmdResetSplHistory, OnResetSplHistory)
  ON_COMMAND(kCmdZCalibrate, OnZCalibrate)
  ON_UPDATE_COMMAND_UI(kCmdZCalibrate, OnUpdateZCalibrate)
END_MESSAGE_MAP()

CKaView* CKaView::s_instance = nullptr;

namespace {

// The application object can be absent, so the callers below test the result for null before they
// use it.
KaAppServices* App() { return KaApp(); }

// Each page gets the name "PAGE%d" with this counter.
int s_pageCounter = 0;

// Lives as long as the program: peers installed after the view may still hold it.
ViewAppPeers s_peers;

}  // namespace

// True from the moment the constructor stores the instance until the end of the destructor. It
// does not say that the window or the page exists yet: between construction and OnInitialUpdate
// the answer is already true while page1 is still null.
BOOL ViewAppPeers::HasView() { return CKaView::GetView() != nullptr; }

// Like the other forwarding methods here, this looks the view up at the moment of the call and
// keeps no pointer to it. The peers object outlives the view, so a request that arrives while
// there is none is dropped without an error.
void ViewAppPeers::SwapGraphContents() {
  if (CKaView* view = CKaView::GetView()) view->swapGraphContents();
}

// Reads the shared run state and not the view, so it also answers when no view exists, then with
// whatever that state holds. The comparison turns any non-zero flag into exactly 1, which lets a
// caller compare the result with TRUE.
BOOL ViewAppPeers::IsFlipped() { return ViewState().flipTransferInputs != 0; }
// The ratio goes into the shared run state even when no view exists. It is lost when the current
// view is destroyed, because the destructor puts the whole state back to its initial values.
void ViewAppPeers::StoreImpedanceRatio(double ratio) { ViewState().impedanceRatio = ratio; }

void ViewAppPeers::NewCoherenceTrace() {
  if (CKaView* view = CKaView::GetView()) view->newCoherenceTrace();
}

void ViewAppPeers::StopAnalyzer() {
  if (CKaView* view = CKaView::GetView()) view->stopAnalyzer();
}

// Resets both the remembered mouse position and the cursors, then draws at once. Changing the
// cursor data alone would leave the old marks on the graphs until something else caused a redraw.
void ViewAppPeers::ResetCursors() {
  if (CKaView* view = CKaView::GetView()) {
    // The remembered mouse position goes first, so that the cursor reset, which is called with its
    // retrack argument set, does not start from a place the mouse has already left.
    view->resetMouseTracking();
    view->resetCursors(1);
    // The free cursor's marks on the graphs go with its read-out, also when
    // the mouse left for a dialog that holds the program (no refresh runs then).
    view->Repaint();
  }
}

// Hands the finished flag on unchanged. The view's handler returns an int, which is dropped here,
// so whoever reports the end of the recording learns nothing about how the view used it.
void ViewAppPeers::AlignRecordDone(int finished) {
  if (CKaView* view = CKaView::GetView()) view->OnAlignRecordDone(finished);
}

// The counterpart of AlignRecordDone for the delay locator's recording. The two end in different
// handlers of the view, so a recording must report through the one that matches how it was
// started.
void ViewAppPeers::DelayRecordDone(int finished) {
  if (CKaView* view = CKaView::GetView()) view->OnDelayRecordDone(finished);
}

// An ordinary refresh: force is 0, so it relies on the inputs having new data, and the null
// printer DC sends the drawing to the screen. After a change of settings without new data, Repaint
// or a forced Update is the call to use.
void ViewAppPeers::UpdateView() {
  if (CKaView* view = CKaView::GetView()) view->Update(0, nullptr);
}

// One state for the whole program, created at the first call and kept until the program ends.
// Callers get a reference to the object itself, so writing through the result changes what others
// read. The destructor resets it by assignment, which means a reference taken earlier stays valid
// but then shows the initial values.
ViewRunState& ViewState() {
  static ViewRunState state;
  return state;
}

// Runs before the window exists, so it only registers the object and must not touch the window,
// the page or the graphs. The instance pointer is set even when there is no application object;
// GetView therefore works in that case too.
CKaView::CKaView() {
  _log(128, "CKaView: constructor\n");
  s_instance = this;
  if (KaAppServices* app = App()) {
    // Overwrites any earlier pointer: the view built last is the one the application uses. The
    // destructor allows for this by comparing before it clears.
    app->m_pView = this;
    // The view answers what the application asks of it; the rest goes on
    // to the answers installed before.
    if (app->m_pPeers != &s_peers) {
      // The present head of the chain has to be read before SetPeers replaces it; in the reverse
      // order s_peers would become its own successor. The test above prevents the same thing when
      // a second view is built while the first still lives: s_peers is then already the head, and
      // a request it passed on would come straight back to it.
      s_peers.SetNext(app->m_pPeers);
      app->SetPeers(&s_peers);
    }
  }
}

// Takes the view out of the application first, then closes its windows and frees its memory, and
// clears the instance pointer last. Until that last step GetView still returns this object, so
// code called from here can find a view that is partly taken down and must rely on the members
// being null once they are freed.
CKaView::~CKaView() {
  if (KaAppServices* app = App()) {
    // Cleared only while it still points here. If a newer view has registered in the meantime, its
    // pointer must survive the end of the older one.
    if (app->m_pView == this) app->m_pView = nullptr;
    // Unlinking works only at the head of the chain, where Next gives the peers that were
    // installed before. When another object has been installed on top, s_peers stays linked below
    // it; its forwarding methods then find no view and do nothing.
    if (app->m_pPeers == &s_peers) app->SetPeers(s_peers.Next());
  }
  // Comes before the deletions, so the page and the curve buffers still exist while these windows
  // close.
  closeLevelWindows();
  // Deleting null has no effect, so a view that is destroyed before OnInitialUpdate ran passes
  // through here and through the buffers below without a special case.
  delete page1;
  page1 = nullptr;
  delete[] coherence;
  coherence = nullptr;
  // The loop runs over the addresses of the four members, not over copies of their values. That
  // way the assignment in its body sets the members themselves to null; with copies they would
  // keep pointing at freed memory. A buffer that was never allocated is null and passes through
  // unharmed.
  for (double** envelope : {&envelope1X, &envelope1Y, &envelope2X, &envelope2Y}) {
    delete[] *envelope;
    *envelope = nullptr;
  }
  // The guard protects a newer view: if one has taken over the instance pointer, neither that
  // pointer nor the run state it is using may be reset by the older view. In the usual case of a
  // single view the test holds and both are cleared.
  if (s_instance == this) {
    s_instance = nullptr;
    // A view that goes in the middle of a recording or a calibration leaves
    // none of its run state to the next one.
    ViewState() = ViewRunState{};
  }
}

// The styles are changed before the base class sees them, so it works with the final set.
// WS_CAPTION includes the WS_BORDER bit, so a plain border goes as well: a style of 0x50800000
// becomes 0x50000000 when the bits are cleared, and 0x52000000 once WS_CLIPCHILDREN is added.
BOOL CKaView::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style &= ~(WS_CAPTION | WS_THICKFRAME);
  // Keeps painting of the view itself out of the areas covered by its child windows. Without it,
  // erasing the view's background could wipe over what they show and make them flicker.
  cs.style |= WS_CLIPCHILDREN;
  return CView::PreCreateWindow(cs);
}

// MFC declares OnDraw as pure virtual in CView, so the override has to exist even though it paints
// nothing. Code added here would run for the view's own window and not as part of the refresh that
// draws the graphs.
void CKaView::OnDraw(CDC*) {}

// Builds the page now because it needs the view's window handle as its parent, which the
// constructor did not have. It is meant to run once for a view, since page1 and page are assigned
// without releasing earlier values. Until it has run both are null, and the other methods have to
// allow for that.
void CKaView::OnInitialUpdate() {
  KaAppServices* app = App();
  HINSTANCE instance = AfxGetInstanceHandle();
  char name[16];
  // The counter goes up after use, so the first page is PAGE0 and the next one PAGE1; it is not
  // reset when a view goes, which keeps names distinct through the run. The buffer is large enough
  // for any int: PAGE with 2147483647 takes 14 characters and the final zero.
  snprintf(name, sizeof name, "PAGE%d", s_pageCounter++);
  // Null when there is no application object or when it has no current scheme. The next line tests
  // it again, because the colours must not be read through a null scheme; Page1 then receives null
  // for both arguments.
  CColorScheme* scheme = app ? app->m_pCurrentScheme : nullptr;
  page1 = new Page1(scheme, scheme ? scheme->m_colors : nullptr);
  // Page1 has to be constructed before this call, which takes it as an argument. The generated
  // name tells this page from those of earlier views, while the title text is the same for all of
  // them.
  page = WGCreatePage(name, GetSafeHwnd(), instance, "PAGE 1", page1, nullptr, 0xC0C0C0, 8, 0x52000000, 0, 0, 0,
                      0, 0);
  // Without a spectrograph the scale shows its strips in the disabled colour.
  connectColorScale();
}

// Passes the new client size on in a fixed order: the base class, the page window, the frame's
// bars and last the impulse envelopes.
void CKaView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  // Windows sends the first size message while the window is being created, before OnInitialUpdate
  // has made the page, so null is a normal case here. The descriptor is checked too before its
  // window is used. The call resizes only: its flags make Windows ignore the zero position and the
  // null window given for the stacking order.
  if (page && WGIsDescValid(page))
    ::SetWindowPos(WGGetPageWindow(page), nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE);
  // The frame may not be available yet when an early size message arrives. The bars are then left
  // alone, and the start-up message lays them out later with the size the view has by that time.
  if (KaAppServices* app = App(); app && app->MainFrame()) app->MainFrame()->RecalcBarLayout(cx, cy);
  // Comes after the page window has been resized, so the envelopes are made anew with the page at
  // its new size and not at the previous one.
  rebuildImpulseEnvelopes();
}

// The last stage of the start, run as a message so that the view's window exists by then. Both
// message parameters are ignored. The order matters: references first, then the jump state, then
// the title and the bar layout, which depend on what was restored.
LRESULT CKaView::OnStartupMessage(WPARAM, LPARAM) {
  _log(128, "CKaView: start-up message\n");
  KaAppServices* app = App();
  // Without an application object there is nothing to restore. The result is 0 here just as after
  // a complete run, so the sender cannot tell the two apart.
  if (!app) return 0;
  // The references of the last run come back; that completes the start.
  app->loadExitRefs();
  // Applied after the references are loaded, so the restored mode and panes find them in place. On
  // an ordinary start this step is skipped and the view keeps the mode that the settings gave it.
  if (app->StartedForJump()) applyJumpState();
  // Waits until the jump state is in, since the title is composed from the current project and
  // preset; made earlier, it could show what was in force before the restore.
  updateTitle();
  // The bars' read-outs take the width of the view as it came up.
  RECT client{};
  // A client rectangle starts at 0, 0, so right and bottom are the width and height, the same pair
  // that OnSize passes: a client area of 1024 by 600 gives 1024 and 600. The rectangle is zeroed
  // beforehand, so a failed call yields 0 by 0 and not random values.
  GetClientRect(&client);
  if (auto* frame = app->MainFrame()) frame->RecalcBarLayout(client.right, client.bottom);
  return 0;
}
