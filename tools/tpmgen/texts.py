"""Texts of the instrument's value tables: choices, category codes, effect
types, wave and arpeggio names. Only the texts live here; styletables.py
turns them into display and assign tables."""

OFF_ON = ['Off', 'On']

NOTE_NAMES = ['C', 'C#', 'D', 'D#', 'E', 'F', 'F#', 'G', 'G#', 'A', 'A#', 'B']


def note_name(n):
    """MIDI note n as the instrument writes it: C-2 is note 0."""
    return '%s%d' % (NOTE_NAMES[n % 12], n // 12 - 2)


# Main voice categories: the two-letter codes the voice header and the
# category pictures use, in value order.
CATEGORIES = ['--', 'Ap', 'Kb', 'Or', 'Gt', 'Ba', 'St', 'Br', 'Rp', 'Ld', 'Pd', 'Sc',
              'Cp', 'Dr', 'Se', 'Me', 'Co']

# Sub-categories of every main category, in value order.
SUB_CATEGORIES = [
    ['--'],
    ['Acoustic', 'Layer', 'Bright', 'Mellow', 'Stage'],
    ['E.Piano', 'Clavi', 'Tines', 'Reed', 'Keys'],
    ['Jazz', 'Rock', 'Pipe', 'Reed', 'Combo'],
    ['Nylon', 'Steel', 'Clean', 'Distortion', 'Jazz'],
    ['Acoustic', 'Finger', 'Pick', 'Slap', 'Synth'],
    ['Solo', 'Ensemble', 'Pizzicato', 'Slow', 'Fast'],
    ['Solo', 'Section', 'Horns', 'Synth'],
    ['Sax', 'Woodwind', 'Flute', 'Pipe'],
    ['Square', 'Saw', 'Sync', 'Soft', 'Hard'],
    ['Warm', 'Bright', 'Choir', 'Motion', 'Dark'],
    ['Poly', 'Pluck', 'Stab', 'Sequence'],
    ['Bell', 'Mallet', 'Marimba', 'Vibes'],
    ['Kit', 'Room', 'Electric', 'Percussion'],
    ['Natural', 'Synthetic', 'Noise', 'Hit'],
    ['Rhythmic', 'Atmosphere', 'Sweep', 'Texture'],
    ['Split', 'Layer', 'Orchestra', 'Ensemble'],
]

EDIT_VOICE_KINDS = ['Normal', 'Drum', 'Plugin']

# Arpeggio.
ARP_UNIT_MULTI = ['50%', '66%', '75%', '100%', '133%', '150%', '200%', '300%', '400%']
ARP_KEY_MODES = ['Sort', 'Thru', 'Direct', 'Sort+Direct']
ARP_VEL_MODES = ['Original', 'Thru']
ARP_CHANGE_TIMING = ['Realtime', 'Measure']
ARP_QUANTIZE = ['1/32', '1/16 Tri', '1/16', '1/8 Tri', '1/8', '1/4 Tri', '1/4']
KNOB_FUNCTIONS = ['Tone', 'EG', 'ARP']
# Preset arpeggio types 0 to 1786, by family; user types and "no type" have
# texts of their own (the dialogs make the user texts).
ARP_PRESETS_LAST = 1786
ARP_FAMILIES = ['Pf', 'Ep', 'Org', 'Gtr', 'Bass', 'Str', 'Brass', 'Reed', 'Lead', 'Pad',
                'Synth', 'Perc', 'Drum', 'Fx', 'Ctrl', 'Combi']
ARP_STYLES = ['Rock', 'Pop', 'Funk', 'Jazz', 'Latin', 'Dance', 'Ballad', 'Techno', 'World',
              'Groove', 'Trance', 'Shuffle']
ARP_NO_TYPE = 0x3FFF


def arp_name(n):
    family = ARP_FAMILIES[n % len(ARP_FAMILIES)]
    style = ARP_STYLES[(n // len(ARP_FAMILIES)) % len(ARP_STYLES)]
    return '%s %s %d' % (family, style, n // (len(ARP_FAMILIES) * len(ARP_STYLES)) + 1)


# Preset waves 1 to 1935 by group (name prefix, count).
WAVE_GROUPS = [('Pf Grand', 120), ('Pf Bright', 60), ('EP Tine', 80), ('EP Reed', 60),
               ('Clavi', 40), ('Organ', 100), ('Accord', 30), ('Guitar Nyl', 70),
               ('Guitar Stl', 80), ('Guitar El', 60), ('Bass Ac', 50), ('Bass El', 100),
               ('Bass Syn', 80), ('Strings', 120), ('Brass', 110), ('Sax', 60),
               ('Wood', 70), ('Pipe', 40), ('Syn Lead', 110), ('Syn Pad', 100),
               ('Choir', 40), ('Bell', 50), ('Mallet', 45), ('Kick', 45), ('Snare', 45),
               ('Tom', 30), ('Cymbal', 30), ('Perc', 60), ('Fx', 50)]
WAVE_PRESETS = sum(n for _, n in WAVE_GROUPS)


# Wave number 0 names no wave; the user waves follow at 8192.
NO_WAVE = 'No Wave'
FIRST_USER_WAVE = 8192
USER_WAVES = 256


def user_wave_name(number):
    return 'User %d' % (number - FIRST_USER_WAVE + 1)


def wave_names():
    names = []
    for prefix, count in WAVE_GROUPS:
        names += ['%s %d' % (prefix, i + 1) for i in range(count)]
    return names


AUDITION_PHRASES = ['%s %d' % (style, i + 1) for style in
                    ('Pop', 'Rock', 'Jazz', 'Funk', 'Latin', 'Dance', 'Ballad', 'Chord')
                    for i in range(16)]

# Common parameters.
KEY_ON_ASSIGN = ['Single', 'Multi']
MONO_POLY = ['Mono', 'Poly']
PORTAMENTO_MODES = ['Fingered', 'Fulltime']
MICRO_TUNING_SCALES = ['Equal', 'Pure Major', 'Pure Minor', 'Werckmeister', 'Kirnberger',
                       'Vallotti', '1/4 Shift', '1/4 Tone', '1/8 Tone', 'Indian', 'Arabic 1',
                       'Arabic 2', 'Arabic 3']
INSERTION_CONNECT = ['Parallel', 'Ins A>B', 'Ins B>A']
INSERTION_CONNECT_PLUGIN = ['Parallel', 'Serial']
# 2, 10 and 11 have no button on the panel.
CONTROLLER_SOURCES = ['PB', 'MW', 'Knob', 'AT', 'FC1', 'FS', 'RB', 'BC', 'AS1', 'AS2',
                      'AS3', 'AS4', 'FC2']
CONTROLLER_DESTINATIONS = [
    'Off', 'Volume', 'Pan', 'Pitch', 'Cutoff', 'Resonance', 'HPF Cutoff', 'Distance',
    'EQ Low', 'EQ Mid', 'EQ High', 'AEG Attack', 'AEG Decay', 'AEG Release', 'FEG Attack',
    'FEG Decay', 'FEG Release', 'FEG Depth', 'PEG Depth', 'LFO Speed', 'LFO PMod',
    'LFO FMod', 'LFO AMod', 'Ins A Param1', 'Ins A Param2', 'Ins A Param3', 'Ins B Param1',
    'Ins B Param2', 'Ins B Param3', 'Rev Send', 'Cho Send', 'Rev Return', 'Cho Return',
    'Porta Time', 'ARP Velocity', 'ARP Gate', 'ARP Swing', 'Element Level', 'Wave Shift',
    'Filter Gain', 'Noise Level']
# Degrees; the element columns show them in 24 pixels.
LFO_PHASES = ['0\u00b0', '90\u00b0', '120\u00b0', '180\u00b0']
LFO_WAVES = ['Tri', 'Tri+', 'Saw Up', 'Saw Down', 'Squ 1/4', 'Squ 1/3', 'Squ', 'Squ 2/3',
             'Squ 3/4', 'Trapezoid', 'S/H 1', 'S/H 2', 'User']
TEMPO_NOTES = ['1/16', '1/8 Tri', '1/16 Dot', '1/8', '1/4 Tri', '1/8 Dot', '1/4',
               '1/2 Tri', '1/4 Dot', '1/2', 'Whole Tri', '1/2 Dot', '1/4x4', '1/4x5',
               '1/4x6', '1/4x7', '1/4x8']
LFO_KEY_ON_RESET = ['Off', 'Each On', '1st On']
LFO_DESTINATIONS = ['Off', 'Ins A', 'Ins B', 'Pan', 'Cutoff', 'Resonance', 'Pitch',
                    'Amplitude', 'Element 1 Level', 'Element 2 Level', 'Element 3 Level',
                    'Element 4 Level']
USER_WAVE_STEPS = ['2', '3', '4', '6', '8', '12', '16']
USER_WAVE_SLOPES = ['Off', 'Wave 1', 'Wave 2', 'Wave 3']

# Elements and drum keys.
WAVE_SELECT = ['Preset', 'User']
INS_EFFECT_SWITCH = ['THRU', 'EF1/A', 'EF2/B']
VELOCITY_CURVES = ['Linear', 'Soft', 'Hard', 'Wide', 'Narrow']
TIME_VELOCITY_SEGMENTS = ['Attack', 'Atk+Dcy', 'Decay', 'All']
# The element filter types in value order: each names the filter the
# element editor's graph draws for that number.
FILTER_TYPES = ['LPF24D', 'LPF24A', 'LPF18', 'LPF18S', 'LPF12', 'LPF6', 'HPF24D', 'HPF12A',
                'BPF12D', 'BPFw', 'BPF6', 'BEF12', 'BEF6', 'Dual LPF', 'Dual HPF', 'Dual BPF',
                'Dual BEF', 'LPF12+BPF6', 'Thru']
EQ_TYPES = ['2 Band', 'Peaking', 'Flat 0.4h', 'Flat 0.3h', 'Flat 0.1h', 'Flat Middle']
ELEMENT_LFO_WAVES = ['Saw', 'Tri', 'Squ']
DRUM_WAVE_TYPES = ['Wave', 'Voice']
ASSIGN_MODES = ['Single', 'Multi']
# Output select of a drum key: through the insertion effect only the effect
# outputs are there.
OUTPUT_SELECT_THRU = ['L&R', 'As1&2', 'As1', 'As2', 'Off']
OUTPUT_SELECT_INS = ['Ins L&R', 'Ins L', 'Ins R']

# Effect types (MSB, LSB), written 0xMLL: family by MSB, variation by LSB.
EFFECT_TYPES = [
    0x000, 0x100, 0x101, 0x110, 0x111, 0x112, 0x120, 0x121, 0x130, 0x140, 0x141, 0x142, 0x143,
    0x102, 0x113, 0x131, 0x108, 0x109, 0x118, 0x119, 0x138, 0x200, 0x210, 0x218, 0x220, 0x230,
    0x240, 0x248, 0x250, 0x258, 0x260, 0x300, 0x301, 0x310, 0x320, 0x400, 0x401, 0x402, 0x500,
    0x501, 0x502, 0x508, 0x509, 0x510, 0x511, 0x512, 0x518, 0x520, 0x530, 0x600, 0x601, 0x608,
    0x610, 0x620, 0x621, 0x622, 0x650, 0x660, 0x700, 0x708, 0x720, 0x721, 0x722, 0x750, 0x760,
    0x800, 0x810, 0x811, 0x850, 0x851, 0x852, 0x853, 0x860, 0x861, 0x862, 0x863, 0x870, 0x871,
    0x872, 0x900, 0x901, 0x910, 0x920, 0x930, 0x931, 0x940, 0x941, 0xA00, 0xA08, 0xA20, 0xA40,
    0xA41, 0xA50, 0xA51, 0xB00, 0xB01, 0xC00, 0xC01, 0xC02, 0xC20, 0xC10, 0xC11, 0xC12, 0xC18,
    0xC30, 0xC40, 0xC41, 0xD00, 0xD10, 0xD20, 0xD30, 0xD50, 0xE00, 0xE10, 0xE20, 0xE30, 0xE40,
    0xE50, 0xF00, 0xF01, 0xF10, 0xF18, 0xF20, 0xF30, 0xF40, 0xF50, 0xF70, 0xF71, 0xF78,
]
REVERB_TYPES = [t for t in EFFECT_TYPES if t == 0 or t >> 8 == 1]
CHORUS_TYPES = [t for t in EFFECT_TYPES if t == 0 or t >> 8 == 2 or 5 <= t >> 8 <= 7]
INSERTION_TYPES = list(EFFECT_TYPES)

# Per family (MSB): the base names of its types by LSB group (LSB >> 4),
# and its sixteen parameters: (name, minimum, maximum, default, display
# style) or None for an unused place.
EFFECT_FAMILIES = {
    0x0: ('No Effect', ['No Effect'], []),
    0x1: ('Reverb', ['Hall', 'Room', 'Stage', 'Plate', 'Space'], [
        ('Reverb Time', 0, 69, 24, 6), ('Diffusion', 0, 10, 10, 0),
        ('Initial Delay', 0, 63, 8, 0), ('HPF Cutoff', 0, 52, 4, 0),
        ('LPF Cutoff', 34, 60, 52, 0), ('Rev Delay', 0, 63, 16, 0), ('Density', 0, 4, 3, 'DsFxDensity'),
        ('Er/Rev Balance', 1, 127, 64, 8), ('High Damp', 1, 10, 6, 0),
        ('Feedback Level', 1, 127, 64, 8), ('Dry/Wet', 1, 127, 64, 8)]),
    0x2: ('Delay', ['Delay LCR', 'Delay LR', 'Delay L', 'Delay R', 'Delay M', 'Delay S',
                    'Delay T'], [
        ('Delay Time L', 1, 7430, 2000, 6), ('Delay Time R', 1, 7430, 3000, 6),
        ('Feedback Time', 1, 7430, 2500, 6), ('Feedback Level', 1, 127, 74, 8),
        ('High Damp', 1, 10, 8, 0), ('EQ Low Gain', 52, 76, 64, 8),
        ('EQ High Gain', 52, 76, 64, 8), ('Dry/Wet', 0, 127, 64, 0)]),
    0x3: ('Echo', ['Echo', 'Echo Wide', 'Echo Tape'], [
        ('Delay Time L', 1, 7430, 2500, 6), ('Feedback L', 1, 127, 80, 8),
        ('Delay Time R', 1, 7430, 2500, 6), ('Feedback R', 1, 127, 80, 8),
        ('High Damp', 1, 10, 8, 0), ('Dry/Wet', 0, 127, 64, 0)]),
    0x4: ('Cross Delay', ['Cross Delay'], [
        ('L to R Delay', 1, 7430, 2000, 6), ('R to L Delay', 1, 7430, 2000, 6),
        ('Feedback Level', 1, 127, 80, 8), ('Input Select', 0, 2, 0, 'DsFxInputSelect'),
        ('High Damp', 1, 10, 8, 0), ('Dry/Wet', 0, 127, 64, 0)]),
    0x5: ('Chorus', ['Chorus', 'Chorus Wide', 'Ensemble', 'Chorus Deep'], [
        ('LFO Frequency', 0, 127, 10, 0), ('LFO PM Depth', 0, 127, 50, 0),
        ('Feedback Level', 1, 127, 64, 8), ('Delay Offset', 0, 127, 10, 0),
        ('EQ Low Gain', 52, 76, 64, 8), ('EQ High Gain', 52, 76, 64, 8),
        ('Dry/Wet', 0, 127, 64, 0)]),
    0x6: ('Flanger', ['Flanger', 'Flanger Deep', 'Flanger Jet', 'Flanger Slow', 'Flanger Mono',
                      'Flanger Wide', 'Flanger Tri'], [
        ('LFO Frequency', 0, 127, 8, 0), ('LFO Depth', 0, 127, 60, 0),
        ('Feedback Level', 1, 127, 90, 8), ('Delay Offset', 0, 63, 2, 0),
        ('LFO Phase', 4, 124, 64, 8), ('Dry/Wet', 0, 127, 64, 0)]),
    0x7: ('Symphonic', ['Symphonic', 'Symphonic Wide', 'Symphonic Deep', 'Symphonic Slow',
                        'Symphonic Mono', 'Symphonic Tri', 'Symphonic Air'], [
        ('LFO Frequency', 0, 127, 12, 0), ('LFO Depth', 0, 127, 70, 0),
        ('Delay Offset', 0, 127, 20, 0), ('Dry/Wet', 0, 127, 64, 0)]),
    0x8: ('Phaser', ['Phaser', 'Phaser Stereo', 'Phaser Mono', 'Phaser Vintage',
                     'Phaser Slow', 'Phaser Fast', 'Phaser Deep', 'Phaser Soft'], [
        ('LFO Frequency', 0, 127, 14, 0), ('LFO Depth', 0, 127, 64, 0),
        ('Phase Shift Offset', 0, 127, 40, 0), ('Feedback Level', 1, 127, 80, 8),
        ('Stage', 3, 10, 6, 0), ('Dry/Wet', 0, 127, 64, 0)]),
    0x9: ('Distortion', ['Distortion', 'Overdrive', 'Amp Sim', 'Fuzz', 'Crunch'], [
        ('Drive', 0, 100, 40, 0), ('EQ Low Gain', 52, 76, 64, 8),
        ('EQ High Gain', 52, 76, 64, 8), ('Output Level', 0, 100, 70, 0),
        ('Edge', 0, 127, 64, 0), ('Dry/Wet', 0, 127, 127, 0)]),
    0xA: ('Rotary', ['Rotary Speaker', 'Rotary 2 Way', 'Tremolo', 'Tremolo Stereo',
                     'Vibrato', 'Vibrato Deep'], [
        ('LFO Frequency', 0, 127, 60, 0), ('LFO Depth', 0, 127, 64, 0),
        ('Horn/Rotor', 1, 127, 64, 8), ('Drive', 0, 100, 20, 0), ('Dry/Wet', 0, 127, 127, 0)]),
    0xB: ('Auto Pan', ['Auto Pan', 'Auto Pan Wide'], [
        ('LFO Frequency', 0, 127, 40, 0), ('L/R Depth', 0, 127, 100, 0),
        ('F/R Depth', 0, 127, 0, 0), ('Pan Direction', 0, 5, 0, 'DsFxPanDirection')]),
    0xC: ('Wah', ['Auto Wah', 'Touch Wah', 'Pedal Wah', 'Wah Distortion', 'Wah Overdrive'], [
        ('LFO Frequency', 0, 127, 30, 0), ('LFO Depth', 0, 127, 64, 0),
        ('Cutoff Offset', 0, 127, 50, 0), ('Resonance', 10, 120, 50, 6),
        ('Sensitivity', 0, 127, 64, 0), ('Dry/Wet', 0, 127, 127, 0)]),
    0xD: ('Dynamics', ['Compressor', 'Limiter', 'Noise Gate', 'Expander', 'Multi Comp',
                       'Enhancer'], [
        ('Attack', 0, 19, 4, 'DsFxAttack'), ('Release', 0, 15, 6, 'DsFxRelease'), ('Threshold', 79, 121, 100, 0),
        ('Ratio', 0, 7, 3, 'DsFxRatio'), ('Output Level', 0, 127, 100, 0)]),
    0xE: ('Lo-Fi', ['Lo-Fi', 'Ring Mod', 'Noisy', 'Digital Turntable', 'Bit Crusher',
                    'Radio'], [
        ('Sampling Freq', 0, 44, 10, 0), ('Word Length', 1, 127, 64, 0),
        ('Output Gain', 0, 18, 9, 0), ('LPF Cutoff', 0, 60, 40, 0),
        ('Filter Type', 0, 2, 0, 'DsFxLoFiFilter'), ('Dry/Wet', 0, 127, 127, 0)]),
    0xF: ('Misc', ['Pitch Change', 'Harmonizer', 'Karaoke', 'Voice Cancel', 'Talking Mod',
                   'Dual Rotor', 'Spin', 'Slicer'], [
        ('Pitch', 40, 88, 64, 8), ('Fine', 14, 114, 64, 8), ('Delay Time', 0, 127, 0, 0),
        ('Feedback Level', 1, 127, 64, 8), ('Dry/Wet', 0, 127, 64, 0)]),
}


def effect_type_name(code):
    family, lsb = code >> 8, code & 0xFF
    _, bases, _ = EFFECT_FAMILIES[family]
    group = lsb >> 4
    base = bases[group % len(bases)]
    variation = lsb & 0x0F
    return base if variation == 0 else '%s %d' % (base, variation + 1)
