"""Ranges, starting values and styles of the named parameters, as rules on
their names: the first rule whose pattern matches the whole name decides.
Values are plain numbers (what a control shows before its display style);
memory.py packs them into data bytes by the assign style.

A spec's init may be a function of the block context (element index,
drum key) for the few parameters whose starting value differs between
instances. Parameters that a link redefines (its targets) get their
definitions from the link's data set for the selector's starting value."""

import re

import texts


class P:
    """One parameter: range lo..hi, starting value, display style (a
    built-in number, -1 for none, or a table name), size in bytes, assign
    style (None: 4 for two bytes, 0 otherwise; or a table name), the link
    it drives (a name of linkdefs.LINKS)."""

    def __init__(self, lo, hi, init=None, disp=0, size=1, asgn=None, link=None):
        self.lo, self.hi = lo, hi
        self.init = lo if init is None else init
        self.disp = disp
        self.size = size
        self.asgn = asgn if asgn is not None else (4 if size == 2 else 0)
        self.link = link


def choice(table, labels, init=0, link=None):
    return P(0, len(labels) - 1, init, disp=table, link=link)


def word(lo, hi, init=None, disp=0):
    return P(lo, hi, init, disp, size=2)


LEVEL = P(0, 127)
SIGNED = P(0, 127, 64, disp=8)        # -64 .. +63
CENTRED = P(1, 127, 64, disp=8)       # -63 .. +63
SWITCH = choice('DsOffOn', texts.OFF_ON)
ON = choice('DsOffOn', texts.OFF_ON, 1)
NOTE = P(0, 127, 0, disp='DsNoteName')
GAIN = P(52, 76, 64, disp=8)          # -12 .. +12 dB
OFFSET = word(1, 255, 128, disp=9)    # -127 .. +127, two 7-bit bytes
EG_TIME = LEVEL
INIT_NAME = 'Init Voice'


def _name_char(ctx):
    return ord(INIT_NAME[ctx['number'] - 1])


# Reserved bytes: no name for the controls, no text.
RESERVED = P(0, 127, 0, disp=-1)

K = r'k(?:Nrm|Drm|Plg)'      # any voice kind
NRM = r'kNrm'

RULES = [
    # Voice common, extra block (x 70).
    (K + r'ComVoiceName(\d+)', P(32, 126, _name_char)),
    (K + r'ComVoiceMainCategory', choice('DsCategory', texts.CATEGORIES, link='category')),
    (K + r'ComVoiceSubCategory', choice('DsSubCategory0', texts.SUB_CATEGORIES[0])),
    (K + r'ComARPType', word(0, 8447, 0, 'DsArpType')),
    (K + r'ComARPSw', SWITCH),
    (K + r'ComARPHold', SWITCH),
    (K + r'ComARPUnitMulti', choice('DsArpUnitMulti', texts.ARP_UNIT_MULTI, 3)),
    (K + r'ComARPNoteLimitLow', NOTE),
    (K + r'ComARPNoteLimitHigh', P(0, 127, 127, disp='DsNoteName')),
    (K + r'ComARPVeloLimitLow', P(1, 127, 1)),
    (K + r'ComARPVeloLimitHigh', P(1, 127, 127)),
    (K + r'ComARPKeyMode', choice('DsArpKeyMode', texts.ARP_KEY_MODES)),
    (K + r'ComARPVelMode', choice('DsArpVelMode', texts.ARP_VEL_MODES)),
    (K + r'ComARPChangeTiming', choice('DsArpChangeTiming', texts.ARP_CHANGE_TIMING)),
    (K + r'ComARPQauntVal', choice('DsArpQuantize', texts.ARP_QUANTIZE, 2)),
    (K + r'ComARPQuantStrength', P(0, 100, 100)),
    (K + r'ComARPVelRate', word(0, 200, 100)),
    (K + r'ComARPGTRate', word(0, 200, 100)),
    (K + r'ComARPSwing', SIGNED),
    (K + r'ComARPTempo', word(5, 300, 120)),
    # Arpeggio slots: presets, user types and 16383, "no type".
    (K + r'ComARPSF\d', word(0, texts.ARP_NO_TYPE, texts.ARP_NO_TYPE, 'DsArpType')),
    (K + r'ComKnobFunc', choice('DsKnobFunction', texts.KNOB_FUNCTIONS)),
    (K + r'ComPan', CENTRED),
    (K + r'ComQED(DecayTime|SustainLevel|FEG\w+)', SIGNED),
    (K + r'ComKnob[AB]', SIGNED),
    (K + r'ComEQ\w*Gain', GAIN),
    (K + r'ComAssign[12]', SIGNED),
    (K + r'Com(CutoffFreq|Resonance|AttackTime|ReleaseTime)', SIGNED),

    # Voice common block (x 00).
    (K + r'ComVolume', P(0, 127, 100)),
    (K + r'ComKeyOnAssign', choice('DsKeyOnAssign', texts.KEY_ON_ASSIGN)),
    (K + r'ComQEDMonoPoly', choice('DsMonoPoly', texts.MONO_POLY, 1)),
    (K + r'ComMicroTuningScale', choice('DsMicroTuningScale', texts.MICRO_TUNING_SCALES,
                                        link='scale')),
    (K + r'ComQEDPitchBendUpper', P(16, 88, 66, disp=8)),
    (K + r'ComQEDPitchBendLower', P(16, 88, 62, disp=8)),
    (K + r'ComQEDPitchBendRange', P(0, 24, 2)),
    (K + r'Com(QED)?PortamentoMode', choice('DsPortamentoMode', texts.PORTAMENTO_MODES)),
    (K + r'ComQEDPortamentoSw', SWITCH),
    (K + r'ComQEDPortamentoTime', LEVEL),
    (K + r'ComReverbSend', P(0, 127, 40)),
    (K + r'ComChorusSend', LEVEL),
    (K + r'ComMicroTuningRoot', choice('DsNoteRoot', texts.NOTE_NAMES)),
    (K + r'ComLegatoSlope', P(1, 7, 4)),
    (r'kPlgComInsertionConnectType', choice('DsInsConnectPlugin', texts.INSERTION_CONNECT_PLUGIN)),
    (K + r'ComInsertionConnectType', choice('DsInsConnect', texts.INSERTION_CONNECT)),
    (K + r'ComInsEff(Reverb|Chorus)SendLevel', LEVEL),

    # Effects. The sixteen parameters take their definitions from the link
    # of the type.
    (K + r'RevType', P(0, len(texts.REVERB_TYPES) - 1, texts.REVERB_TYPES.index(0x100),
                       disp='DsReverbType', size=2, asgn='AsReverbType', link='effect')),
    (K + r'ChoType', P(0, len(texts.CHORUS_TYPES) - 1, texts.CHORUS_TYPES.index(0x500),
                       disp='DsChorusType', size=2, asgn='AsChorusType', link='effect')),
    (K + r'InsAType', P(0, len(texts.INSERTION_TYPES) - 1, texts.INSERTION_TYPES.index(0x900),
                        disp='DsInsertionType', size=2, asgn='AsInsertionType', link='effect')),
    (K + r'InsBType', P(0, len(texts.INSERTION_TYPES) - 1, texts.INSERTION_TYPES.index(0xD00),
                        disp='DsInsertionType', size=2, asgn='AsInsertionType', link='effect')),
    (K + r'(Rev|Cho|InsA|InsB)Param\d+', word(0, 127)),
    (K + r'(Rev|Cho)Return', P(0, 127, 64)),
    (K + r'(Rev|Cho)Pan', CENTRED),
    (K + r'ChoChoToRev', LEVEL),

    # Controller sets.
    (K + r'ComCtrlSrc\d', choice('DsCtrlSource', texts.CONTROLLER_SOURCES, 1)),
    (K + r'ComCtrlDest\d', word(0, len(texts.CONTROLLER_DESTINATIONS) - 1, 0, 'DsCtrlDestination')),
    (K + r'ComCtrlDepth\d', SIGNED),

    # Common LFO of normal voices.
    (NRM + r'ComLFOPhase', choice('DsLFOPhase', texts.LFO_PHASES)),
    (NRM + r'ComLFOWave', choice('DsLFOWave', texts.LFO_WAVES)),
    (NRM + r'ComLFOSpeed', P(0, 63, 20)),
    (NRM + r'ComLFOTempoSpeed', choice('DsTempoNote', texts.TEMPO_NOTES, 6)),
    (NRM + r'ComLFOTempoSync', SWITCH),
    (NRM + r'ComLFOHoldTime', P(0, 127, 127)),
    (NRM + r'ComLFO(Delay|FadeIn|FadeOut)Time', LEVEL),
    (NRM + r'ComLFOKeyOnReset', choice('DsLFOKeyOnReset', texts.LFO_KEY_ON_RESET)),
    (NRM + r'ComLFODest\d', choice('DsLFODestination', texts.LFO_DESTINATIONS)),
    (NRM + r'ComLFODepth\d', LEVEL),
    (NRM + r'ComUserWaveTotalStep', choice('DsUserWaveSteps', texts.USER_WAVE_STEPS, 6)),
    (NRM + r'ComUserWaveSlope', choice('DsUserWaveSlope', texts.USER_WAVE_SLOPES)),
    (NRM + r'ComUserWaveStepValue\d+', SIGNED),
    (NRM + r'ComLFORandomSpeedDepth', LEVEL),

    # Equalisers of elements and drum keys share their link.
    (r'k(NrmElm|DrmKey)EQType', choice('DsEQType', texts.EQ_TYPES, link='eq')),
    (r'k(NrmElm|DrmKey)EQResonance', P(1, 120, 7, disp=6)),
    (r'k(NrmElm|DrmKey)EQ1Freq', word(32, 2000, 200)),
    (r'k(NrmElm|DrmKey)EQ2Freq', word(500, 16000, 4000)),
    (r'k(NrmElm|DrmKey)EQ[12]Gain', GAIN),

    # Normal elements.
    (NRM + r'ElmAssign', P(0, 1, lambda ctx: 1 if ctx['element'] == 0 else 0, disp='DsOffOn')),
    (NRM + r'ElmWaveSelect', choice('DsWaveSelect', texts.WAVE_SELECT, link='wave_select')),
    (NRM + r'ElmWaveNumber', word(1, texts.WAVE_PRESETS, 1, 'DsWaveName')),
    (NRM + r'ElmRandomPan', LEVEL),
    (NRM + r'Elm(Alternate|Scaling)?Pan', SIGNED),
    (NRM + r'ElmNoteLimitLow', NOTE),
    (NRM + r'ElmNoteLimitHigh', P(0, 127, 127, disp='DsNoteName')),
    (NRM + r'ElmVeloLimitLow', P(1, 127, 1)),
    (NRM + r'ElmVeloLimitHigh', P(1, 127, 127)),
    (NRM + r'ElmVeloCrossFade', LEVEL),
    (NRM + r'ElmKeyOnDelay', LEVEL),
    (NRM + r'ElmKeyOnDelayTempoSync', SWITCH),
    (NRM + r'ElmKeyOnDelayTempo', choice('DsTempoNote', texts.TEMPO_NOTES, 6)),
    (NRM + r'ElmInsEffSwitch', choice('DsInsEffectSwitch', texts.INS_EFFECT_SWITCH)),
    (NRM + r'ElmCtrlBoxSw', P(0, 63, 0)),
    (NRM + r'ElmLFOBoxSw', P(0, 7, 0)),
    (NRM + r'ElmHalfDamperSw', choice('DsOffOn', texts.OFF_ON, link='half_damper')),
    # Amplitude.
    (NRM + r'ElmLevel', P(0, 127, 100)),
    (NRM + r'ElmLevelSensVoloCurve', choice('DsVelocityCurve', texts.VELOCITY_CURVES)),
    (NRM + r'ElmAEGInitLevel', LEVEL),
    (NRM + r'ElmAEG(Attack|Decay1|Decay2)Level', P(0, 127, 127)),
    (NRM + r'ElmAEG\w*Time', EG_TIME),
    (NRM + r'ElmAEGTimeVeloSegment', choice('DsTimeVeloSegment', texts.TIME_VELOCITY_SEGMENTS)),
    (NRM + r'ElmAEGTimeKeyFollowCenterNotes', P(0, 127, 60, disp='DsNoteName')),
    (NRM + r'ElmLevelScalingBP(\d)', P(0, 127, lambda ctx: 24 + 24 * ctx['number'],
                                         disp='DsNoteName')),
    (NRM + r'ElmLevelScalingOffset\d', OFFSET),
    (NRM + r'Elm(LevelVeloSens|AEGTimeVeloSens|LevelKeyFollowSens|AEGTimeKeyFollowSens)', SIGNED),
    # Pitch.
    (NRM + r'ElmCoarseTune', P(16, 112, 64, disp=8)),
    (NRM + r'ElmRandomPitchSens', LEVEL),
    (NRM + r'ElmPEG\w*Level', OFFSET),
    (NRM + r'ElmPEG\w*Time', EG_TIME),
    (NRM + r'ElmPEGTimeVeloSegment', choice('DsTimeVeloSegment', texts.TIME_VELOCITY_SEGMENTS)),
    (NRM + r'ElmPEGLevelSensVeloCurve', choice('DsVelocityCurve', texts.VELOCITY_CURVES)),
    (NRM + r'Elm\w*CenterNote', P(0, 127, 60, disp='DsNoteName')),
    (NRM + r'Elm(FineTune|VeloPitchSens|PEGDepth|PEGTimeVeloSens|PEGLevelVeloSens'
           r'|PitchKeyFollowSens|PEGTimeKeyFollowSens|PitchFineScalingSens)', SIGNED),
    # Filter.
    (NRM + r'ElmFilterType', choice('DsFilterType', texts.FILTER_TYPES, link='filter')),
    (NRM + r'ElmFilterCutoffFreq', word(0, 255, 255)),
    (NRM + r'ElmFilterResonance', LEVEL),
    (NRM + r'ElmHPFCutoffFreq', LEVEL),
    (NRM + r'Elm(Distance|FilterGain)', word(0, 255, 128)),
    (NRM + r'ElmFEG\w*Level', OFFSET),
    (NRM + r'ElmFEG\w*Time', EG_TIME),
    (NRM + r'ElmFEGTimeVeloSegment', choice('DsTimeVeloSegment', texts.TIME_VELOCITY_SEGMENTS)),
    (NRM + r'ElmFEGLevelVeloCurve', choice('DsVelocityCurve', texts.VELOCITY_CURVES)),
    (NRM + r'ElmFilterCutoffScalingBP(\d)', P(0, 127, lambda ctx: 24 + 24 * ctx['number'],
                                               disp='DsNoteName')),
    (NRM + r'ElmFilterCutoffScalingOffset\d', OFFSET),
    (NRM + r'Elm\w*(Sens|FEGDepth)', SIGNED),
    # LFO of an element.
    (NRM + r'ElmLFOWave', choice('DsElementLFOWave', texts.ELEMENT_LFO_WAVES, 1)),
    (NRM + r'ElmLFOKeyOnSync', SWITCH),
    (NRM + r'ElmLFOSpeed', P(0, 63, 20)),
    (NRM + r'ElmLFOPhaseOffset', choice('DsLFOPhase', texts.LFO_PHASES)),
    (NRM + r'ElmLFODepth\d', P(0, 127, 127)),
    (NRM + r'ElmLFO\w+', LEVEL),

    # Drum keys.
    (r'kDrmKeyAssign', ON),
    (r'kDrmKeyWaveType', choice('DsDrumWaveType', texts.DRUM_WAVE_TYPES, link='drum_wave')),
    (r'kDrmKeyRcvNoteOff', ON),
    (r'kDrmKeyAssignMode', choice('DsAssignMode', texts.ASSIGN_MODES)),
    (r'kDrmKeyAlternateGroup', LEVEL),
    (r'kDrmKeyWaveNumber', word(1, texts.WAVE_PRESETS, lambda ctx: 1 + ctx['key'],
                                'DsWaveName')),
    # A voice as MSB << 16 | LSB << 8 | program; the default drum voice 63, 16.
    (r'kDrmKeyVoiceNumber', P(0, 0x7F7F7F, 0x3F1000, size=3, asgn=0)),
    (r'kDrmKeyRandomPan', LEVEL),
    (r'kDrmKey(Alternate)?Pan', SIGNED),
    (r'kDrmKeyReverbSend', P(0, 127, 40)),
    (r'kDrmKeyChorusSend', LEVEL),
    (r'kDrmKeyInsEffSwitch', choice('DsInsEffectSwitch', texts.INS_EFFECT_SWITCH, link='output')),
    (r'kDrmKeyOutputSelect', choice('DsOutputSelectThru', texts.OUTPUT_SELECT_THRU)),
    (r'kDrmKeyLevel', P(0, 127, 100)),
    (r'kDrmKeyCoarseTune', P(16, 112, 64, disp=8)),
    (r'kDrmKeyFilterCutoffFreq', word(0, 255, 255)),
    (r'kDrmKeyFilterResonance', LEVEL),
    (r'kDrmKeyHPFCutoffFreq', LEVEL),
    (r'kDrmKey\w+', SIGNED),

    # Plug-in element.
    (r'kPlgElmBank(MSB|LSB)', LEVEL),
    (r'kPlgElmVoiceNumber', LEVEL),
    (r'kPlgElm(NoteShift|ATPitch)', P(40, 88, 64, disp=8)),
    (r'kPlgElmVeloSens(Depth|Offset)', P(0, 127, 64)),
    (r'kPlgElm(MWFilterCtrl|ATCutoff|AC1Cutoff)', OFFSET),
    (r'kPlgElmAC1CtrlNo', P(0, 95, 16)),
    (r'kPlgElmPitchEG\w+', SIGNED),
    (r'kPlgElmEQ(Low|High)Gain', GAIN),
    (r'kPlgElmEQLowFreq', P(4, 40, 14)),
    (r'kPlgElmEQHighFreq', P(28, 58, 38)),
    (r'kPlgElm\w+', LEVEL),
    # The board: its code (MSB << 16 | LSB << 8 | product number), 0 for
    # none; the facade shows the boards' names.
    (r'kPlgNtvPluginBoardType', P(0, 0x7F7F7F, 0, disp='PlugInBoardName', size=3, asgn=0)),

    # Audition phrases.
    (K + r'AudPhraseNumber', word(0, len(texts.AUDITION_PHRASES) - 1, 0, 'DsAuditionPhrase')),
    (K + r'AudNoteShift', P(40, 88, 64, disp=8)),
    (K + r'AudVeloShift', SIGNED),
]

_COMPILED = [(re.compile(pattern + r'$'), spec) for pattern, spec in RULES]


def spec_of(name):
    """The rule's spec for a named parameter and the number its name ends
    in (for the parameters of a run), or (None, None)."""
    for pattern, spec in _COMPILED:
        m = pattern.match(name)
        if m:
            digits = re.search(r'(\d+)$', name)
            return spec, int(digits.group(1)) if digits else None
    return None, None


# The parameters of the system and part blocks, which no control names:
# (low byte, name, spec). Every other byte of these blocks is reserved.
SYSTEM = [
    (0x00, 'Edit Voice Kind', choice('DsEditVoiceKind', texts.EDIT_VOICE_KINDS)),
    (0x01, 'Master Volume', P(0, 127, 127)),
    (0x02, 'Master Transpose', P(40, 88, 64, disp=8)),
    (0x03, 'Master Tune', SIGNED),
    # Sixteen switch bits, one nibble a byte.
    (0x60, 'Panel Switches', P(0, 0xFFFF, 0, size=4, asgn=1)),
]
PART = [
    (0x00, 'Bank Select MSB', P(0, 127, 63)),
    (0x01, 'Bank Select LSB', P(0, 127, 8)),
    (0x02, 'Program', LEVEL),
    (0x03, 'Receive Channel', P(0, 15, 0, disp=22)),
    (0x04, 'Mono/Poly', choice('DsMonoPoly', texts.MONO_POLY, 1)),
    (0x05, 'Key On Assign', choice('DsKeyOnAssign', texts.KEY_ON_ASSIGN)),
    (0x06, 'Note Shift', P(40, 88, 64, disp=8)),
    (0x07, 'Detune', SIGNED),
    (0x08, 'Note Limit Low', NOTE),
    (0x09, 'Note Limit High', P(0, 127, 127, disp='DsNoteName')),
    (0x0A, 'Velocity Limit Low', P(1, 127, 1)),
    # The part's silencing parameter (solo and mute).
    (0x0B, 'Volume', P(0, 127, 100)),
    (0x0C, 'Velocity Sens Depth', P(0, 127, 64)),
    (0x0D, 'Velocity Sens Offset', P(0, 127, 64)),
    (0x0E, 'Pan', CENTRED),
    (0x0F, 'Reverb Send', P(0, 127, 40)),
    (0x10, 'Chorus Send', LEVEL),
    (0x11, 'Dry Level', P(0, 127, 127)),
    (0x12, 'Velocity Limit High', P(1, 127, 127)),
]
