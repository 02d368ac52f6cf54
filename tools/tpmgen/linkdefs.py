"""Initial-data links: selectors whose value decides what their dependent
parameters mean. A link has one target list (the low bytes of its targets;
each target keeps the high and middle byte of its source) and one map from
the selector's data (upper-case hex) to a data set; a data set gives every
target its definition and, unless KEEP, a new value."""

import prmnames
import texts

KEEP = None  # the target keeps its value (clamped into a one-byte range)


class Item:
    def __init__(self, name, lo, hi, value=KEEP, disp=0, size=1, asgn=None):
        self.name = prmnames.link_item(name)
        self.lo, self.hi = lo, hi
        self.value = value
        self.disp = disp
        self.size = size
        self.asgn = asgn if asgn is not None else (4 if size == 2 else 0)


class DataSet:
    def __init__(self, name, items, transmit=0):
        self.name = name
        self.items = items
        self.transmit = transmit


class Link:
    def __init__(self, name, targets, keys):
        self.name = name
        self.targets = targets  # low bytes
        self.keys = keys        # [(key, data set)]


def _hex1(v):
    return '%02X' % v


# Element and drum-key equaliser: shelves use both bands, peaking the first
# band and its resonance, the flat types nothing.
def _eq(name, res, band1, band2):
    off = -1
    return DataSet(name, [
        Item('EQResonance', 1, 120, disp=6 if res else off),
        Item('EQ1Freq', 32 if not res else 100, 2000 if not res else 10000, size=2,
             disp=0 if band1 else off),
        Item('EQ1Gain', 52, 76, disp=8 if band1 else off),
        Item('EQ2Freq', 500, 16000, size=2, disp=0 if band2 else off),
        Item('EQ2Gain', 52, 76, disp=8 if band2 else off),
    ])


EQ_SHELF = _eq('InitEQShelf', False, True, True)
EQ_PEAK = _eq('InitEQPeaking', True, True, False)
EQ_FLAT = _eq('InitEQFlat', False, False, False)

SUB_CATEGORY_SETS = [
    DataSet('InitSubCategory%d' % i,
            [Item('VoiceSubCategory', 0, len(subs) - 1, disp='DsSubCategory%d' % i)])
    for i, subs in enumerate(texts.SUB_CATEGORIES)
]

ROOT_OFF = DataSet('InitRootOff', [Item('MicroTuningRoot', 0, 11, disp=-1)])
ROOT_ON = DataSet('InitRootOn', [Item('MicroTuningRoot', 0, 11, disp='DsNoteRoot')])


def _effect_set(family):
    _, _, params = texts.EFFECT_FAMILIES[family]
    items = []
    for i in range(16):
        if i < len(params):
            name, lo, hi, default, disp = params[i]
            items.append(Item(name, lo, hi, default, disp, size=2))
        else:
            items.append(Item('Param%d' % (i + 1), 0, 127, 0, -1, size=2))
    return DataSet('InitEffect%X' % family, items)


EFFECT_SETS = {family: _effect_set(family) for family in texts.EFFECT_FAMILIES}

# A drum key plays a wave or a voice; the kept wave number is sent either way.
DRUM_WAVE = DataSet('InitDrumWave', [
    Item('WaveNumber', 1, texts.WAVE_PRESETS, disp='DsWaveName', size=2),
    Item('VoiceNumber', 0, 0x7F7F7F, disp=-1, size=3),
], transmit=1)
DRUM_VOICE = DataSet('InitDrumVoice', [
    Item('WaveNumber', 1, texts.WAVE_PRESETS, disp=-1, size=2),
    Item('VoiceNumber', 0, 0x7F7F7F, disp=0, size=3),
], transmit=1)

WAVE_PRESET = DataSet('InitWavePreset', [
    Item('WaveNumber', 1, texts.WAVE_PRESETS, 1, 'DsWaveName', size=2)], transmit=1)
WAVE_USER = DataSet('InitWaveUser', [
    Item('WaveNumber', 8192, 8447, 8192, 'DsWaveName', size=2)], transmit=1)

OUTPUT_THRU = DataSet('InitOutputThru', [
    Item('OutputSelect', 0, len(texts.OUTPUT_SELECT_THRU) - 1, disp='DsOutputSelectThru')])
OUTPUT_INS = DataSet('InitOutputIns', [
    Item('OutputSelect', 0, len(texts.OUTPUT_SELECT_INS) - 1, disp='DsOutputSelectIns')])

# Element filter: which of cutoff, resonance (the width of band types) and
# the distance of the dual types a filter type uses; the through type none.
# Ranges and values stay; only whether the controls show changes.
def _filter(name, cutoff, resonance, distance):
    def shown(on, style):
        return style if on else -1
    return DataSet(name, [
        Item('FilterCutoffFreq', 0, 255, disp=shown(cutoff, 0), size=2),
        Item('FilterCutoffVeloSens', 0, 127, disp=shown(cutoff, 8)),
        Item('FilterResonance', 0, 127, disp=shown(resonance, 0)),
        Item('FilterResoVeloSens', 0, 127, disp=shown(resonance, 8)),
        Item('Distance', 0, 255, disp=shown(distance, 0), size=2),
    ])


FILTER_SINGLE = _filter('InitFilterSingle', True, True, False)
FILTER_NO_RESONANCE = _filter('InitFilterNoResonance', True, False, False)
FILTER_DUAL = _filter('InitFilterDual', True, True, True)
FILTER_THRU = _filter('InitFilterThru', False, False, False)
# By type number: 5 is the 6 dB low-pass, 13 to 17 use two cut-off points,
# 18 passes the signal through.
FILTER_BY_TYPE = ([FILTER_SINGLE] * 5 + [FILTER_NO_RESONANCE] + [FILTER_SINGLE] * 7 + [FILTER_DUAL] * 5
                  + [FILTER_THRU])

SUSTAIN_OFF = DataSet('InitSustainOff', [Item('AEGSustainTime', 0, 127, disp=-1)])
SUSTAIN_ON = DataSet('InitSustainOn', [Item('AEGSustainTime', 0, 127, disp=0)])

LINKS = [
    # 44 e 00 and 4A k 00.
    Link('eq', [0x01, 0x02, 0x04, 0x05, 0x07],
         [('00', EQ_SHELF), ('01', EQ_PEAK)] + [(_hex1(t), EQ_FLAT) for t in range(2, 6)]),
    # x 70 0C: the sub-categories of the main category.
    Link('category', [0x0D],
         [(_hex1(i), s) for i, s in enumerate(SUB_CATEGORY_SETS)]),
    # x 00 04: the equal scale has no root. A byte past the scales (a
    # damaged voice) shows the root too: without a key of its own the root
    # would keep whatever the voice before it left.
    Link('scale', [0x0F],
         [('00', ROOT_OFF)] + [(_hex1(i), ROOT_ON) for i in range(1, 0x80)]),
    # x 0m 00, all effect blocks: keyed by the type's (MSB, LSB).
    Link('effect', list(range(0x02, 0x22, 2)),
         [('%02X%02X' % (c >> 8, c & 0xFF), EFFECT_SETS[c >> 8]) for c in texts.EFFECT_TYPES]),
    # 47 k 01.
    Link('drum_wave', [0x06, 0x08], [('00', DRUM_WAVE), ('01', DRUM_VOICE)]),
    # 41 e 01.
    Link('wave_select', [0x03], [('00', WAVE_PRESET), ('01', WAVE_USER)]),
    # 47 k 11.
    Link('output', [0x12], [('00', OUTPUT_THRU), ('01', OUTPUT_INS), ('02', OUTPUT_INS)]),
    # 41 e 1D: the sustain time of the amplitude block.
    Link('half_damper', [0x3E], [('00', SUSTAIN_OFF), ('01', SUSTAIN_ON)]),
    # 43 e 00: the filter type shows the controls it uses.
    Link('filter', [0x01, 0x03, 0x05, 0x06, 0x0A], [(_hex1(t), s) for t, s in enumerate(FILTER_BY_TYPE)]),
]

LINK_INDEX = {l.name: i for i, l in enumerate(LINKS)}


def data_sets():
    """Every data set once, in the order of first use."""
    seen = []
    for link in LINKS:
        for _, s in link.keys:
            if s not in seen:
                seen.append(s)
    return seen
