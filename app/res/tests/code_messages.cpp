// The messages written in the code: the literal texts handed to the message boxes, and those the code
// puts together, with a typical name or path.
#include "code_messages.h"

namespace walk {

// Supplies the fixed texts that the message box test shows one after another. The test walks the
// list and hands each entry to its Check, which copies it into a std::string and has CheckBox
// build two boxes for it, one with an icon and one with three buttons, to measure whether the text
// fits. Texts held in string tables take another path: that test reads them from the loaded module
// by id. The vector is built afresh on every call, but its pointers refer to string literals,
// which live as long as the program, so a caller may keep them and must not free them.
std::vector<const char *> CodeMessages() {
  // Adjacent literals join into one entry, so the commas alone separate messages: a lost comma
  // merges two texts without a compile error, and neither is then measured by itself. The front
  // panel message, for example, is two literals but one entry, and its three \n make four lines on
  // screen. Keep line breaks, double blanks and filled-in names or paths as the user would see
  // them, since they decide the width and height the box needs. No entry may be null, because
  // Check builds a std::string from it. Order does not affect the result, and a duplicate is just
  // measured twice.
  return {
      "All channel names must be unique.",
      "All selected logical devices must have names.",
      "Cannot find volume application.",
      "Current FFT size does not match active reference FFT size.",
      "Current FFT size no longer matches active reference FFT size.\r\n\r\nLeaving subtract mode.",
      "Current configuration cannot be deleted.",
      "Discarding weighting curve:  C:\\Quentro\\Weighting\\custom curve.txt",
      "Discovery failed because the serial port is busy.\n",
      "Error opening file.",
      "Error playing signal file.",
      "Error saving file",
      "Failed to allocate multi-media input 0\n",
      "Failed to allocate reference input \n",
      "Failed to allocate the sound-level meter\n",
      "Failed to allocate trace\n",
      "Failed to create frame\n",
      "Insufficient DSP Capacity.",
      "Insufficient Memory",
      "Invalid character in program name.",
      "Logging Disabled",
      "Memory is locked.  Override?",
      "No external devices are configured.",
      "No external devices are configured.  Would you like to add an external device?",
      "No external devices or switchers are configured.",
      "No filters available",
      "No filters available.",
      "No traces were chosen for saving.",
      "No valid external device DLLs were found.",
      "No valid switcher DLLs were found.",
      "No wave output device available.",
      "Please enter an integer between 1 and 128.",
      "Please specify a primary device name.  This name will be used to identify the device in the "
      "\"External Device Information\" dialog.  You may choose not to display this name in the "
      "external device drop-down list",
      "Please specify a wave file.",
      "Please specify an ID in the range 0-9 or A-Z.",
      "Program is empty.",
      "Program is locked.  Override?",
      "Remove all configured devices?",
      "Remove all configured switchers?",
      "Setting EQ access mode to stereo.",
      "Signal type not yet implemented.",
      "Single channel stored programs are not supported.",
      "Sorry, that name is reserved.",
      "Subtract mode requires a captured reference trace.",
      "Subtract mode requires an active reference trace.",
      "The Graphi-Q is in Front Panel mode.  \nThis prevents remote control. \nPlease load a memory "
      "from the device\nto permit remote control.",
      "The active reference register does not contain any trace to save.",
      "The configuration could not be passed to the program.",
      "The device is in use.  Please switch to a different device or exit external device mode before "
      "removing this device.",
      "The name must not contain a comma.",
      "The signal file must have the same sample rate and bits per sample as the current settings.",
      "The unit has been configured to eliminate an\ninput or output that appears in the drop-down "
      "list. \nPlease remove the item from the list.",
      "The visible reference traces do not all have the same sample rate and FFT size.",
      "The wave in device does not support a 44100, 48000, or 96000 sample rate.  Fixed point per "
      "octave transfer function will not be available.",
      "There is no active reference trace to save.",
      "There must be at least two visible reference traces to average.",
      "This zoom cannot be used with the current sample rate because the maximum (Nyquist) is less than the minimum.",
      "Traces from previous versions cannot be saved.\n",
      "Unable to get all EQ filters from unit.",
      "Unable to initialize recording device.",
      "Unable to open the specified file.",
      "Unable to open wave device with current parameters.",
      "WARNING!  Changing unit configuration while the unit is\nin use can cause undesirable noise and "
      "damage drivers.\n\nContinue changing configuration?",
      "You must calibrate to SPL in order to continue.",
      "You must exit external device mode before removing all external devices.",
      "You must select at least two reference traces for averaging.",
      "You must show at least one name in the drop-down list.",
      "You must use the Menu to set all values to default in order to continue.",
      "警告：所有两通道的转换功能的参考轨迹将移除。\r\n\r\n删除所有参考轨迹？",
      "You must enter RTA mode to continue.",
      "You must start Quentro running to continue.",
      "You must enter Transfer mode to continue.",
      "You must set the active trace to continue.",
      "You must display the active trace to continue.",
      "The name \"Balcony left\" is in use by another device.",
      "That ID is being used by \"Balcony left\".",
      "Unknown version (3)",
      "\"/home/user/Quentro/EQ/stage left.eqp\" is not a MediaMatrix file.",
      "\"/home/user/Quentro/EQ/stage left.eqp\" is not a program for the current device type.",
      "\"/home/user/Quentro/EQ/stage left.eqp\" is damaged: it does not hold a whole audio matrix program.",
  };
}

}  // namespace walk
