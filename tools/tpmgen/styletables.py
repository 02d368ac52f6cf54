"""Display and assign style tables of the main file. A parameter names a
table by its name here; the table's style number is 100 plus its place in
the list. Keys of display tables are the value bytes as upper-case hex."""

import effecttexts
import texts

FIRST_TABLE = 100
# Tables of the selected plug-in board start at 500, so the main list must
# stay below 400 entries.
MAX_MAIN_TABLES = 400


class DispTable:
    def __init__(self, name, entries, sz_prm=0, board=False):
        self.name = name
        self.entries = entries  # [(key, text)]
        self.sz_prm = sz_prm
        self.board = board  # the boards add their own entries after the first


class AsgnTable:
    def __init__(self, name, codes, prm_size):
        self.name = name
        self.codes = codes  # the data of each entry, as one number
        self.prm_size = prm_size


def value_key(value, size):
    return '%0*X' % (2 * size, value)


def _choices(labels, size=1, first=0):
    return [(value_key(first + i, size), text) for i, text in enumerate(labels)]


def effect_pair(code):
    """An effect type code 0xMLL as its two data bytes (MSB, LSB)."""
    return (code >> 8, code & 0xFF)


DISPLAY = [
    DispTable('DsOffOn', _choices(texts.OFF_ON)),
    DispTable('DsCategory', _choices(texts.CATEGORIES)),
] + [
    DispTable('DsSubCategory%d' % i, _choices(subs)) for i, subs in enumerate(texts.SUB_CATEGORIES)
] + [
    DispTable('DsEditVoiceKind', _choices(texts.EDIT_VOICE_KINDS)),
    DispTable('DsArpType', [(value_key(n, 2), texts.arp_name(n))
                            for n in range(texts.ARP_PRESETS_LAST + 1)]
              + [(value_key(texts.ARP_NO_TYPE, 2), 'No Type')]),
    DispTable('DsArpUnitMulti', _choices(texts.ARP_UNIT_MULTI)),
    DispTable('DsNoteName', [(value_key(n, 1), texts.note_name(n)) for n in range(128)]),
    DispTable('DsArpKeyMode', _choices(texts.ARP_KEY_MODES)),
    DispTable('DsArpVelMode', _choices(texts.ARP_VEL_MODES)),
    DispTable('DsArpChangeTiming', _choices(texts.ARP_CHANGE_TIMING)),
    DispTable('DsArpQuantize', _choices(texts.ARP_QUANTIZE)),
    DispTable('DsKnobFunction', _choices(texts.KNOB_FUNCTIONS)),
    DispTable('DsKeyOnAssign', _choices(texts.KEY_ON_ASSIGN)),
    DispTable('DsMonoPoly', _choices(texts.MONO_POLY)),
    DispTable('DsPortamentoMode', _choices(texts.PORTAMENTO_MODES)),
    DispTable('DsMicroTuningScale', _choices(texts.MICRO_TUNING_SCALES)),
    DispTable('DsNoteRoot', _choices(texts.NOTE_NAMES)),
    DispTable('DsInsConnect', _choices(texts.INSERTION_CONNECT)),
    DispTable('DsInsConnectPlugin', _choices(texts.INSERTION_CONNECT_PLUGIN)),
    # Effect types are shown by their place in the assign table.
    DispTable('DsReverbType', _choices([texts.effect_type_name(c) for c in texts.REVERB_TYPES], 2)),
    DispTable('DsChorusType', _choices([texts.effect_type_name(c) for c in texts.CHORUS_TYPES], 2)),
    DispTable('DsInsertionType',
              _choices([texts.effect_type_name(c) for c in texts.INSERTION_TYPES], 2)),
    DispTable('DsCtrlSource', _choices(texts.CONTROLLER_SOURCES)),
    DispTable('DsCtrlDestination', _choices(texts.CONTROLLER_DESTINATIONS, 2)),
    DispTable('DsLFOPhase', _choices(texts.LFO_PHASES)),
    DispTable('DsLFOWave', _choices(texts.LFO_WAVES)),
    DispTable('DsTempoNote', _choices(texts.TEMPO_NOTES)),
    DispTable('DsLFOKeyOnReset', _choices(texts.LFO_KEY_ON_RESET)),
    DispTable('DsLFODestination', _choices(texts.LFO_DESTINATIONS)),
    DispTable('DsUserWaveSteps', _choices(texts.USER_WAVE_STEPS)),
    DispTable('DsUserWaveSlope', _choices(texts.USER_WAVE_SLOPES)),
    DispTable('DsWaveSelect', _choices(texts.WAVE_SELECT)),
    # Preset waves 1 to 1935 (0 plays none), then the user waves; kept in
    # this order so every earlier row keeps its place.
    DispTable('DsWaveName', _choices(texts.wave_names(), 2, first=1)
              + [(value_key(0, 2), texts.NO_WAVE)]
              + [(value_key(texts.FIRST_USER_WAVE + k, 2), texts.user_wave_name(texts.FIRST_USER_WAVE + k))
                 for k in range(texts.USER_WAVES)]),
    DispTable('DsInsEffectSwitch', _choices(texts.INS_EFFECT_SWITCH)),
    DispTable('DsVelocityCurve', _choices(texts.VELOCITY_CURVES)),
    DispTable('DsTimeVeloSegment', _choices(texts.TIME_VELOCITY_SEGMENTS)),
    DispTable('DsFilterType', _choices(texts.FILTER_TYPES)),
    DispTable('DsEQType', _choices(texts.EQ_TYPES)),
    DispTable('DsElementLFOWave', _choices(texts.ELEMENT_LFO_WAVES)),
    DispTable('DsDrumWaveType', _choices(texts.DRUM_WAVE_TYPES)),
    DispTable('DsAssignMode', _choices(texts.ASSIGN_MODES)),
    DispTable('DsOutputSelectThru', _choices(texts.OUTPUT_SELECT_THRU)),
    DispTable('DsOutputSelectIns', _choices(texts.OUTPUT_SELECT_INS)),
    DispTable('DsAuditionPhrase', _choices(texts.AUDITION_PHRASES, 2)),
    # The board-selection parameter: no board, then one entry per board that
    # the PlugIn folder defines (the core adds them).
    DispTable('PlugInBoardName', [('000000', '----------')], board=True),
]
# The effect parameters' value texts come last, so no style above moves.
DISPLAY += effecttexts.display_tables(DispTable, _choices)

ASSIGN = [
    AsgnTable('AsReverbType', texts.REVERB_TYPES, 2),
    AsgnTable('AsChorusType', texts.CHORUS_TYPES, 2),
    AsgnTable('AsInsertionType', texts.INSERTION_TYPES, 2),
]

_DISPLAY_INDEX = {t.name: i for i, t in enumerate(DISPLAY)}
_ASSIGN_INDEX = {t.name: i for i, t in enumerate(ASSIGN)}


def disp(name):
    """The display style number of a table."""
    return FIRST_TABLE + _DISPLAY_INDEX[name]


def asgn(name):
    """The assign style number of a table."""
    return FIRST_TABLE + _ASSIGN_INDEX[name]


def display_table(style):
    return DISPLAY[style - FIRST_TABLE]


def assign_table(style):
    return ASSIGN[style - FIRST_TABLE]


def check():
    if texts.WAVE_PRESETS != 1935 or texts.ARP_PRESETS_LAST != 1786:
        raise AssertionError('the preset wave and arpeggio counts are the instrument\'s')
    effecttexts.check(texts.EFFECT_FAMILIES)
    if len(DISPLAY) >= MAX_MAIN_TABLES:
        raise AssertionError('%d display tables reach the board styles' % len(DISPLAY))
    for t in DISPLAY:
        keys = [k for k, _ in t.entries]
        if len(set(keys)) != len(keys):
            raise AssertionError('%s: keys repeat' % t.name)
        if any(k != k.upper() for k in keys):
            raise AssertionError('%s: lower-case key' % t.name)
    for t in ASSIGN:
        if len(set(t.codes)) != len(t.codes):
            raise AssertionError('%s: entries repeat' % t.name)
        for c in t.codes:
            if any(b > 0x7F for b in effect_pair(c)):
                raise AssertionError('%s: entry %X is not 7-bit' % (t.name, c))
