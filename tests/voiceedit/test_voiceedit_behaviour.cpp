// The voice edit window's behaviour on the real core: it follows the edit
// buffer, greys in compare mode, keeps voice names ASCII, sounds notes and
// opens the other add-ons' editors.

#include "VoiceEditRig.h"
