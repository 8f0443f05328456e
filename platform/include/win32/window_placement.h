// The flags of WINDOWPLACEMENT (user.h), as GetWindowPlacement reports them.
#pragma once

#define WPF_SETMINPOSITION 0x0001
#define WPF_RESTORETOMAXIMIZED 0x0002  // minimised from the maximised state: a restore maximises it again
