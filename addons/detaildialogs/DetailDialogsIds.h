#pragma once

// The editor numbers of the detail dialogs add-on and the voice kind each
// dialog is opened for.

enum TDetailDialogsEditorId : int {
    kElementDetail = 1, // + element - 1: 1 to 4
    kNormal = 5,
    kPlugin = 13,
    kDrum = 21,
    // Offsets inside the blocks of eight based at kNormal, kPlugin, kDrum.
    kInsertionEffectA = 0,
    kInsertionEffectB = 1,
    kReverb = 2,
    kArpeggio = 3,
    kChorus = 4,
    kControllerSet = 5,
    kControllerSetCommonLFO = 6,
    kPortamento = 12,
    kPluginElement = 20,
    kDrumKey = 28,
    kNativeParameter = 29, // + board 0 to 6 (QM, RK, SW, TZ, UV, WB, XJ)
    kDetailEditorCount = 35,
};

enum TDetailDialogsVoiceKind : int {
    kVoiceKindNone = 0,
    kVoiceKindNormal = 1,
    kVoiceKindPlugin = 2,
    kVoiceKindDrum = 3,
    kVoiceKindNative = 4,
};

// The voice kind of an editor number; kVoiceKindNone outside 1 to 35.
inline TDetailDialogsVoiceKind detailVoiceKind(int number)
{
    if (number >= 1 && number <= 12)
        return kVoiceKindNormal;
    if (number >= 13 && number <= 20)
        return kVoiceKindPlugin;
    if (number >= 21 && number <= 28)
        return kVoiceKindDrum;
    if (number >= 29 && number <= 35)
        return kVoiceKindNative;
    return kVoiceKindNone;
}
