"""The names a musician reads for the parameters: the detail dialogs show
them as labels (130 to 140 pixels wide in the editor's 8-point font, so a
name stays within about 25 characters), the remote control's display as
page texts. The control names of the named-parameter tables stay what they
are; only these texts are shown.

A name is looked up by the full control name first (for the few parameters
whose short name means something else in another block), then by the short
name the definition file used to carry (the control name without its kind
prefix, memory.py), so the names a link gives its targets are the same for
every voice kind that shares the link."""

import re

# By full control name: where the short name is shared but the meaning is not.
BY_CONTROL = {
    'kNrmElmAssign': 'Element Switch',
    'kDrmKeyAssign': 'Key Switch',
    'kPlgElmVoiceNumber': 'Board Voice Number',
    'kPlgElmBankMSB': 'Board Bank MSB',
    'kPlgElmBankLSB': 'Board Bank LSB',
    'kPlgElmNoteShift': 'Note Shift',
    'kNrmAudNoteShift': 'Audition Note Shift',
    'kDrmAudNoteShift': 'Audition Note Shift',
    'kPlgAudNoteShift': 'Audition Note Shift',
    'kPlgElmLFOSpeed': 'LFO Speed',
    'kPlgElmHPFCutoffFreq': 'HPF Cutoff',
}


def _numbered(stem, first, last, text):
    return {'%s%d' % (stem, i): text % i for i in range(first, last + 1)}


# By short name.
NAMES = {
    # Voice name, category, arpeggio (common, extra block).
    **_numbered('VoiceName', 1, 10, 'Name Character %d'),
    'VoiceMainCategory': 'Main Category',
    'VoiceSubCategory': 'Sub Category',
    'ARPType': 'Arp Type',
    'ARPSw': 'Arp Switch',
    'ARPHold': 'Arp Hold',
    'ARPUnitMulti': 'Arp Unit Multiply',
    'ARPNoteLimitLow': 'Arp Note Limit Low',
    'ARPNoteLimitHigh': 'Arp Note Limit High',
    'ARPVeloLimitLow': 'Arp Velocity Limit Low',
    'ARPVeloLimitHigh': 'Arp Velocity Limit High',
    'ARPKeyMode': 'Arp Key Mode',
    'ARPVelMode': 'Arp Velocity Mode',
    'ARPChangeTiming': 'Arp Change Timing',
    'ARPQauntVal': 'Arp Quantize Value',
    'ARPQuantStrength': 'Arp Quantize Strength',
    'ARPVelRate': 'Arp Velocity Rate',
    'ARPGTRate': 'Arp Gate Time Rate',
    'ARPSwing': 'Arp Swing',
    'ARPTempo': 'Arp Tempo',
    **_numbered('ARPSF', 1, 5, 'Arp Sub Function %d'),
    'KnobFunc': 'Knob Function',
    'Pan': 'Pan',
    'QEDDecayTime': 'Quick Decay Time',
    'QEDSustainLevel': 'Quick Sustain Level',
    'QEDFEGAtkTime': 'Quick Filter Attack',
    'QEDFEGDecayTime': 'Quick Filter Decay',
    'QEDFEGReleaseTime': 'Quick Filter Release',
    'QEDFEGDepth': 'Quick Filter EG Depth',
    'KnobA': 'Knob A',
    'KnobB': 'Knob B',
    'EQLowGain': 'EQ Low Gain',
    'EQLowMidGain': 'EQ Low Mid Gain',
    'EQHighMidGain': 'EQ High Mid Gain',
    'EQHighGain': 'EQ High Gain',
    'Assign1': 'Assign 1',
    'Assign2': 'Assign 2',
    'CutoffFreq': 'Cutoff',
    'Resonance': 'Resonance',
    'AttackTime': 'Attack Time',
    'ReleaseTime': 'Release Time',
    # Common block.
    'Volume': 'Volume',
    'KeyOnAssign': 'Key On Assign',
    'QEDMonoPoly': 'Mono/Poly',
    'MicroTuningScale': 'Micro Tuning Scale',
    'QEDPitchBendUpper': 'Pitch Bend Upper',
    'QEDPitchBendLower': 'Pitch Bend Lower',
    'QEDPitchBendRange': 'Pitch Bend Range',
    'QEDPortamentoMode': 'Portamento Mode',
    'QEDPortamentoSw': 'Portamento Switch',
    'QEDPortamentoTime': 'Portamento Time',
    'PortamentoMode': 'Portamento Time Mode',
    'ReverbSend': 'Reverb Send',
    'ChorusSend': 'Chorus Send',
    'MicroTuningRoot': 'Micro Tuning Root',
    'LegatoSlope': 'Legato Slope',
    'InsertionConnectType': 'Insertion Connect',
    'InsEffReverbSendLevel': 'Insertion Reverb Send',
    'InsEffChorusSendLevel': 'Insertion Chorus Send',
    # Effects; their sixteen parameters are named by the effect type.
    'RevType': 'Reverb Type',
    'RevReturn': 'Reverb Return',
    'RevPan': 'Reverb Pan',
    'ChoType': 'Chorus Type',
    'ChoReturn': 'Chorus Return',
    'ChoPan': 'Chorus Pan',
    'ChoChoToRev': 'Chorus to Reverb',
    'InsAType': 'Insertion A Type',
    'InsBType': 'Insertion B Type',
    **_numbered('Param', 1, 16, 'Parameter %d'),
    **{k: v for fx in ('Rev', 'Cho', 'InsA', 'InsB')
       for k, v in _numbered(fx + 'Param', 1, 16, 'Parameter %d').items()},
    # Controller sets.
    **_numbered('CtrlSrc', 1, 6, 'Control %d Source'),
    **_numbered('CtrlDest', 1, 6, 'Control %d Destination'),
    **_numbered('CtrlDepth', 1, 6, 'Control %d Depth'),
    # Common LFO.
    'LFOPhase': 'LFO Phase',
    'LFOWave': 'LFO Wave',
    'LFOSpeed': 'LFO Speed',
    'LFOTempoSpeed': 'LFO Tempo Speed',
    'LFOTempoSync': 'LFO Tempo Sync',
    'LFODelayTime': 'LFO Delay Time',
    'LFOFadeInTime': 'LFO Fade In Time',
    'LFOHoldTime': 'LFO Hold Time',
    'LFOFadeOutTime': 'LFO Fade Out Time',
    'LFOKeyOnReset': 'LFO Key On Reset',
    **_numbered('LFODest', 1, 3, 'LFO Destination %d'),
    **_numbered('LFODepth', 1, 3, 'LFO Depth %d'),
    'UserWaveTotalStep': 'User Wave Steps',
    'UserWaveSlope': 'User Wave Slope',
    **_numbered('UserWaveStepValue', 1, 16, 'User Wave Step %d'),
    'LFORandomSpeedDepth': 'LFO Random Speed',
    # Element.
    'WaveSelect': 'Wave Bank',
    'WaveNumber': 'Wave Number',
    'VoiceNumber': 'Voice Number',
    'RandomPan': 'Random Pan',
    'AlternatePan': 'Alternate Pan',
    'ScalingPan': 'Scaling Pan',
    'NoteLimitLow': 'Note Limit Low',
    'NoteLimitHigh': 'Note Limit High',
    'VeloLimitLow': 'Velocity Limit Low',
    'VeloLimitHigh': 'Velocity Limit High',
    'VeloCrossFade': 'Velocity Cross Fade',
    'KeyOnDelay': 'Key On Delay',
    'KeyOnDelayTempoSync': 'Key On Delay Sync',
    'KeyOnDelayTempo': 'Key On Delay Tempo',
    'InsEffSwitch': 'Insertion Effect',
    'CtrlBoxSw': 'Control Set Switches',
    'LFOBoxSw': 'LFO Switches',
    'HalfDamperSw': 'Half Damper Switch',
    # Amplitude.
    'Level': 'Level',
    'LevelVeloSens': 'Level Velocity Sens',
    'LevelSensVoloCurve': 'Level Velocity Curve',
    'AEGAttackTime': 'Amp EG Attack Time',
    'AEGDecay1Time': 'Amp EG Decay 1 Time',
    'AEGDecay2Time': 'Amp EG Decay 2 Time',
    'AEGReleaseTime': 'Amp EG Release Time',
    'AEGInitLevel': 'Amp EG Initial Level',
    'AEGAttackLevel': 'Amp EG Attack Level',
    'AEGDecay1Level': 'Amp EG Decay 1 Level',
    'AEGDecay2Level': 'Amp EG Decay 2 Level',
    'AEGTimeVeloSegment': 'Amp EG Velocity Segment',
    'AEGTimeVeloSens': 'Amp EG Time Velo Sens',
    'LevelKeyFollowSens': 'Level Key Follow Sens',
    **_numbered('LevelScalingBP', 1, 4, 'Level Scaling Point %d'),
    **_numbered('LevelScalingOffset', 1, 4, 'Level Scaling Offset %d'),
    'AEGTimeKeyFollowSens': 'Amp EG Key Follow Sens',
    'AEGTimeKeyFollowCenterNotes': 'Amp EG Key Center Note',
    'AEGSustainTime': 'Amp EG Sustain Time',
    # Pitch.
    'CoarseTune': 'Coarse Tune',
    'FineTune': 'Fine Tune',
    'VeloPitchSens': 'Pitch Velocity Sens',
    'RandomPitchSens': 'Random Pitch',
    'PEGHoldTime': 'Pitch EG Hold Time',
    'PEGAttackTime': 'Pitch EG Attack Time',
    'PEGDecay1Time': 'Pitch EG Decay 1 Time',
    'PEGDecay2Time': 'Pitch EG Decay 2 Time',
    'PEGReleaseTime': 'Pitch EG Release Time',
    'PEGHoldLevel': 'Pitch EG Hold Level',
    'PEGAttackLevel': 'Pitch EG Attack Level',
    'PEGDecay1Level': 'Pitch EG Decay 1 Level',
    'PEGDecay2Level': 'Pitch EG Decay 2 Level',
    'PEGReleaseLevel': 'Pitch EG Release Level',
    'PEGDepth': 'Pitch EG Depth',
    'PEGTimeVeloSegment': 'Pitch EG Velo Segment',
    'PEGTimeVeloSens': 'Pitch EG Time Velo Sens',
    'PEGLevelVeloSens': 'Pitch EG Level Velo Sens',
    'PEGLevelSensVeloCurve': 'Pitch EG Velocity Curve',
    'PitchKeyFollowSens': 'Pitch Key Follow Sens',
    'PitchKeyFollowCenterNote': 'Pitch Key Center Note',
    'PEGTimeKeyFollowSens': 'Pitch EG Key Follow Sens',
    'PEGTimeKeyFollowCenterNote': 'Pitch EG Key Center Note',
    'PitchFineScalingSens': 'Fine Scaling Sens',
    # Filter.
    'FilterType': 'Filter Type',
    'FilterCutoffFreq': 'Cutoff Frequency',
    'FilterCutoffVeloSens': 'Cutoff Velocity Sens',
    'FilterResonance': 'Resonance',
    'FilterResoVeloSens': 'Resonance Velo Sens',
    'HPFCutoffFreq': 'HPF Cutoff Frequency',
    'Distance': 'Distance',
    'FilterGain': 'Filter Gain',
    'FEGHoldTime': 'Filter EG Hold Time',
    'FEGAttackTime': 'Filter EG Attack Time',
    'FEGDecay1Time': 'Filter EG Decay 1 Time',
    'FEGDecay2Time': 'Filter EG Decay 2 Time',
    'FEGReleaseTime': 'Filter EG Release Time',
    'FEGHoldLevel': 'Filter EG Hold Level',
    'FEGAttackLevel': 'Filter EG Attack Level',
    'FEGDecay1Level': 'Filter EG Decay 1 Level',
    'FEGDecay2Level': 'Filter EG Decay 2 Level',
    'FEGReleaseLevel': 'Filter EG Release Level',
    'FEGDepth': 'Filter EG Depth',
    'FEGTimeVeloSegment': 'Filter EG Velo Segment',
    'FEGTimeVeloSens': 'Filter EG Time Velo Sens',
    'FEGLevelVeloSens': 'Filter EG Level Velo Sens',
    'FEGLevelVeloCurve': 'Filter EG Velocity Curve',
    'FilterCutoffKeyFollowSens': 'Cutoff Key Follow Sens',
    **_numbered('FilterCutoffScalingBP', 1, 4, 'Cutoff Scaling Point %d'),
    **_numbered('FilterCutoffScalingOffset', 1, 4, 'Cutoff Scaling Offset %d'),
    'HPFCutoffKeyFollowSens': 'HPF Key Follow Sens',
    'FEGTimeKeyFollowSens': 'Filter EG Key Follow Sens',
    'FEGTimeKeyFollowCenterNote': 'Filter EG Key Center',
    # Equaliser of an element or a drum key.
    'EQType': 'EQ Type',
    'EQResonance': 'EQ Resonance',
    'EQ1Freq': 'EQ1 Frequency',
    'EQ1Gain': 'EQ1 Gain',
    'EQ2Freq': 'EQ2 Frequency',
    'EQ2Gain': 'EQ2 Gain',
    # LFO of an element.
    'LFOKeyOnSync': 'LFO Key On Sync',
    'LFOKeyOnDelayTime': 'LFO Key On Delay',
    'LFOAModDepth': 'LFO Amp Mod Depth',
    'LFOPModDepth': 'LFO Pitch Mod Depth',
    'LFOFModDepth': 'LFO Filter Mod Depth',
    'LFOPhaseOffset': 'LFO Phase Offset',
    # Drum key.
    'WaveType': 'Wave Type',
    'RcvNoteOff': 'Receive Note Off',
    'AssignMode': 'Assign Mode',
    'AlternateGroup': 'Alternate Group',
    'OutputSelect': 'Output Select',
    # Plug-in element.
    'VeloSensDepth': 'Velocity Sens Depth',
    'VeloSensOffset': 'Velocity Sens Offset',
    'LFOPitchDepth': 'LFO Pitch Depth',
    'LFODelay': 'LFO Delay',
    'MWFilterCtrl': 'Mod Wheel Filter',
    'MWPM': 'Mod Wheel Pitch Mod',
    'MWFM': 'Mod Wheel Filter Mod',
    'MWAM': 'Mod Wheel Amp Mod',
    'ATPitch': 'Aftertouch Pitch',
    'ATCutoff': 'Aftertouch Cutoff',
    'ATPM': 'Aftertouch Pitch Mod',
    'ATFM': 'Aftertouch Filter Mod',
    'ATAM': 'Aftertouch Amp Mod',
    'AC1CtrlNo': 'AC1 Control Number',
    'AC1Cutoff': 'AC1 Cutoff',
    'AC1PM': 'AC1 Pitch Mod',
    'AC1FM': 'AC1 Filter Mod',
    'AC1AM': 'AC1 Amp Mod',
    'PitchEGInitialLevel': 'Pitch EG Initial Level',
    'PitchEGAttackTime': 'Pitch EG Attack Time',
    'PitchEGReleaseLevel': 'Pitch EG Release Level',
    'PitchEGReleaseTime': 'Pitch EG Release Time',
    'EQLowFreq': 'EQ Low Frequency',
    'EQHighFreq': 'EQ High Frequency',
    'PluginBoardType': 'Plug-in Board',
    # Audition.
    'PhraseNumber': 'Audition Phrase',
    'VeloShift': 'Velocity Shift',
    # Bytes no control names.
    'Reserved': 'Reserved',
}

# The boards' own parameters, by the control name without "kPlgNtv".
BOARD_NAMES = {
    'QMUnisonSw': 'Unison Switch',
    'QMArpStepSw': 'Arp/Step Seq Switch',
    'QMTempo': 'Tempo',
    'QMLFO2Speed': 'LFO2 Speed',
    'QMSyncPitch': 'Sync Pitch',
    'QMFMDepth': 'FM Depth',
    'QMVCODetune': 'VCO Detune',
    'QMVCO1Edge': 'VCO1 Edge',
    'QMVCO1PulseWidth': 'VCO1 Pulse Width',
    'QMVCO1PWMDepth': 'VCO1 PWM Depth',
    'QMVCO2Edge': 'VCO2 Edge',
    'QMVCO2PulseWidth': 'VCO2 Pulse Width',
    'QMVCO2PWMDepth': 'VCO2 PWM Depth',
    'QMMixerVCO1Level': 'Mixer VCO1 Level',
    'QMMixerVCO2Level': 'Mixer VCO2 Level',
    'QMMixerRingMod': 'Mixer Ring Modulator',
    'QMMixerNoiseLevel': 'Mixer Noise Level',
    'QMMixerFeedbackLevel': 'Mixer Feedback Level',
    'QMDistortionDrive': 'Distortion Drive',
    'QMAC1Destination': 'AC1 Destination',
    'QMAC1Depth': 'AC1 Depth',
    'QMVCFFilterMod': 'VCF Mod Depth',
    'QMFilterEGDepth': 'Filter EG Depth',
    'QMFilterEGAttackTime': 'Filter EG Attack Time',
    'QMFilterEGDecayTime': 'Filter EG Decay Time',
    'QMFilterEGSustainLevel': 'Filter EG Sustain Level',
    'QMFilterEGReleaseTime': 'Filter EG Release Time',
    'QMVCAAmpModDepth': 'VCA Amp Mod Depth',
    'QMAMPEGAttackTime': 'Amp EG Attack Time',
    'QMAMPEGDecayTime': 'Amp EG Decay Time',
    'QMAMPEGSustainLevel': 'Amp EG Sustain Level',
    'QMAMPEGReleaseTIme': 'Amp EG Release Time',
    'RKWBMode': 'Wide Band Mode',
    'RKSustainCurve': 'Sustain Curve',
    'RKEQLoFreq': 'EQ Low Frequency',
    'RKEQLoGain': 'EQ Low Gain',
    'RKEQHiFreq': 'EQ High Frequency',
    'RKEQHiGain': 'EQ High Gain',
    'RKRevSend': 'Reverb Send',
    'RKChoSend': 'Chorus Send',
    'RKInsLFOFreq': 'Insertion LFO Frequency',
    'RKInsLFODepth': 'Insertion LFO Depth',
    'RKInsFeedbackLevel': 'Insertion Feedback',
    'RKInsDryWetLevel': 'Insertion Dry/Wet',
    'RKInsOffset': 'Insertion Offset',
    'RKInsDrive': 'Insertion Drive',
    'RKInsClipCurve': 'Insertion Clip Curve',
    'RKInsDelayTime': 'Insertion Delay Time',
    'TZFeedBack': 'Feedback Level',
    'TZPortamentoMode': 'Portamento Mode',
    'TZPortamentoStep': 'Portamento Step',
    'TZPitchBendStep': 'Pitch Bend Step',
    'TZAC4Controller': 'AC4 Controller',
    'TZAC4ParamSelect': 'AC4 Parameter Select',
    'TZAC4ParamDepth': 'AC4 Parameter Depth',
    'TZRcvTzSysEx': 'Receive Board Messages',
    'WBMode': 'Wide Band Mode',
    'WBSustainCurve': 'Sustain Curve',
    'WBEQLoFreq': 'EQ Low Frequency',
    'WBEQLoGain': 'EQ Low Gain',
    'WBEQHiFreq': 'EQ High Frequency',
    'WBEQHiGain': 'EQ High Gain',
    'WBRevSend': 'Reverb Send',
    'WBChoSend': 'Chorus Send',
    'WBInsLFOFreq': 'Insertion LFO Frequency',
    'WBInsLFODepth': 'Insertion LFO Depth',
    'WBInsFeedback': 'Insertion Feedback',
    'WBInsDryWet': 'Insertion Dry/Wet',
    'WBInsOffset': 'Insertion Offset',
    'WBInsDrive': 'Insertion Drive',
    'WBInsClipCurve': 'Insertion Clip Curve',
    'WBInsDelayTime': 'Insertion Delay Time',
    'XJFilterEQDepth': 'Filter EQ Depth',
    'XJPressureNo': 'Pressure Control',
    'XJPressureDepth': 'Pressure Depth',
    'XJEmbouchureNo': 'Embouchure Control',
    'XJEmbouchureDepth': 'Embouchure Depth',
    'XJTonguingNo': 'Tonguing Control',
    'XJTonguingDepth': 'Tonguing Depth',
    'XJScreamNo': 'Scream Control',
    'XJScreamDepth': 'Scream Depth',
    'XJBreathNoiseNo': 'Breath Noise Control',
    'XJBreathNoiseDepth': 'Breath Noise Depth',
    'XJGrowlNo': 'Growl Control',
    'XJGrowlDepth': 'Growl Depth',
    'XJThroatNo': 'Throat Control',
    'XJThroutDepth': 'Throat Depth',
    'XJHarmonicNo': 'Harmonic Control',
    'XJHarmonicDepth': 'Harmonic Depth',
    'XJDampingNo': 'Damping Control',
    'XJDampingDepth': 'Damping Depth',
    'XJAbsorptionNo': 'Absorption Control',
    'XJAbsorptionDepth': 'Absorption Depth',
    'XJBreathMode': 'Breath Mode',
    **_numbered('TZCarrier', 1, 6, 'Carrier %d Level'),
    **_numbered('TZMod', 1, 6, 'Modulator %d Level'),
    **{'WBEL%dLevel' % i: 'Element %d Level' % i for i in range(1, 5)},
    **{'WBAC%dEL%d' % (i, i): 'AC%d Element %d Level' % (i, i) for i in range(1, 5)},
}
# The two drum-kit boards share their parameters' names.
for _kit in ('SW', 'UV'):
    for _i in range(1, 5):
        BOARD_NAMES.update({
            '%sNoteSel%d' % (_kit, _i): 'Note %d' % _i,
            '%sNoteSel%dTune' % (_kit, _i): 'Note %d Tune' % _i,
            '%sNoteSel%dLevel' % (_kit, _i): 'Note %d Level' % _i,
            '%sNoteSel%dPan' % (_kit, _i): 'Note %d Pan' % _i,
            '%sNoteSel%dIns' % (_kit, _i): 'Note %d Insertion' % _i,
            '%sNoteSel%dRev' % (_kit, _i): 'Note %d Reverb Send' % _i,
        })
    BOARD_NAMES.update({
        _kit + 'InsLowEQFreq': 'Insertion Low EQ Freq',
        _kit + 'InsLowEQGain': 'Insertion Low EQ Gain',
        _kit + 'InsHighEQFreq': 'Insertion High EQ Freq',
        _kit + 'InsHighEQGain': 'Insertion High EQ Gain',
        _kit + 'InsLFOFreq': 'Insertion LFO Frequency',
        _kit + 'InsLFODepth': 'Insertion LFO Depth',
        _kit + 'InsDrive': 'Insertion Drive',
        _kit + 'InsDryWet': 'Insertion Dry/Wet',
    })

# What a name a musician reads looks like: words and numbers with single
# blanks between them; a word is capitalised, an abbreviation in capitals
# (with a number right after it, as in EQ1 or LFO2), or a joined pair such
# as Mono/Poly or Dry/Wet. No word runs two into one (no capital after a
# small letter) and no blank stands at either end.
_WORD = r"(?:[A-Z][a-z]+|[a-z]+|[A-Z]{1,4}\d?|\d+|[A-Z][a-z]*-[a-z]+)"
_READABLE = re.compile(r"^%s(?:/%s)?(?: %s(?:/%s)?)*$" % ((_WORD,) * 4))
MAX_LENGTH = 25


def readable(name):
    return bool(_READABLE.match(name)) and len(name) <= MAX_LENGTH


def shown(control, short):
    """The name shown for a parameter of the main file."""
    name = BY_CONTROL.get(control) or NAMES.get(short)
    if name is None:
        raise AssertionError('no name for %s (%s)' % (control, short))
    return name


def link_item(short):
    """The name a link gives its target."""
    if short in NAMES:
        return NAMES[short]
    return short  # the effect families' names are words already


def board(short):
    name = BOARD_NAMES.get(short)
    if name is None:
        raise AssertionError('no name for the board parameter %s' % short)
    return name


def check(names):
    bad = [n for n in names if not readable(n)]
    if bad:
        raise AssertionError('names that do not read as words: %s' % ', '.join(sorted(set(bad))))
