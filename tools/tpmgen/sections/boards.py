"""The Fenwick plug-in boards: one definition file per board in PlugIn/
(board identity, its native block, its display-style tables, empty assign
style lists) and its voice file (two banks of 128 voice names).

The native block overlays the main block "PluginNative" (4C 20 00-3F): it has
the same name, MIDI type, memory size and line count, so that the board's
block takes the main block's place when the board is selected. Its named
parameters are the board's rows of the named-parameter tables; a row is two
bytes exactly when the next named row lies two higher, and every unnamed
byte is a 1-byte reserved parameter (display style -1)."""

import os

import prmnames
from tpm import DataError, Section, document, hexbytes, named_list

HERE = os.path.dirname(os.path.abspath(__file__))
NAMED_SOURCE = os.path.join(HERE, '..', '..', 'namedprm', 'named_prm.txt')

NATIVE_BLOCK = 'PluginNative'
NATIVE_HIGH, NATIVE_MIDDLE = 0x4C, 0x20
NATIVE_BYTES = 64
VOICE_MSB = 64
VOICE_BANKS = 2  # LSB 0 and 1

# Board code bytes (MSB, LSB, product number), in the order of the tables.
BOARDS = [
    ('QM', (1, 0, 1), 'Analog', ['Lead', 'Bass', 'Brass', 'Pad', 'Sync', 'Seq', 'Poly', 'Noise']),
    ('RK', (1, 0, 2), 'Piano', ['Grand', 'Upright', 'EP', 'Tine', 'Reed', 'Clav', 'Harpsi', 'Celesta']),
    ('SW', (1, 0, 3), 'Drums', ['Kit', 'Snare', 'Kick', 'Tom', 'Cymbal', 'Perc', 'Hat', 'Clap']),
    ('TZ', (1, 0, 4), 'FM', ['Bell', 'EPiano', 'Bass', 'Brass', 'Organ', 'Mallet', 'Pluck', 'Chime']),
    ('UV', (1, 0, 5), 'Voices', ['Choir', 'Aahs', 'Oohs', 'Scat', 'Hum', 'Voice', 'Formant', 'Whisper']),
    ('WB', (1, 0, 6), 'Organ', ['Tonewheel', 'Combo', 'Church', 'Perc', 'Jazz', 'Rock', 'Gospel', 'Theatre']),
    ('XJ', (1, 0, 7), 'Wind', ['Sax', 'Flute', 'Clarinet', 'Trumpet', 'Oboe', 'Horn', 'Tuba', 'Pipe']),
]

# Display-style tables of every board, styles 500 + index.
TABLES = [
    ('OnOff', 1, [(0, 'Off'), (1, 'On')]),
    ('Mode', 1, [(0, 'Mode 1'), (1, 'Mode 2'), (2, 'Mode 3'), (3, 'Mode 4')]),
]
STYLE_ONOFF, STYLE_MODE = 500, 501
STYLE_DECIMAL, STYLE_CENTRED, STYLE_RESERVED = 0, 8, -1
ASSIGN_PLAIN, ASSIGN_14BIT = 0, 4


def board_name(code):
    return 'Fenwick-' + code


def file_base(code):
    return 'Fenwick' + code


def _named_rows():
    import importlib.util
    path = os.path.join(HERE, '..', '..', 'namedprm', 'gen_named_prm.py')
    found = importlib.util.spec_from_file_location('gen_named_prm', path)
    mod = importlib.util.module_from_spec(found)
    found.loader.exec_module(mod)
    return {name: rows for name, _, _, rows in mod.parse(NAMED_SOURCE)}


def _style(name, size):
    """Display style, assign style, minimum and maximum of a named row."""
    if size == 2:
        return STYLE_DECIMAL, ASSIGN_14BIT, (0x00, 0x00), (0x7F, 0x7F)
    if name.endswith('Sw'):
        return STYLE_ONOFF, ASSIGN_PLAIN, (0,), (1,)
    if name.endswith('Mode'):
        return STYLE_MODE, ASSIGN_PLAIN, (0,), (3,)
    if name.endswith(('Pan', 'Tune', 'Gain', 'Detune')):
        return STYLE_CENTRED, ASSIGN_PLAIN, (0x01,), (0x7F,)
    return STYLE_DECIMAL, ASSIGN_PLAIN, (0,), (0x7F,)


def native_params(rows):
    """(low, size, name, display, assign, min bytes, max bytes, initial) for
    every byte of the native block, reserved bytes included."""
    rows = sorted(rows, key=lambda r: r[1])
    lows = [low for _, low in rows]
    params = []
    named = {}
    for i, (name, low) in enumerate(rows):
        size = 2 if i + 1 < len(lows) and lows[i + 1] == low + 2 else 1
        named[low] = (name, size)
    low = 0
    while low < NATIVE_BYTES:
        if low in named:
            name, size = named[low]
            display, assign, lo, hi = _style(name, size)
            init = tuple(0x40 if display == STYLE_CENTRED else 0 for _ in range(size))
            params.append((low, size, prmnames.board(name[len('kPlgNtv'):]), display, assign, lo, hi, init))
            low += size
        else:
            params.append((low, 1, prmnames.NAMES['Reserved'], STYLE_RESERVED, ASSIGN_PLAIN, (0,), (0x7F,), (0,)))
            low += 1
    prmnames.check([p[2] for p in params])
    if sum(p[1] for p in params) != NATIVE_BYTES:
        raise DataError('native block is not %d bytes' % NATIVE_BYTES)
    return params


def _native_block(code, params):
    s = Section('Blk' + NATIVE_BLOCK)
    s.set('MemSize', NATIVE_BYTES)
    s.set('midi', 0)
    s.set('adrsInfoSize', 1)
    first = (NATIVE_HIGH, NATIVE_MIDDLE, 0x00)
    last = (NATIVE_HIGH, NATIVE_MIDDLE, NATIVE_BYTES - 1)
    s.set('info0', [hexbytes(first), hexbytes(last), '000000', '000000', 0])
    s.set('Name', NATIVE_BLOCK)
    s.set('BlkPrmSize', len(params))
    s.set('size', NATIVE_BYTES)
    line = 0
    for low, size, name, display, assign, lo, hi, init in params:
        adrs = hexbytes((NATIVE_HIGH, NATIVE_MIDDLE, low))
        s.set(line, [adrs, 0, low, size, '%02X' % lo[0], '%02X' % hi[0], '%02X' % init[0],
                     assign, display, 65535, name])
        line += 1
        for k in range(1, size):
            more = hexbytes((NATIVE_HIGH, NATIVE_MIDDLE, low + k))
            s.set(line, [more, 0, low + k, 1, '%02X' % lo[k], '%02X' % hi[k], '%02X' % init[k]])
            line += 1
    return s


def board_file(code, type_bytes, family, params):
    head = Section('PlugInBorad')
    head.set('Name', board_name(code))
    head.set('MSB', type_bytes[0])
    head.set('LSB', type_bytes[1])
    head.set('ProductNo', type_bytes[2])
    head.set('VoiceFile', file_base(code) + '.vcl')
    sections = [head]
    sections += named_list('block_list', [_native_block(code, params)])
    tables = []
    for name, width, entries in TABLES:
        t = Section('%s%s' % (code, name))
        t.set('szPrm', width)
        t.table([['%02X' % v, text] for v, text in entries])
        tables.append(t)
    sections += named_list('DispStyleList', tables)
    sections.append(Section('AssignStyleList').table([]))
    sections.append(Section('AssignStyleDataList').table([]))
    return document(sections, ['Corliss plug-in board %s: %s.' % (board_name(code), family),
                               'Generated by tools/tpmgen/generate.py: do not edit.'])


def voice_file(code, family, kinds):
    banks = []
    lists = Section('Bank%d' % VOICE_MSB)
    lists.set('type', 0)
    rows = []
    for lsb in range(VOICE_BANKS):
        sub = Section('Bank%dL%d' % (VOICE_MSB, lsb))
        sub.set('type', 2)
        names = []
        for voice in range(128):
            kind = kinds[(voice + lsb * 3) % len(kinds)]
            names.append([voice, lsb, '%s %s %03d' % (code, kind, voice + 1)])
        sub.table(names)
        banks.append(sub)
        rows.append([0, 127, sub.name])
    lists.table(rows)
    head = Section('vce_list').table([[VOICE_MSB, lists.name]])
    return document([head, lists] + banks, ['Voices of %s (%s).' % (board_name(code), family),
                                            'Generated by tools/tpmgen/generate.py: do not edit.'])


def files():
    """(path below the data folder, bytes) of every board file."""
    named = _named_rows()
    out = []
    codes = set()
    for code, type_bytes, family, kinds in BOARDS:
        value = type_bytes[0] << 16 | type_bytes[1] << 8 | type_bytes[2]
        if value == 0 or value in codes or any(b > 0x7F for b in type_bytes):
            raise DataError('board code of %s must be unique, non-zero and 7-bit' % code)
        codes.add(value)
        params = native_params(named['kPluginNative' + code])
        out.append(('PlugIn/%s.tpm' % file_base(code), board_file(code, type_bytes, family, params)))
        out.append(('PlugIn/%s.vcl' % file_base(code), voice_file(code, family, kinds)))
    sizes = [len(data) for path, data in out if path.endswith('.tpm')]
    if len(set(sizes)) != len(sizes):
        raise DataError('board files must differ in size: they are indexed by size')
    return out
